/*
 * Provides the tool's message box and the skin its dialogs share. FillToolDialogStyle fills the
 * skin for one of three dialog kinds. ShowToolMessageBox puts a sink holding the text, title and
 * type on its stack, creates a dialog on it, skins it and runs it modally. OnDlgInit, with how 1,
 * then makes the text, OK, Cancel and close controls and sizes the dialog to the measured text.
 * InstallToolMessageBox routes ShowMessageBox through ShowToolMessageBox.
 */
#include "app/MsgDlgEventImp.h"

#include "pages/BatchPage.h"
#include "app/LanguageTable.h"
#include "app/ToolSkins.h"

#include "controls/SFControlFactory.h"

#include <QWidget>


// Only MessageBox uses Frame.png. CreatePassword has 30-pixel top pieces instead of 27, and
// Progress has its own side and bottom pieces, a dark caption and no spare rect.
void FillToolDialogStyle(DialogStyle& s, ToolDialogKind kind) {
    const bool progress = kind == ToolDialogKind::Progress;
    const bool password = kind == ToolDialogKind::CreatePassword;
    s.skinImage = kind == ToolDialogKind::MessageBox ? L"Frame.png" : L"background.png";
    s.backImage = L"bgColorWhite.png";
    s.backMode = L"tile";
    s.topLeftMode = L"tile";
    s.backColor = L"000000";
    s.topLeftRect = password ? L"0,0,10,30" : L"0,0,10,27";
    s.topRect = password ? L"30,0,1,30" : L"30,0,1,27";
    s.topRightRect = password ? L"138,0,10,30" : L"138,0,10,27";
    s.topMode = L"stretch";
    if (progress) {
        s.leftTopRect = s.leftRect = s.leftBottomRect = L"0,37,1,30";
        s.bottomLeftRect = L"0,130,10,10";
        s.bottomRect = L"10,130,30,10";
        s.bottomRightRect = L"138,130,10,10";
        s.rightBottomRect = s.rightRect = s.rightTopRect = L"147,37,1,30";
    } else {
        s.leftTopRect = L"0,27,1,80";
        s.leftRect = L"0,110,1,20";
        s.leftBottomRect = L"0,110,1,20";
        s.bottomLeftRect = L"0,139,10,1";
        s.bottomRect = L"10,139,1,1";
        s.bottomRightRect = L"138,139,10,1";
        s.rightBottomRect = L"147,110,1,20";
        s.rightRect = L"147,110,1,20";
        s.rightTopRect = L"147,27,1,80";
    }
    s.closeNormalRect = L"11,41,23,14";
    s.closeHoverRect = L"41,41,23,14";
    s.closePressedRect = L"71,41,23,14";
    s.fontFamily = L"Tahoma";
    s.fontSize = L"11";
    s.fontWeight = L"normal";
    s.captionColor = progress ? L"333333" : L"FFFFFF";
    s.secondColor = L"999999";
    s.captionAlign = L"left";
    s.captionRect = L"10,0,1000,27";
    s.dialogFlag = true;
    if (!progress) s.spareRect = L"0,0,-1,-1";
}

// Null text or title become empty strings.
CMsgDlgEventImp::CMsgDlgEventImp(const wchar_t* text, const wchar_t* title, int type, int reserved)
    : m_strText(text != nullptr ? text : L""),
      m_strTitle(title != nullptr ? title : L""),
      m_type(type),
      m_reserved(reserved) {}

const SF_MSGMAP* CMsgDlgEventImp::GetSFMessageMap() const {
    static const SF_MSGMAP_ENTRY entries[] = {
        SFMsgMapEntry<&CMsgDlgEventImp::OnBtnClose>(273, 0, kCloseId, kCloseId),
        SFMsgMapEnd(),
    };
    static const SF_MSGMAP map{entries};
    return &map;
}

int CMsgDlgEventImp::OnDlgInit(int how) {
    // SetDialog must have been called first, as ShowToolMessageBox does before Create. Without it
    // nothing is made.
    if (how != 1 || m_dialog == nullptr) return 0;
    void* wnd = ISFDialogEvent::GetUIWnd();
    tagRECT dlg{0, 0, 320, 90};
    tagRECT text{20, 37, 300, 55};
    tagRECT button{0, 0, 72, 25};

    m_text = SFCreateStatic(nullptr);
    m_text->SetTextAlignFlag(0x2015);
    m_text->Create(m_strText.c_str(), 0x10010000, text, wnd, 0);
    int w = 0;
    int h = 0;
    m_text->GetTextSize(w, h);
    text.right = text.left + w;
    // The height is at least 50. A measured height of 18 gives the text y 37..87, the buttons y
    // 97..122 and a dialog bottom of 132.
    text.bottom = text.top + (h < 50 ? 50 : h);
    m_text->MoveWindow(&text);

    ImageButtonStyle images = ButtonImages(L"btn_nor.png", L"btn_over.png", L"btn_down.png", L"btn_dis.png");
    m_ok = SFCreateButton(this);
    m_ok->SetSkin(&images);
    m_ok->Create(TranslateText(L"OK"), 0x10000, button, wnd, 1);
    m_ok->SetToolTipText(TranslateText(L"OK"));
    m_cancel = SFCreateButton(this);
    m_cancel->SetSkin(&images);
    m_cancel->Create(TranslateText(L"Cancel"), 0x10000, button, wnd, 2);
    m_cancel->SetToolTipText(TranslateText(L"Cancel"));
    m_ok->ShowWindow(0);
    m_cancel->ShowWindow(0);

    m_close = SFCreateButton(nullptr);
    const int width = dlg.right - dlg.left;
    // The close button sits at x 295..319 of the 320-wide dialog.
    m_close->Create(L"", 0x10000000, tagRECT{width - 25, 2, width - 1, 26}, wnd, kCloseId);
    ImageButtonStyle close = CloseButtonImages();
    m_close->SetSkin(&close);
    m_close->SetToolTipText(TranslateText(L"Close"));

    const int bottom = text.bottom;
    const int bw = button.right - button.left;
    if (m_type == 0) {
        // Type 0 centres OK: (320 - 72) / 2 = 124, so OK covers x 124..196.
        button = tagRECT{(width - bw) / 2, bottom + 10, (width - bw) / 2 + bw, bottom + 35};
        m_ok->MoveWindow(&button);
        m_ok->ShowWindow(1);
    } else if (m_type == 1) {
        // Type 1: (320 - 144 - 20) / 2 = 78, so OK covers x 78..150 and Cancel x 170..242.
        const int left = (width - 2 * bw - 20) / 2;
        button = tagRECT{left, bottom + 10, left + bw, bottom + 35};
        m_ok->MoveWindow(&button);
        button.left += bw + 20;
        button.right += bw + 20;
        m_cancel->MoveWindow(&button);
        m_ok->ShowWindow(1);
        m_cancel->ShowWindow(1);
    } else if (m_type == 5) {
        // Type 5 shows no button. The rect only sets the dialog's bottom, to text bottom + 25.
        button = tagRECT{0, bottom - 10, bw, bottom + 15};
        m_close->ShowWindow(0);
    }
    // Any other type leaves button at 0,0,72,25, which makes the dialog 35 high.
    dlg.bottom = button.bottom + 10;

    m_dialog->SetWindowTextW(m_strTitle.c_str());
    m_dialog->MoveWindow(&dlg);
    m_dialog->CenterWindow(nullptr);
    return 0;
}

void CMsgDlgEventImp::Dlg_Destroy() {
    // Only controls that OnDlgInit created are released.
    if (m_ok != nullptr) SFReleaseButton(m_ok);
    if (m_cancel != nullptr) SFReleaseButton(m_cancel);
    if (m_close != nullptr) SFReleaseButton(m_close);
    if (m_text != nullptr) SFReleaseStatic(m_text);
    m_text = nullptr;
    m_ok = nullptr;
    m_cancel = nullptr;
    // The close button's pointer is cleared too, so that a second destroy cannot release it twice.
    m_close = nullptr;
}

void CMsgDlgEventImp::OnDlgKeyDown(UINT, UINT key) {
    if (m_dialog == nullptr) return;
    // Key 27 cancels and key 13 accepts. Other keys are ignored.
    if (key == 27) m_dialog->MFCCancel();
    else if (key == 13) m_dialog->MFCOK();
}

// Runs on both press and release. Id 1 is OK and id 2 is Cancel, and only these two get text
// colour 0.
void CMsgDlgEventImp::DarkenText(int id) {
    if (id == 1 && m_ok != nullptr) m_ok->SetTextColor(0);
    if (id == 2 && m_cancel != nullptr) m_cancel->SetTextColor(0);
}

void CMsgDlgEventImp::BTN_OnLButtonDown(int id, UINT, tagPOINT) { DarkenText(id); }
void CMsgDlgEventImp::BTN_OnLButtonUp(int id, UINT, tagPOINT) { DarkenText(id); }

void CMsgDlgEventImp::OnBtnClose() {
    if (m_dialog != nullptr) m_dialog->MFCCancel();
}

int ShowToolMessageBox(const wchar_t* text, const wchar_t* title, void* parent, int type, int reserved) {
    DialogStyle style;
    FillToolDialogStyle(style, ToolDialogKind::MessageBox);
    CMsgDlgEventImp sink(text, title, type, reserved);
    // The sink lives on this stack frame, so the dialog is released below before the sink goes.
    CSFDialog* dialog = SFCreateDialog(&sink, static_cast<QWidget*>(parent), Qt::WindowFlags());
    sink.SetDialog(dialog);
    dialog->SetSkin(&style);
    dialog->SetDrawBackGround(1);
    dialog->Create(L"", nullptr);
    dialog->CenterWindow(nullptr);
    // The modal result is returned as it is.
    const int result = dialog->DoModalDlg();
    SFReleaseDialog(dialog);
    return result;
}

void InstallToolMessageBox() {
    SetMessageBoxHandler([](const std::wstring& message, const std::wstring& title, void* parent, int type,
                            int reserved) {
        // The strings are passed as pointers that are valid only for this call, which is long
        // enough since the box runs modally.
        return ShowToolMessageBox(message.c_str(), title.c_str(), parent, type, reserved);
    });
}
