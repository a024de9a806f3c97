// Sinks of the framework's windows and containers. Default bodies do nothing.
#pragma once

#include "interfaces/SFEventBase.h"

class SF_API ISFDialogEvent : public CSFEventBase {
public:
    ISFDialogEvent() = default;
    ISFDialogEvent(const ISFDialogEvent&) = default;
    ISFDialogEvent& operator=(const ISFDialogEvent&) = default;

    const SF_MSGMAP* GetSFMessageMap() const override { return nullptr; }
    // 0 when DoModalDlg shows the window, 1 when Create makes it.
    virtual int OnDlgInit(int how) = 0;
    virtual void Dlg_OnOK() {}
    virtual void Dlg_OnCancel() {}
    virtual void OnDlgSize(UINT /*type*/, int& /*cx*/, int& /*cy*/) {}
    // Returning 1 refuses the close request.
    virtual int Dlg_Close() { return 0; }
    virtual void Dlg_Destroy() {}
    virtual void OnDlgNcActivate(int /*active*/) {}
    virtual void OnDlgFileDrop(const wchar_t* /*path*/) {}
    virtual void OnDlgMouseLeave() {}
    virtual void OnDlgMouseHover() {}
    virtual void OnDlgShowWindow(int /*show*/, UINT /*status*/) {}
    virtual void OnDlgTimer(UINT /*timerId*/) {}
    virtual void OnDlgKeyDown(UINT /*modifiers*/, UINT /*key*/) {}
    virtual void OnDlgKeyUp(UINT /*modifiers*/, UINT /*key*/) {}
    virtual void OnMsgScreenLock(int /*locked*/) {}
    virtual void OnMacMenu(UINT /*menuId*/) {}

    // The toolkit window created for this sink; null before.
    void* GetUIWnd() const { return m_pUIWnd; }
    void SetUIWnd(void* wnd) { m_pUIWnd = wnd; }

private:
    void* m_pUIWnd = nullptr;
};

class SF_API ISFViewEvent : public CSFEventBase {
public:
    ISFViewEvent() = default;
    ISFViewEvent(const ISFViewEvent&) = default;
    ISFViewEvent& operator=(const ISFViewEvent&) = default;

    const SF_MSGMAP* GetSFMessageMap() const override { return nullptr; }
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {}
    virtual void OnLButtonDown(UINT /*flags*/, tagPOINT /*point*/) {}
    virtual void OnLButtonDblClk(UINT /*flags*/, tagPOINT /*point*/) {}

    void* GetUIWnd() const { return m_pUIWnd; }
    void SetUIWnd(void* wnd) { m_pUIWnd = wnd; }

private:
    void* m_pUIWnd = nullptr;
};

// The sinks below are never deleted through their interface: a control or window
// only keeps the raw pointer, so their destructors are protected rather than virtual.

class SF_API ISFChildWndEvent {
public:
    virtual void Dlg_OnCommand(UINT /*id*/) {}
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}

    void* GetUIWnd() const { return m_pUIWnd; }
    void SetUIWnd(void* wnd) { m_pUIWnd = wnd; }

protected:
    ~ISFChildWndEvent() = default;

private:
    void* m_pUIWnd = nullptr;
};

class SF_API ISFFrameEvent {
public:
    virtual int OnFrameCreate() = 0;
    virtual void OnDistroy() {}

    void* GetUIWnd() const { return m_pUIWnd; }
    void SetUIWnd(void* wnd) { m_pUIWnd = wnd; }

protected:
    ~ISFFrameEvent() = default;

private:
    void* m_pUIWnd = nullptr;
};

class SF_API ISFControlBarEvent {
public:
    virtual int OnBarCreate() = 0;

    void* GetUIWnd() const { return m_pUIWnd; }
    void SetUIWnd(void* wnd) { m_pUIWnd = wnd; }

protected:
    ~ISFControlBarEvent() = default;

private:
    void* m_pUIWnd = nullptr;
};

class SF_API ISFWndTabBarEvent {
public:
    void* GetUIWnd() const { return m_pUIWnd; }
    void SetUIWnd(void* wnd) { m_pUIWnd = wnd; }

protected:
    ~ISFWndTabBarEvent() = default;

private:
    void* m_pUIWnd = nullptr;
};

class SF_API ISFScrollAreaEvent {
public:
    // Carried and copied, never given a value or read by the framework.
    intptr_t m_value = 0;

protected:
    ~ISFScrollAreaEvent() = default;
};

class SF_API ISFMenuEvent {
public:
    virtual void Menu_OnAction(int /*itemId*/) {}

protected:
    ~ISFMenuEvent() = default;
};
