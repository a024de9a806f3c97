/*
 * Builds the notification window and feeds it lines. GetInstance makes the single notifier and
 * fills its dialog skin. CreateNotifyWindow then builds the hidden window under a given parent,
 * and OnDlgInit, with how 1, adds the Top, Auto hide and Clear buttons and a one-column list.
 * Notify appends time-stamped rows at index m_lines, and OnClear empties the list and resets that
 * count. Dlg_Destroy clears every control pointer. Notify, OnClear, CloseNotifyWindow,
 * BTN_OnClicked and the key and timer handlers check those pointers, so calls made while no window
 * exists do nothing.
 */
#include "app/MessageNotifier.h"

#include "app/LanguageTable.h"
#include "app/ToolSkins.h"
#include "pages/BatchPage.h"

#include "controls/SFControlFactory.h"
#include <SFLocalTime.h>

#include <QDebug>
#include <QWidget>

#include <cwchar>
#include <string>

namespace {
constexpr DWORD kStayOnTop = 0x40000;
constexpr DWORD kToolWindow = 0xB;

ImageButtonStyle TwoStateImages(const wchar_t* normal, const wchar_t* pressed) {
    // The normal image fills the first two states and the pressed image the third. The fourth is
    // left empty.
    return ButtonImages(normal, normal, pressed, L"");
}

ListCtrlStyle NotifyListStyle() {
    ListCtrlStyle s;
    s.image = L"ListCtrlnew.png";
    const wchar_t* rects[20] = {
        L"0,0,1,27",   L"2,0,2,27",   L"0,34,14,13", L"14,34,1,13", L"15,34,1,13", L"16,34,1,13", L"17,34,1,13",
        L"18,34,1,13", L"19,34,1,13", L"20,34,14,13", L"34,0,13,14", L"34,14,13,1", L"34,15,13,1", L"34,16,13,1",
        L"34,17,13,1", L"34,18,13,1", L"34,19,13,1", L"34,20,13,14", L"5,0,13,27",  L"34,34,13,13",
    };
    // Piece i uses mode string i + 21. For example, i 0 gives 21 (stretch) and i 1 gives 22
    // (tile). Pieces 0, 4, 7, 12 and 15 stretch.
    for (int i = 0; i < 20; ++i) {
        s.pieces[i].rect = rects[i];
        // The pieces described by strings 21, 25, 28, 33 and 36 stretch; the others tile.
        const int modeString = i + 21;
        const bool stretch = modeString == 21 || modeString == 25 || modeString == 28 || modeString == 33 ||
                             modeString == 36;
        s.pieces[i].mode = stretch ? L"stretch" : L"tile";
    }
    s.evenRowColor = L"bebebe";
    s.oddRowColor = L"d0d0d0";
    s.otherColors[0] = L"727272";
    s.otherColors[1] = L"FAB400";
    s.otherColors[2] = L"FEFEFE";
    s.otherValues[0] = 13;
    s.otherValues[1] = 13;
    s.headerHeight = 20;
    s.rowHeight = 24;
    return s;
}
}  // namespace

std::shared_ptr<CMessageNotifier> CMessageNotifier::GetInstance() {
    // The one notifier of the process; GUI thread only, so no lock.
    static std::shared_ptr<CMessageNotifier> instance;
    // Only the first call creates the notifier and runs FillStyle. Later calls return the same
    // object.
    if (!instance) {
        instance = std::make_shared<CMessageNotifier>();
        instance->FillStyle();
    }
    return instance;
}

// The skin is kept as a member so that it exists whenever CreateNotifyWindow runs, which may be
// more than once after the window goes.
void CMessageNotifier::FillStyle() {
    auto s = std::make_shared<DialogStyle>();
    s->skinImage = L"Frame.png";
    s->backImage = L"bg_monitor.png";
    s->backMode = L"tile";
    s->backColor = L"000000";
    s->topLeftRect = L"0,0,10,27";
    s->topLeftMode = L"tile";
    s->topRect = L"30,0,1,27";
    s->topMode = L"stretch";
    s->topRightRect = L"138,0,10,27";
    s->leftTopRect = L"0,27,1,80";
    s->leftRect = s->leftBottomRect = L"0,110,1,20";
    s->bottomLeftRect = L"0,130,10,10";
    s->bottomRect = L"10,130,1,10";
    s->bottomRightRect = L"138,130,10,10";
    s->rightBottomRect = s->rightRect = L"147,110,1,20";
    s->rightTopRect = L"147,27,1,80";
    s->closeNormalRect = L"11,41,23,14";
    s->closeHoverRect = L"41,41,23,14";
    s->closePressedRect = L"71,41,23,14";
    s->closeButtonRect = L"-28,7,23,14";
    s->fontFamily = L"Tahoma";
    s->fontSize = L"11";
    s->fontWeight = L"normal";
    s->captionColor = L"333333";
    s->secondColor = L"999999";
    s->captionAlign = L"left";
    s->captionRect = L"10,0,1000,27";
    s->dialogFlag = true;
    s->spareRect = L"0,0,-1,-1";
    m_style = std::move(s);
}

// Requires m_style, which GetInstance fills before returning the notifier.
void CMessageNotifier::CreateNotifyWindow(void* parent) {
    m_dialog = SFCreateDialog(this, static_cast<QWidget*>(parent), Qt::WindowFlags(3));
    m_dialog->SetSkin(m_style.get());
    m_dialog->SetDrawBackGround(1);
    m_dialog->Create(TranslateText(L"Notification"), nullptr);
    // The flag changes here are the ones BTN_OnClicked later switches between.
    m_dialog->ModifyDlgStyleEx(kStayOnTop, kToolWindow, 0);
    m_dialog->CenterWindow(nullptr);
    m_dialog->ShowWindow(0);
}

const SF_MSGMAP* CMessageNotifier::GetSFMessageMap() const {
    static const SF_MSGMAP_ENTRY entries[] = {
        SFMsgMapEntry<&CMessageNotifier::OnClear>(273, 0, kClearId, kClearId),
        SFMsgMapEnd(),
    };
    static const SF_MSGMAP map{entries};
    return &map;
}

int CMessageNotifier::OnDlgInit(int how) {
    if (how != 1) return 1;
    void* wnd = ISFDialogEvent::GetUIWnd();
    // Worked through, the first rect ends as x 375..395 for both Top and Auto hide. Clear moves on
    // to x 400..420.
    tagRECT rect{350, 4, 370, 24};
    rect.left += 25;
    rect.right += 25;

    ImageButtonStyle top = TwoStateImages(L"btn_settop_normal.png", L"btn_settop_over.png");
    m_top = SFCreateButton(this);
    m_top->SetSkin(&top);
    m_top->Create(L"", 0x10010000, rect, wnd, kTopId);
    m_top->SetToolTipText(TranslateText(L"Top"));
    m_top->ShowWindow(0);

    // In the top button's place: exactly one of the two is shown.
    ImageButtonStyle hide = TwoStateImages(L"btn_setHide_normal.png", L"btn_setHide_down.png");
    m_autoHide = SFCreateButton(this);
    m_autoHide->SetSkin(&hide);
    m_autoHide->Create(L"", 0x10010000, rect, wnd, kAutoHideId);
    m_autoHide->SetToolTipText(TranslateText(L"Auto hide"));
    m_autoHide->ShowWindow(1);

    rect.left += 25;
    rect.right += 25;
    ImageButtonStyle clear = TwoStateImages(L"btn_clear_normal.png", L"btn_clear_over.png");
    // Clear gets no button sink. The message map routes its id kClearId to OnClear instead of
    // BTN_OnClicked.
    m_clear = SFCreateButton(nullptr);
    m_clear->SetSkin(&clear);
    m_clear->Create(L"", 0x10010000, rect, wnd, kClearId);
    m_clear->SetToolTipText(TranslateText(L"Clear"));

    ListCtrlStyle listStyle = NotifyListStyle();
    m_list = SFCreateListCtrl(nullptr);
    m_list->SetSkin(&listStyle);
    m_list->SetColumnRoles(kBatchListColumns);
    // The list fills x 1..449 and y 28..316 of the 450 by 317 window set below, under the 27-pixel
    // caption.
    m_list->Create(0x10010001, tagRECT{1, 28, 449, 316}, wnd, kListId, true);
    m_list->SetColumnTextAlign(0, 0x8824);
    m_list->SetObjectName(L"NotifyDlg");
    m_list->InsertColumn(0, TranslateText(L"File Name"), 0, -1, -1);
    m_list->SetHorizontalHeaderVisible(0);
    m_list->SetShowGrid(0);
    m_list->SetColumnWidth(0, 420);

    tagRECT window{0, 0, 450, 317};
    // The window is sized here, after every control exists.
    m_dialog->MoveWindow(&window);
    return 1;
}

// The window is going and takes its controls with it; a later CreateNotifyWindow makes new ones.
void CMessageNotifier::Dlg_Destroy() {
    m_dialog = nullptr;
    m_list = nullptr;
    m_clear = nullptr;
    m_autoHide = nullptr;
    m_top = nullptr;
}

void CMessageNotifier::Notify(const wchar_t* text, int show) {
    if (m_dialog == nullptr || m_list == nullptr) return;
    const SF_SOFT_BASE::CSFLocalTime now = SF_SOFT_BASE::CSFLocalTime::GetCurrentLocalTime();
    wchar_t stamp[32] = {};
    // The year is unpadded and the other fields are two digits. The result stays well inside the
    // 32 characters.
    std::swprintf(stamp, 32, L"%d/%02d/%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    // A null text gives a line that holds only the stamp.
    const std::wstring line = std::wstring(stamp) + L"  " + (text != nullptr ? text : L"");
    // The row index is the running count, so each line goes at the bottom. The tooltip repeats the
    // full line for texts too wide for the 420-pixel column.
    m_list->InsertItem(m_lines, line.c_str());
    m_list->SetToolTipText(m_lines, 0, line.c_str());
    ++m_lines;
    m_list->ScrollToBottom();
    qDebug("CMessageNotifier::Notify ---1");
    // With show 0 the line is only recorded. The window keeps its current visibility.
    if (show == 0) return;
    if (m_dialog->IsDlgVisible() == 0) {
        qDebug("CMessageNotifier::Notify ---2");
        m_dialog->ShowWindow(1);
    }
    if (m_dialog->IsActiveWindow() == 0) {
        qDebug("CMessageNotifier::Notify ---3");
        m_dialog->ActiveWindow();
    }
}

void CMessageNotifier::CloseNotifyWindow() {
    if (m_dialog != nullptr) m_dialog->SendDlgMessage(16, 0, 0);
}

void CMessageNotifier::OnClear() {
    if (m_list != nullptr) m_list->DeleteAllItems();
    // The count is reset even without a list, so the next Notify starts at row 0.
    m_lines = 0;
}

void CMessageNotifier::OnDlgKeyDown(UINT, UINT key) {
    // Key 27 cancels the window. Other keys are ignored.
    if (key == 27 && m_dialog != nullptr) m_dialog->MFCCancel();
}

void CMessageNotifier::OnDlgTimer(UINT timerId) {
    // Timer id 2 hides the window. Other ids are ignored.
    if (timerId == 2 && m_dialog != nullptr) m_dialog->ShowWindow(0);
}

void CMessageNotifier::BTN_OnClicked(int id) {
    if (m_dialog == nullptr || m_top == nullptr || m_autoHide == nullptr) return;
    // Auto hide and Top share one place and swap visibility. m_autoHideFlag records 1 after Auto
    // hide and 0 after Top. Any other id returns before the window is activated.
    if (id == static_cast<int>(kAutoHideId)) {
        m_autoHideFlag = 1;
        m_autoHide->ShowWindow(0);
        m_top->ShowWindow(1);
        m_dialog->ModifyDlgStyleEx(0, kStayOnTop, 0);
    } else if (id == static_cast<int>(kTopId)) {
        m_autoHideFlag = 0;
        m_autoHide->ShowWindow(1);
        m_top->ShowWindow(0);
        m_dialog->ModifyDlgStyleEx(kStayOnTop, 0, 0);
    } else {
        return;
    }
    m_dialog->ActiveWindow();
}
