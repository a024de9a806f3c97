/*
 * Builds and runs the title bar view. CreateToolBar makes the object and then its view, whose
 * creation calls OnCreate to make the title, the block, three buttons and the border line. OnSize
 * places the buttons against the right edge. The message map routes each button's id to its click
 * handler, which locks the weak frame reference and does nothing once the frame or its main window
 * is gone. OnDestroy clears every control pointer, so later calls to OnSize, SetButtonsEnabled and
 * RetranslateToolTips find null and return or skip.
 */
#include "app/ToolBarEventImp.h"

#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"
#include "app/ToolSkins.h"

#include "controls/SFControlFactory.h"

#include <QCoreApplication>

CToolBarEventImp::CToolBarEventImp(const std::weak_ptr<CMainFrameEventImp>& frame) : m_frame(frame) {}

std::shared_ptr<CToolBarEventImp> CreateToolBar(const std::weak_ptr<CMainFrameEventImp>& frame) {
    auto bar = std::make_shared<CToolBarEventImp>(frame);
    // CreateView runs only after the object is already owned by the returned shared_ptr.
    bar->CreateView();
    return bar;
}

void CToolBarEventImp::CreateView() {
    std::shared_ptr<CMainFrameEventImp> frame = m_frame.lock();
    // Without a live frame the view is created with no parent.
    void* parent = frame ? frame->ISFDialogEvent::GetUIWnd() : nullptr;
    m_view = SFCreateView(this);
    m_view->SetBGClr(0xFFFFFF);
    m_view->Create(nullptr, L"ToolBar", 0x50000000, tagRECT{68, 0, 1000, 80}, parent, kViewId);
}

const SF_MSGMAP* CToolBarEventImp::GetSFMessageMap() const {
    // Each entry sends one kind of message to the matching handler, with an id range covering
    // exactly one control id. The list ends with SFMsgMapEnd.
    static const SF_MSGMAP_ENTRY entries[] = {
        SFMsgMapEntry<&CToolBarEventImp::OnMinClicked>(273, 0, kMinId, kMinId),
        SFMsgMapEntry<&CToolBarEventImp::OnCloseClicked>(273, 0, kCloseId, kCloseId),
        SFMsgMapEntry<&CToolBarEventImp::OnAboutClicked>(273, 0, kAboutId, kAboutId),
        SFMsgMapEnd(),
    };
    static const SF_MSGMAP map{entries};
    return &map;
}

int CToolBarEventImp::OnCreate() {
    void* wnd = ISFViewEvent::GetUIWnd();

    m_title = SFCreateStatic(nullptr);
    m_title->SetTextColor(0xFFB270);
    m_title->SetTextSize(40);
    m_title->SetTextAlignFlag(36);
    m_title->Create(TranslateText(L"Gravlin Tool"), 0x10010000, tagRECT{45, 15, 400, 52}, wnd,
                    static_cast<UINT>(-1));

    m_block = SFCreateView(nullptr);
    m_block->SetBGClr(0xE19350);
    m_block->Create(nullptr, L"", 0x10000000, tagRECT{835, 0, 932, 80}, wnd, 0);
    m_block->ShowWindow(1);

    ImageButtonStyle about =
        ButtonImages(L"about-normal.png", L"about-hover.png", L"about-pressed.png", L"about-disabled.png");
    m_about = SFCreateButton(nullptr);
    m_about->Create(L"", 0x10000000, tagRECT{0, 0, 24, 24}, wnd, kAboutId);
    m_about->SetSkin(&about);
    m_about->SetToolTipText(TranslateText(L"About"));
    m_about->ShowWindow(1);

    ImageButtonStyle min = ButtonImages(L"min-normal.png", L"min-hover.png", L"min-pressed.png", L"min-disabled.png");
    m_min = SFCreateButton(nullptr);
    m_min->Create(L"", 0x10000000, tagRECT{0, 0, 24, 24}, wnd, kMinId);
    m_min->SetSkin(&min);
    m_min->SetTooltipEnable(1);
    m_min->SetToolTipText(TranslateText(L"Min"));

    ImageButtonStyle close = CloseButtonImages();
    m_close = SFCreateButton(nullptr);
    m_close->Create(L"", 0x10000000, tagRECT{0, 0, 24, 24}, wnd, kCloseId);
    m_close->SetSkin(&close);
    m_close->SetToolTipText(TranslateText(L"Close"));

    m_border = SFCreatePictureCtrl(nullptr);
    m_border->SetImage(L"border.png");
    m_border->Create(L"", 0x10000000, tagRECT{0, 0, 1, 81}, wnd, static_cast<UINT>(-1));
    m_border->ShowWindow(1);
    return 1;
}

// The view is going and takes its controls with it.
void CToolBarEventImp::OnDestroy() {
    m_view = nullptr;
    m_block = nullptr;
    m_close = nullptr;
    m_min = nullptr;
    m_about = nullptr;
    m_title = nullptr;
    m_border = nullptr;
}

void CToolBarEventImp::OnSize(UINT, int cx, int) {
    // Checking m_close alone is enough, because OnCreate sets and OnDestroy clears all the
    // controls together, and before OnCreate they are all null.
    if (m_close == nullptr) return;
    // For width cx 1000, the close button spans 964 to 988, minimise spans 934 to 958 and About
    // spans 904 to 928. The block covers 903 to 1000.
    tagRECT button{cx - 36, 6, cx - 12, 30};
    m_close->MoveWindow(&button);
    // Each further button sits its width plus 6 pixels further left.
    const int step = button.right - button.left + 6;
    button.left -= step;
    button.right -= step;
    m_min->MoveWindow(&button);
    button.left -= step;
    button.right -= step;
    m_about->MoveWindow(&button);
    tagRECT block{cx - 97, 0, cx, 80};
    m_block->MoveWindow(&block);
    tagRECT border{0, 80, cx, 81};
    m_border->MoveWindow(&border);
}

void CToolBarEventImp::SetButtonsEnabled(int enable) {
    // Does nothing for buttons not yet created or already destroyed.
    for (CSFButton* button : {m_close, m_min, m_about})
        if (button != nullptr) button->EnableWindow(enable);
}

void CToolBarEventImp::RetranslateToolTips() {
    const struct {
        CSFButton* button;
        const char* text;
    } tips[] = {{m_about, "About"}, {m_close, "Close"}, {m_min, "Min"}};
    for (const auto& tip : tips) {
        if (tip.button == nullptr) continue;
        // Looks the texts up under the "CToolBarEventImp" context of Qt's translator, not through
        // TranslateText as OnCreate does.
        const std::wstring text = QCoreApplication::translate("CToolBarEventImp", tip.text).toStdWString();
        tip.button->SetToolTipText(text.c_str());
    }
}

void CToolBarEventImp::OnMinClicked() {
    std::shared_ptr<CMainFrameEventImp> frame = m_frame.lock();
    // Does nothing when the frame has gone or has no main window.
    if (!frame || frame->GetMainWindow() == nullptr) return;
    frame->GetMainWindow()->MacShowMinimize(true);
}

void CToolBarEventImp::OnCloseClicked() {
    std::shared_ptr<CMainFrameEventImp> frame = m_frame.lock();
    if (!frame || frame->GetMainWindow() == nullptr) return;
    CSFDialog* window = frame->GetMainWindow();
    window->ShowWindow(0);
    window->SendDlgMessage(16, 0, 0);
}

void CToolBarEventImp::OnAboutClicked() {
    std::shared_ptr<CMainFrameEventImp> frame = m_frame.lock();
    if (!frame || m_about == nullptr) return;
    tagRECT rect{};
    m_about->GetBTNWindowRect(&rect);
    // The menu opens at the About button's bottom-left corner, in the coordinates GetBTNWindowRect
    // returns.
    frame->PopupMenu(rect.left, rect.bottom);
}
