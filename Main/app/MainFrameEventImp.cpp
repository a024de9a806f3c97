/*
 * Runs the main window. CreateMainFrame puts the frame under a shared_ptr and builds its skinned
 * window, and the notifier's window is made under it. OnDlgInit, when called with how 1, makes the
 * Help/About menu, both tool bars, the About dialog and the batch page, then starts the network
 * library. OnDlgSize places the bars and the page, and Dlg_Close shuts the network library down.
 * Messages with id kShowMessageId reach OnShowMessage, which shows a translated message box. A map
 * from module ids to states decides when SetModuleReady acts.
 */
#include "app/MainFrameEventImp.h"

#include "app/AboutDlgEventImp.h"
#include "app/GravlinEventImp.h"
#include "app/LanguageTable.h"
#include "app/MessageNotifier.h"
#include "app/ToolBarEventImp.h"
#include "app/ToolBarLeftEventImp.h"
#include "pages/BatchPage.h"

#include "controls/SFControlFactory.h"
#include "interfaces/SFDialogStyle.h"
#include <SFStreamConvert.h>
#include <SFSystem.h>

#include <ostrynet.h>

#include <QFileInfo>

CMainFrameEventImp::~CMainFrameEventImp() {
    // The window owns the views of the bars and the page and the tool's dialogs, which tell
    // their sinks as they go: the sinks must outlive it.
    if (m_window != nullptr) SFReleaseDialog(m_window);
    SFReleaseMenu(m_menu);
    // The sinks are dropped only after the window and the menu are released, so each one still
    // exists while its view goes.
    m_page.reset();
    m_aboutDlg.reset();
    m_toolBarLeft.reset();
    m_toolBar.reset();
    m_moduleStates.clear();
}

// The frame has to be owned by a shared_ptr before OnDlgInit calls shared_from_this. Without an
// owner that call throws std::bad_weak_ptr.
std::shared_ptr<CMainFrameEventImp> CMainFrameEventImp::CreateMainFrame() {
    auto frame = std::make_shared<CMainFrameEventImp>();
    frame->CreateFrameWindow();
    return frame;
}

int CMainFrameEventImp::CreateFrameWindow() {
    DialogStyle s;
    s.skinImage = L"FrameMain.png";
    s.backImage = L"bgColorWhite.png";
    s.backMode = L"tile";
    s.backColor = L"000000";
    s.topLeftRect = L"0,0,10,1";
    s.topLeftMode = L"tile";
    s.topRect = L"30,0,1,1";
    s.topMode = L"stretch";
    s.topRightRect = L"138,0,10,1";
    s.leftTopRect = s.leftRect = s.leftBottomRect = L"0,65,1,1";
    s.bottomLeftRect = L"0,139,10,1";
    s.bottomRect = L"10,139,30,1";
    s.bottomRightRect = L"138,139,10,1";
    s.rightBottomRect = s.rightRect = s.rightTopRect = L"147,65,1,1";
    s.fontFamily = L"Tahoma";
    s.fontSize = L"11";
    s.captionColor = L"333333";
    s.secondColor = L"999999";
    s.captionAlign = L"left";
    s.captionRect = L"0,0,1000,60";
    s.dialogFlag = false;
    s.windowSize = L"1000,700";

    m_window = SFCreateMainWindow(this, nullptr);
    m_window->SetSkin(&s);
    m_window->Create(L"", nullptr);
    m_window->ModifyDlgStyleEx(0, 16, 16);
    m_window->SetWindowTextW(TranslateText(L"ProductName"));
    m_window->SetDlgIcon(L"main.ico");
    // The notifier's window gets this window's UI widget as its parent.
    CMessageNotifier::GetInstance()->CreateNotifyWindow(ISFDialogEvent::GetUIWnd());
    m_window->MoveWindow(0, 0, 1000, 700);
    m_window->CenterWindow(nullptr);
    m_window->ShowWindow(1);
    // The window may already have its final size before the page exists, so no resize
    // would ever place the page: place it once here.
    tagRECT client{};
    m_window->GetDlgClientRect(&client);
    // Width and height count both edges. A client rect from 0 to 999 gives cx 1000.
    int cx = client.right - client.left + 1;
    int cy = client.bottom - client.top + 1;
    // If OnDlgInit has not made the bars yet, OnDlgSize returns at once and this call only does
    // something later.
    OnDlgSize(0, cx, cy);
    return 0;
}

const SF_MSGMAP* CMainFrameEventImp::GetSFMessageMap() const {
    // The array and the map are static, so the returned pointer stays valid for the whole process.
    static const SF_MSGMAP_ENTRY entries[] = {
        SFMsgMapEntry<&CMainFrameEventImp::OnShowMessage>(275, 275, kShowMessageId, kShowMessageId, SFSig_uimsg),
        SFMsgMapEnd(),
    };
    static const SF_MSGMAP map{entries};
    return &map;
}

int CMainFrameEventImp::OnDlgInit(int how) {
    // Any other value of how returns 1 without making anything.
    if (how != 1) return 1;
    m_menu = SFCreateMenu(this);
    m_menu->AddAction(TranslateText(L"Help"), kMenuHelp);
    m_menu->AddSeparator();
    m_menu->AddAction(TranslateText(L"About"), kMenuAbout);
    std::shared_ptr<CMainFrameEventImp> self = shared_from_this();
    m_toolBar = CreateToolBar(self);
    m_toolBarLeft = CreateToolBarLeft(self);
    m_aboutDlg = CreateAboutDlg(self);
    m_page = CreateGravlinPage(self);
    // m_netReady is set only after ONET_Init, so that Dlg_Close cleans up only what was started.
    ONET_Init(nullptr, this);
    m_netReady = true;
    return 1;
}

// For cx 1000 and cy 700, the left bar gets x 0..68 and y 1..700, the title bar x 68..998 and y
// 1..81, and the page x 69..998 and y 82..698. The page's rect is kept for GetPageRect.
void CMainFrameEventImp::OnDlgSize(UINT, int& cx, int& cy) {
    // Nothing to place before OnDlgInit has made the bars.
    if (!m_toolBar) return;
    if (CSFView* left = m_toolBarLeft ? m_toolBarLeft->GetView() : nullptr) {
        tagRECT rect{0, 1, 68, cy};
        left->MoveWindow(&rect);
    }
    if (CSFView* title = m_toolBar->GetView()) {
        tagRECT rect{68, 1, cx - 2, 81};
        title->MoveWindow(&rect);
    }
    if (CSFView* page = m_page ? m_page->GetView() : nullptr) {
        m_pageRect = tagRECT{69, 82, cx - 2, cy - 2};
        page->MoveWindow(&m_pageRect);
    }
}

int CMainFrameEventImp::Dlg_Close() {
    // Clearing the flag makes repeated closes call ONET_Cleanup at most once per init.
    if (m_netReady) ONET_Cleanup();
    m_netReady = false;
    return 0;
}

void CMainFrameEventImp::OnDlgKeyDown(UINT, UINT key) {
    if (key == 112) OpenManual();
}

void CMainFrameEventImp::OnMacMenu(UINT menuId) { Menu_OnAction(static_cast<int>(menuId)); }

void CMainFrameEventImp::Menu_OnAction(int itemId) {
    if (itemId == kMenuHelp) {
        OpenManual();
        return;
    }
    // Any other id does nothing, as does About when the dialog is missing.
    if (itemId != kMenuAbout || !m_aboutDlg) return;
    CSFDialog* about = m_aboutDlg->GetDialog();
    if (about == nullptr) return;
    about->CenterWindow(nullptr);
    about->DoModalDlg();
}

void CMainFrameEventImp::PopupMenu(int x, int y) {
    if (m_menu != nullptr) m_menu->Popup(x, y);
}

int CMainFrameEventImp::SetCurrentPage(int page) {
    // Always returns 1.
    if (page != m_currentPage) m_currentPage = page;
    return 1;
}

void CMainFrameEventImp::OnShowMessage(WPARAM record, LPARAM) {
    // The sender hands the record over with the message, whatever it asks for.
    std::unique_ptr<MainFrameMessage> message(reinterpret_cast<MainFrameMessage*>(record));
    if (!message || !message->show) return;
    // The text is copied because TranslateText returns a rotating buffer that later lookups reuse.
    const std::wstring text = TranslateText(message->text.c_str());
    ShowMessageBox(text, TranslateText(message->title.c_str()), ISFDialogEvent::GetUIWnd(), 0, 0);
}

void CMainFrameEventImp::SetModuleState(int id, int state) { m_moduleStates[id] = state; }

void CMainFrameEventImp::SetModuleReady(int id) {
    m_moduleStates[id] = 1;
    // Acts only when no recorded state is 0 and EnableRelayout has been called. An empty map
    // counts as all ready.
    if (!AllModulesReady() || m_relayout != 1) return;
    if (m_window != nullptr) m_window->SendDlgMessage(16, 0, 0);
    CMessageNotifier::GetInstance()->CloseNotifyWindow();
}

bool CMainFrameEventImp::AllModulesReady() const {
    // Example: states {3: 1, 4: 0} give false. Any nonzero state counts as ready.
    for (const auto& [id, state] : m_moduleStates)
        if (state == 0) return false;
    return true;
}

void CMainFrameEventImp::OpenManual() {
    // The manual's file name is itself looked up in the language table, so each language can name
    // its own file.
    const std::wstring path = SFGetAppDir() + L"/" + TranslateText(L"Operation Manual.pdf");
    SF_SOFT_BASE::CSFStreamConvert convert(path.c_str(), 65001);
    const std::string utf8 = convert.GetMultiByteString();
    // A missing manual simply does not open.
    if (!QFileInfo(QString::fromStdString(utf8)).isFile()) return;
    SF_SOFT_BASE::CSFSystem::ShellOpen(utf8.c_str());
}
