/*
 * Builds and runs the About dialog. CreateAboutDlg makes the event object and its hidden window,
 * parented to the owner's window. The framework then calls OnDlgInit with 1, which makes the
 * picture, two text lines, the close button and the web-site button below them. Button events
 * arrive through the message map and the BTN_ hooks, which recolour only the web-site button.
 * Dlg_Destroy clears every control pointer, and each later handler and Retranslate checks for
 * null, so they do nothing once the window is gone.
 */
#include "app/AboutDlgEventImp.h"

#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"
#include "app/MsgDlgEventImp.h"
#include "app/ToolSkins.h"

#include "controls/SFControlFactory.h"
#include <SFStreamConvert.h>
#include <SFSystem.h>

#include <QCoreApplication>
#include <QWidget>

namespace {
// Translates the text in the Qt translator under the "CAboutDlgEventImp" context and converts it
// to a wide string for the framework's setters.
std::wstring Translated(const char* text) {
    return QCoreApplication::translate("CAboutDlgEventImp", text).toStdWString();
}
}  // namespace

CAboutDlgEventImp::CAboutDlgEventImp(const std::weak_ptr<CMainFrameEventImp>& owner) : m_owner(owner) {}

// The window is created before the object is returned, so callers always get an object that
// already has a dialog.
std::shared_ptr<CAboutDlgEventImp> CreateAboutDlg(const std::shared_ptr<CMainFrameEventImp>& owner) {
    auto about = std::make_shared<CAboutDlgEventImp>(owner);
    about->CreateDlgWindow();
    return about;
}

int CAboutDlgEventImp::CreateDlgWindow() {
    DialogStyle style;
    FillToolDialogStyle(style, ToolDialogKind::MessageBox);
    // An expired owner leaves the dialog without a parent window instead of failing.
    std::shared_ptr<CMainFrameEventImp> owner = m_owner.lock();
    void* parent = owner ? owner->ISFDialogEvent::GetUIWnd() : nullptr;
    // This object is the dialog's event sink, so OnDlgInit, the key handler and the button hooks
    // below receive its events.
    m_dialog = SFCreateDialog(this, static_cast<QWidget*>(parent), Qt::WindowFlags());
    m_dialog->SetSkin(&style);
    m_dialog->Create(L"AboutDlg", nullptr);
    m_dialog->SetWindowTextW(TranslateText(L"About"));
    // The size is set before centring, so CenterWindow centres the final 358 by 250 box.
    m_dialog->MoveWindow(0, 0, 358, 250);
    m_dialog->CenterWindow(nullptr);
    m_dialog->SetDrawBackGround(1);
    m_dialog->ShowWindow(0);
    return 0;
}

const SF_MSGMAP* CAboutDlgEventImp::GetSFMessageMap() const {
    // Only the web-site button's id is routed here, to OnBtnWebSite; the arrays are static so the
    // returned pointer stays valid after the call.
    static const SF_MSGMAP_ENTRY entries[] = {
        SFMsgMapEntry<&CAboutDlgEventImp::OnBtnWebSite>(273, 0, kWebSiteId, kWebSiteId),
        SFMsgMapEnd(),
    };
    static const SF_MSGMAP map{entries};
    return &map;
}

int CAboutDlgEventImp::OnDlgInit(int how) {
    // Only the call with 1 builds controls, so a repeated init call never makes a second set.
    if (how != 1) return 1;
    void* wnd = ISFDialogEvent::GetUIWnd();
    m_picture = SFCreatePictureCtrl(nullptr);
    m_picture->SetImage(L"AboutPic.png");
    m_picture->Create(L"", 0x50000000, tagRECT{1, 27, 357, 85}, wnd, 0);

    tagRECT line{20, 105, 350, 125};
    // Each text line is 20 high and down adds a gap of 10, so the lines step by 30: the version at
    // 105–125, the second line at 135–155 and the web-site line at 165–185.
    const int down = line.bottom - line.top + 10;
    m_version = SFCreateStatic(nullptr);
    m_version->Create(TranslateText(L"ProductVer"), 0x10010000, line, wnd, 0);
    m_version->SetTextAlignFlag(0);

    line.top += down;
    line.bottom += down;
    m_second = SFCreateStatic(nullptr);
    m_second->Create(TranslateText(L"CopyrightString"), 0x10010000, line, wnd, 0);

    ImageButtonStyle close = CloseButtonImages();
    m_close = SFCreateButton(this);
    m_close->Create(L"", 0x10000000, tagRECT{333, 2, 357, 26}, wnd, kCloseId);
    m_close->SetSkin(&close);
    m_close->SetToolTipText(TranslateText(L"Close"));

    // Never shown: the web-site line is part of the dialog but not offered.
    line.top += down;
    line.bottom += down;
    // The web-site button copies the close-button style and replaces its three image states with
    // one background image.
    ImageButtonStyle web = close;
    web.normal = web.hover = web.pressed = L"bg_monitor.png";
    m_webSite = SFCreateButton(this);
    m_webSite->SetTextAlign(36);
    m_webSite->SetSkin(&web);
    m_webSite->Create(TranslateText(L"WebSite"), 0x10000, line, wnd, kWebSiteId);
    m_webSite->SetTextColor(0);
    return 1;
}

// The window is going and takes its controls with it.
void CAboutDlgEventImp::Dlg_Destroy() {
    m_dialog = nullptr;
    m_picture = nullptr;
    m_version = nullptr;
    m_second = nullptr;
    m_webSite = nullptr;
    m_close = nullptr;
}

// Either of the two keys closes the dialog through its cancel path; any other key is ignored.
void CAboutDlgEventImp::OnDlgKeyDown(UINT, UINT key) {
    if ((key == 27 || key == 13) && m_dialog != nullptr) m_dialog->MFCCancel();
}

// Only the web-site button changes colour; the other buttons raise the same events and keep their
// text colour.
void CAboutDlgEventImp::SetWebSiteColour(int id, DWORD colour) {
    if (id == static_cast<int>(kWebSiteId) && m_webSite != nullptr) m_webSite->SetTextColor(colour);
}

// Press and hover each set their own colour; release and leave restore 0, the colour the button
// was given at creation.
void CAboutDlgEventImp::BTN_OnLButtonDown(int id, UINT, tagPOINT) { SetWebSiteColour(id, 0xFFFFFF); }
void CAboutDlgEventImp::BTN_OnLButtonUp(int id, UINT, tagPOINT) { SetWebSiteColour(id, 0); }
void CAboutDlgEventImp::BTN_OnMouseMove(int id, UINT, tagPOINT) { SetWebSiteColour(id, 0xFF0000); }
void CAboutDlgEventImp::BTN_OnMouseLeave(int id, UINT, LONG) { SetWebSiteColour(id, 0); }

// Opens whatever text the button currently shows, so the target follows the translated WebSite
// string. The text is read as at most 127 characters and converted to multibyte for ShellOpen. An
// empty text opens nothing.
void CAboutDlgEventImp::OnBtnWebSite() {
    if (m_webSite == nullptr) return;
    wchar_t text[128] = {};
    m_webSite->GetWindowTextW(text, 127);
    if (text[0] == L'\0') return;
    SF_SOFT_BASE::CSFStreamConvert convert(text, 65001);
    SF_SOFT_BASE::CSFSystem::ShellOpen(convert.GetMultiByteString().c_str());
}

// Every setter is guarded, so a call before OnDlgInit or after Dlg_Destroy updates only the
// controls that exist.
void CAboutDlgEventImp::Retranslate() {
    if (m_dialog != nullptr) m_dialog->SetWindowTextW(Translated("About").c_str());
    if (m_version != nullptr) m_version->SetStaticText(Translated("ProductVer").c_str());
    if (m_second != nullptr) m_second->SetStaticText(Translated("CopyrightString").c_str());
    if (m_webSite != nullptr) m_webSite->SetWindowTextW(Translated("WebSite").c_str());
}
