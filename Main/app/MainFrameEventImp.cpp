#include "app/MainFrameEventImp.h"

#include "app/GravlinEventImp.h"
#include "app/LanguageTable.h"

#include "controls/SFControlFactory.h"
#include "interfaces/SFDialogStyle.h"
#include <SFStreamConvert.h>
#include <SFSystem.h>

#include <ostrynet.h>

#include <QFileInfo>

CMainFrameEventImp::~CMainFrameEventImp() {
    // The window owns the page's view, which tells the page as it goes: the page must outlive it.
    if (m_window != nullptr) SFReleaseDialog(m_window);
    m_page.reset();
}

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
    m_window->MoveWindow(0, 0, 1000, 700);
    m_window->CenterWindow(nullptr);
    m_window->ShowWindow(1);
    // The window may already have its final size before the page exists, so no resize
    // would ever place the page: place it once here.
    tagRECT client{};
    m_window->GetDlgClientRect(&client);
    int cx = client.right - client.left + 1;
    int cy = client.bottom - client.top + 1;
    OnDlgSize(0, cx, cy);
    return 0;
}

int CMainFrameEventImp::OnDlgInit(int how) {
    if (how != 1) return 1;
    m_page = CreateGravlinPage(shared_from_this());
    ONET_Init(nullptr, this);
    m_netReady = true;
    return 1;
}

void CMainFrameEventImp::OnDlgSize(UINT, int& cx, int& cy) {
    if (!m_page || m_page->GetView() == nullptr) return;
    // The left and title tool bars own the strips left of and above the page.
    tagRECT rect{69, 82, cx - 2, cy - 2};
    m_page->GetView()->MoveWindow(&rect);
}

int CMainFrameEventImp::Dlg_Close() {
    if (m_netReady) ONET_Cleanup();
    m_netReady = false;
    return 0;
}

void CMainFrameEventImp::OnDlgKeyDown(UINT, UINT key) {
    if (key == 112) OpenManual();
}

void CMainFrameEventImp::OpenManual() {
    const std::wstring path = SFGetAppDir() + L"/" + TranslateText(L"Operation Manual.pdf");
    SF_SOFT_BASE::CSFStreamConvert convert(path.c_str(), 65001);
    const std::string utf8 = convert.GetMultiByteString();
    // A missing manual simply does not open.
    if (!QFileInfo(QString::fromStdString(utf8)).isFile()) return;
    SF_SOFT_BASE::CSFSystem::ShellOpen(utf8.c_str());
}
