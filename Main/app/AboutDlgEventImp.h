// The About dialog: a product picture, the version text and a second line from the language
// table, and a close button. Made once, hidden, with the main window, and shown modally from
// its About menu entry.
#pragma once

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFWindowEvents.h"
#include "interfaces/SFWindowInterfaces.h"

#include <memory>

class CMainFrameEventImp;

class CAboutDlgEventImp : public ISFDialogEvent, public ISFButtonEvent {
public:
    explicit CAboutDlgEventImp(const std::weak_ptr<CMainFrameEventImp>& owner);
    ~CAboutDlgEventImp() override = default;
    CAboutDlgEventImp(const CAboutDlgEventImp&) = delete;
    CAboutDlgEventImp& operator=(const CAboutDlgEventImp&) = delete;

    const SF_MSGMAP* GetSFMessageMap() const override;
    int OnDlgInit(int how) override;
    void Dlg_Destroy() override;
    void OnDlgKeyDown(UINT modifiers, UINT key) override;

    void BTN_OnLButtonDown(int id, UINT flags, tagPOINT point) override;
    void BTN_OnLButtonUp(int id, UINT flags, tagPOINT point) override;
    void BTN_OnMouseMove(int id, UINT flags, tagPOINT point) override;
    void BTN_OnMouseLeave(int id, UINT flags, LONG value) override;

    int CreateDlgWindow();
    // Null once the window is gone.
    CSFDialog* GetDialog() const { return m_dialog; }
    void OnBtnWebSite();
    // Sets the caption and texts again through the toolkit's own translator.
    void Retranslate();

    enum ControlId : UINT { kCloseId = 2, kWebSiteId = 600 };

private:
    void SetWebSiteColour(int id, DWORD colour);

    CSFDialog* m_dialog = nullptr;
    std::weak_ptr<CMainFrameEventImp> m_owner;
    // Controls belong to their Qt parent, the dialog; these pointers are cleared when it goes.
    CSFPictureCtrl* m_picture = nullptr;
    CSFStatic* m_version = nullptr;
    CSFStatic* m_second = nullptr;
    CSFButton* m_webSite = nullptr;
    CSFButton* m_close = nullptr;
};

std::shared_ptr<CAboutDlgEventImp> CreateAboutDlg(const std::shared_ptr<CMainFrameEventImp>& owner);
