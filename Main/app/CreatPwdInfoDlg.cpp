/*
 * Runs the options dialog of the password-creation job. SetDevices hands it the rows, and the user
 * picks a length and the character classes. OnBtnOK checks these choices and passes the rows and
 * options to the owning page's batch scheduler. Cancel, Leave through the key handler, a missing
 * scheduler and closing the window all clear BatchPageBusy, so the page can start another job. A
 * started job leaves the flag to its result handler. The controls are made once in OnDlgInit, and
 * Dlg_Destroy clears their pointers.
 */
#include "app/CreatPwdInfoDlg.h"

#include "app/GravlinEventImp.h"
#include "app/LanguageTable.h"
#include "app/MsgDlgEventImp.h"
#include "app/TextUtils.h"
#include "app/ToolSkins.h"
#include "batch/BatchScheduler.h"
#include "pages/BatchPage.h"

#include "controls/SFControlFactory.h"

#include <QWidget>

CCreatPwdInfoDlg::CCreatPwdInfoDlg(const std::weak_ptr<CGravlinEventImp>& page) : m_page(page) {}

// Creates the window before returning; an expired page leaves it without a parent.
std::shared_ptr<CCreatPwdInfoDlg> CreateCreatPwdDlg(const std::shared_ptr<CGravlinEventImp>& page) {
    auto dialog = std::make_shared<CCreatPwdInfoDlg>(page);
    dialog->CreateDlgWindow();
    return dialog;
}

int CCreatPwdInfoDlg::CreateDlgWindow() {
    DialogStyle style;
    FillToolDialogStyle(style, ToolDialogKind::CreatePassword);
    std::shared_ptr<CGravlinEventImp> page = m_page.lock();
    void* parent = page ? page->GetUIWnd() : nullptr;
    m_dialog = SFCreateDialog(this, static_cast<QWidget*>(parent), Qt::WindowFlags());
    m_dialog->SetSkin(&style);
    m_dialog->MoveWindow(0, 0, 360, 260);
    m_dialog->Create(L"Option", nullptr);
    m_dialog->SetWindowTextW(TranslateText(L"Option"));
    m_dialog->CenterWindow(nullptr);
    m_dialog->SetDrawBackGround(1);
    m_dialog->ShowWindow(0);
    return 0;
}

const SF_MSGMAP* CCreatPwdInfoDlg::GetSFMessageMap() const {
    static const SF_MSGMAP_ENTRY entries[] = {
        SFMsgMapEntry<&CCreatPwdInfoDlg::OnBtnCancel>(273, 0, kCancelId, kCancelId),
        SFMsgMapEntry<&CCreatPwdInfoDlg::OnBtnOK>(273, 0, kOkId, kOkId),
        SFMsgMapEnd(),
    };
    static const SF_MSGMAP map{entries};
    return &map;
}

int CCreatPwdInfoDlg::OnDlgInit(int how) {
    // The modal run calls this with 0: the controls are made once, with the window.
    if (how != 1) return 1;
    void* wnd = ISFDialogEvent::GetUIWnd();

    m_lengthLabel = SFCreateStatic(nullptr);
    m_lengthLabel->Create(TranslateText(L"Password length\uFF1A"), 0x10000000, tagRECT{50, 50, 150, 70}, wnd, 0);
    m_lengthLabel->SetTextAlignFlag(0);

    m_length = SFCreateEditCtrl(this);
    m_length->Create(0x10000000, tagRECT{170, 46, 230, 71}, wnd, kLengthId, false);
    // The field starts at 8, the smallest length OnBtnOK accepts.
    m_length->SetWindowTextW(L"8");

    m_rangeLabel = SFCreateStatic(nullptr);
    m_rangeLabel->Create(TranslateText(L"( 8 ~ 32 )"), 0x10000000, tagRECT{231, 50, 241, 70}, wnd, 0);
    m_rangeLabel->SetTextAlignFlag(0);

    ImageRadioBox box;
    box.checkedNormal = box.checkedHover = box.checkedPressed = L"Select_Check.png";
    box.uncheckedNormal = box.uncheckedHover = box.uncheckedPressed = L"Select_unCheck.png";
    box.checkedDisabled = box.uncheckedDisabled = L"Select_Unable.png";
    // Each row ties a member pointer to its text, place and id, so one loop makes all four boxes
    // and stores each in its member.
    const struct {
        CSFRadioBox** box;
        const wchar_t* text;
        tagRECT rect;
        UINT id;
    } boxes[] = {
        {&m_capitalBox, L"Capital Letter", {50, 80, 200, 106}, kCapitalId},
        {&m_lowerBox, L"Lower Letter", {50, 116, 200, 142}, kLowerId},
        {&m_specialBox, L"Special Char", {50, 152, 200, 178}, kSpecialId},
        {&m_numberBox, L"Number", {50, 188, 175, 214}, kNumberId},
    };
    for (const auto& b : boxes) {
        CSFRadioBox* created = SFCreateRadioBox(this);
        created->SetSkin(&box);
        created->Create(TranslateText(b.text), 0x10010000, b.rect, wnd, b.id);
        created->SetTextOffset(-20);
        *b.box = created;
    }

    // The normal and hover states share one image.
    ImageButtonStyle button = ButtonImages(L"button_h.png", L"button_h.png", L"button_p.png", L"button_d.png");
    const struct {
        CSFButton** button;
        const wchar_t* text;
        tagRECT rect;
        UINT id;
    } buttons[] = {
        {&m_ok, L"OK", {75, 224, 155, 252}, kOkId},
        {&m_cancel, L"Cancel", {175, 224, 255, 252}, kCancelId},
    };
    for (const auto& b : buttons) {
        CSFButton* created = SFCreateButton(this);
        created->SetSkin(&button);
        created->Create(TranslateText(b.text), 0x10010000, b.rect, wnd, b.id);
        created->SetTextColor(0xFFFFFF);
        *b.button = created;
    }
    return 1;
}

// The window is going and takes its controls with it.
void CCreatPwdInfoDlg::Dlg_Destroy() {
    m_dialog = nullptr;
    m_lengthLabel = nullptr;
    m_length = nullptr;
    m_rangeLabel = nullptr;
    m_capitalBox = nullptr;
    m_lowerBox = nullptr;
    m_specialBox = nullptr;
    m_numberBox = nullptr;
    m_ok = nullptr;
    m_cancel = nullptr;
}

void CCreatPwdInfoDlg::SetDevices(const std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    m_records.clear();
    m_records = records;
    // The length goes back to 8 for each new set of rows; the class boxes keep their previous
    // state.
    if (m_length != nullptr) m_length->SetWindowTextW(L"8");
}

void CCreatPwdInfoDlg::EDIT_OnTextChange(UINT id, wchar_t* text) {
    if (id != kLengthId || m_length == nullptr) return;
    // The field may be cleared while typing; an empty text is caught later by OnBtnOK.
    if (text == nullptr || text[0] == L'\0') {
        m_length->SetWindowTextW(L"");
        return;
    }
    int value = 0;
    // When ParseDigits returns 0 the field resets to 8, and a value over 32 is cut to 32, so
    // typing 45 shows 32. Values under 8 are left as typed for OnBtnOK to reject.
    if (ParseDigits(text, &value, 9) == 0) m_length->SetWindowTextW(L"8");
    // Also after a failed parse: the leading digits decide.
    if (value > 32) m_length->SetWindowTextW(L"32");
}

void CCreatPwdInfoDlg::RADIO_OnClicked(int checked, int id, tagPOINT) {
    // These flags track clicks as they happen, but OnBtnOK reads all four again from the controls
    // and overwrites them.
    const int32_t on = checked != 0 ? 1 : 0;
    switch (id) {
    case kCapitalId: m_capital = on; break;
    case kLowerId: m_lower = on; break;
    case kSpecialId: m_special = on; break;
    case kNumberId: m_number = on; break;
    default: break;
    }
}

void CCreatPwdInfoDlg::Tell(const wchar_t* message, const wchar_t* title) {
    // Both texts go through the language table, and the box is parented to this dialog's window.
    ShowMessageBox(TranslateText(message), TranslateText(title), ISFDialogEvent::GetUIWnd(), 0, 0);
}

void CCreatPwdInfoDlg::OnBtnOK() {
    if (m_length == nullptr) return;
    wchar_t text[64] = {};
    // At most 63 characters go into the 64-wide buffer, so the text is always terminated.
    m_length->GetWindowTextW(text, 63);
    if (text[0] == L'\0') {
        Tell(L"Please input Password Length.", L"Attention");
        return;
    }
    // No upper bound is tested here; the field's change handler already cuts typed values over 32.
    if (ParseDigits(text, &m_lengthValue, 9) == 0) {
        Tell(L"Invalid Number.", L"Error");
        return;
    }
    if (m_lengthValue < 8) {
        Tell(L"Password Length of at least 8.", L"Error");
        return;
    }
    m_capital = m_capitalBox->GetCheck() != 0 ? 1 : 0;
    m_lower = m_lowerBox->GetCheck() != 0 ? 1 : 0;
    m_special = m_specialBox->GetCheck() != 0 ? 1 : 0;
    m_number = m_numberBox->GetCheck() != 0 ? 1 : 0;
    // A letter class with special characters or digits, or special characters with digits.
    const bool letters = m_capital != 0 || m_lower != 0;
    // Worked: capital with number passes (letters, others 1); special with number passes (others
    // 2); lower alone fails (others 0); number alone fails (no letters, others 1).
    const int others = m_special + m_number;
    if (others == 0 || (!letters && others == 1)) {
        Tell(L"Password input error.", L"Error");
        return;
    }
    // If the page is gone or has no scheduler, the dialog ends through Leave, which also frees the
    // page.
    std::shared_ptr<CGravlinEventImp> page = m_page.lock();
    std::shared_ptr<CBatchScheduler> engine = page ? page->GetBatchScheduler() : nullptr;
    if (!engine) {
        Leave();
        return;
    }
    // The scheduler gets the stored rows, the checked length and the four 0/1 flags in the order
    // capital, lower, special, number.
    engine->StartCreatPwd(m_records, m_lengthValue, m_capital, m_lower, m_special, m_number);
    // The job's result handler releases the busy flag.
    if (m_dialog != nullptr) m_dialog->MFCOK();
}

// The cancel button, the key handler and a missing scheduler all come here; it frees the page
// before closing the dialog.
void CCreatPwdInfoDlg::Leave() {
    BatchPageBusy = false;
    if (m_dialog != nullptr) m_dialog->MFCCancel();
}

void CCreatPwdInfoDlg::OnBtnCancel() { Leave(); }

// Closing the window any other way also frees the page.
int CCreatPwdInfoDlg::Dlg_Close() {
    BatchPageBusy = false;
    return 0;
}

// One key leaves as Cancel does and the other submits as OK does, so a failed check keeps the
// dialog open.
void CCreatPwdInfoDlg::OnDlgKeyDown(UINT, UINT key) {
    if (key == 27)
        Leave();
    else if (key == 13)
        OnBtnOK();
}
