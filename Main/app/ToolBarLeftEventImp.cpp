/*
 * Builds the left bar view and handles its home radio box. CreateToolBarLeft makes the object and
 * then the view, whose creation calls OnCreate to add the logo and the home box, checked and
 * disabled. RADIO_OnClicked keeps the home box checked and asks the frame, through its weak
 * reference, to show page 0. GetControl exposes the box by id.
 */
#include "app/ToolBarLeftEventImp.h"

#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"

#include "controls/SFControlFactory.h"

CToolBarLeftEventImp::CToolBarLeftEventImp(const std::weak_ptr<CMainFrameEventImp>& frame) : m_frame(frame) {}

std::shared_ptr<CToolBarLeftEventImp> CreateToolBarLeft(const std::weak_ptr<CMainFrameEventImp>& frame) {
    auto bar = std::make_shared<CToolBarLeftEventImp>(frame);
    bar->CreateView();
    return bar;
}

void CToolBarLeftEventImp::CreateView() {
    std::shared_ptr<CMainFrameEventImp> frame = m_frame.lock();
    // Without a live frame the view is created with no parent.
    void* parent = frame ? frame->ISFDialogEvent::GetUIWnd() : nullptr;
    m_view = SFCreateView(this);
    m_view->SetBGClr(0x251607);
    m_view->Create(nullptr, L"ToolBarLeft", 0x50000000, tagRECT{0, 0, 68, 700}, parent, kViewId);
}

const SF_MSGMAP* CToolBarLeftEventImp::GetSFMessageMap() const {
    static const SF_MSGMAP_ENTRY entries[] = {SFMsgMapEnd()};
    static const SF_MSGMAP map{entries};
    return &map;
}

int CToolBarLeftEventImp::OnCreate() {
    void* wnd = ISFViewEvent::GetUIWnd();
    m_logo = SFCreatePictureCtrl(nullptr);
    m_logo->SetImage(L"logo.png");
    m_logo->Create(L"", 0x50000000, tagRECT{0, 2, 68, 70}, wnd, static_cast<UINT>(-1));

    ImageRadioBox home;
    home.checkedNormal = L"home_check.png";
    home.checkedHover = L"home_h.png";
    home.checkedPressed = L"home_check.png";
    home.uncheckedNormal = L"home_n.png";
    home.uncheckedHover = L"home_h.png";
    home.uncheckedPressed = L"home_n.png";
    home.checkedDisabled = L"home_n.png";
    home.uncheckedDisabled = L"home_n.png";
    // Only this control gets this object as its event sink; the logo is created with none.
    m_home = SFCreateRadioBox(this);
    m_home->SetSkin(&home);
    m_home->Create(TranslateText(L""), 0, tagRECT{0, 114, 68, 182}, wnd, kHomeId);
    m_home->SetCheck(1);
    m_home->SetEnabled(0);
    return 1;
}

// The view is going and takes its controls with it.
void CToolBarLeftEventImp::OnDestroy() {
    m_view = nullptr;
    m_logo = nullptr;
    m_home = nullptr;
}

CSFRadioBox* CToolBarLeftEventImp::GetControl(int id) const { return id == static_cast<int>(kHomeId) ? m_home : nullptr; }

// Any click with checked set first clears the box; the box is checked again only for the home id.
// The frame switches to page 0 only when checked is nonzero and the id is the home id. For another
// id with checked 1, the box ends unchecked.
void CToolBarLeftEventImp::RADIO_OnClicked(int checked, int id, tagPOINT) {
    if (m_home == nullptr) return;
    if (checked != 0) m_home->SetCheck(0);
    if (id != static_cast<int>(kHomeId)) return;
    m_home->SetCheck(1);
    if (checked == 0) return;
    if (std::shared_ptr<CMainFrameEventImp> frame = m_frame.lock()) frame->SetCurrentPage(0);
}
