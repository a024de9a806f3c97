// Toolkit-neutral interfaces of the framework's windows and containers. The default
// bodies do nothing; the framework's Qt windows override them. An interface never
// deletes its sink, and the sink must outlive the window.
#pragma once

#include "interfaces/SFGeometry.h"
#include "interfaces/SFSkinRecords.h"
#include "interfaces/SFWindowEvents.h"

// Values are not examined anywhere in the framework.
enum WINDOW_TYPE : int32_t {};

class SF_API CSFDialog {
public:
    explicit CSFDialog(ISFDialogEvent* sink = nullptr) : m_pSink(sink) {
        if (m_pSink != nullptr) m_pSink->ResetThisMessageIDs();
    }
    CSFDialog(const CSFDialog&) = default;
    CSFDialog& operator=(const CSFDialog&) = default;
    virtual ~CSFDialog() = default;

    virtual int* GetThisMessageIDs() { return m_pSink != nullptr ? m_pSink->GetThisMessageIDs() : nullptr; }
    virtual int CreateDlg(void* /*parent*/) { return 0; }
    virtual int DoModalDlg() { return -1; }
    virtual int Create(const wchar_t* /*text*/, void* /*parent*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void MFCOK() {}
    virtual void MFCCancel() {}
    virtual void CenterWindow(void** /*reference*/) {}
    virtual void SetSkin(DialogStyle* /*style*/) {}
    virtual void Screen2Client(tagPOINT* /*point*/) {}
    virtual void Screen2Client(tagRECT* /*rect*/) {}
    virtual void GetDlgClientRect(tagRECT* /*out*/) {}
    virtual void GetDlgWindowRect(tagRECT* /*out*/) {}
    virtual void SendDlgMessage(UINT /*message*/, UINT /*wParam*/, LONG /*lParam*/) {}
    virtual int IsDlgZoomed() { return 0; }
    virtual void SetDrawBackGround(int /*draw*/) {}
    virtual int DlgIsWindow() { return 0; }
    virtual int SetDlgWindowPos(void* /*after*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/, UINT /*flags*/) {
        return 0;
    }
    virtual int ModifyDlgStyleEx(DWORD /*remove*/, DWORD /*add*/, UINT /*flags*/) { return 0; }
    virtual void SetWindowTextW(const wchar_t* /*text*/) {}
    virtual void SetDlgIcon(UINT /*iconId*/) {}
    virtual void SetDlgIcon(const wchar_t* /*image*/) {}
    virtual int IsDlgVisible() { return 0; }
    virtual void EnableNcLBtnDown(int /*enable*/) {}
    virtual UINT SetDlgTimer(UINT /*id*/, UINT /*interval*/) { return 0; }
    virtual int KillDlgTimer(UINT /*id*/) { return 0; }
    virtual void SetSizeRoundCorner(const wchar_t* /*size*/) {}
    virtual void MacShowFullScreen(bool /*on*/) {}
    virtual void MacShowMinimize(bool /*on*/) {}
    virtual void MacShowMaximize(bool /*on*/) {}
    virtual int HasFocus() { return 0; }
    virtual void SetFocus() {}
    virtual int IsActiveWindow() { return 0; }
    virtual void ActiveWindow() {}
    virtual void AddMenuMac(const wchar_t* /*text*/, int /*id*/) {}
    virtual void AddMenuAction(const wchar_t* /*text*/, int /*menu*/, int /*id*/) {}

    void* GetUIWnd() const { return m_pSink != nullptr ? m_pSink->GetUIWnd() : nullptr; }

protected:
    ISFDialogEvent* m_pSink;
};

class SF_API CSFView {
public:
    explicit CSFView(ISFViewEvent* sink) : m_pSink(sink) {
        if (m_pSink != nullptr) m_pSink->ResetThisMessageIDs();
    }
    CSFView(const CSFView&) = default;
    CSFView& operator=(const CSFView&) = default;
    virtual ~CSFView() = default;

    virtual int Create(const wchar_t* /*className*/, const wchar_t* /*windowName*/, DWORD /*style*/,
                       const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) {
        return 0;
    }
    virtual void ShowWindow(int /*show*/) {}
    virtual void SetBackground(const wchar_t* /*image*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void GetViewClientRect(tagRECT* /*out*/) {}
    virtual void GetViewWindowRect(tagRECT* /*out*/) {}
    virtual void Screen2Client(tagPOINT* /*point*/) {}
    virtual void Screen2Client(tagRECT* /*rect*/) {}
    virtual int isShow() { return 0; }
    virtual int isWindow() { return 0; }
    virtual int SubclassWindow() { return 0; }
    virtual void* UnsubclassWindow() { return nullptr; }
    virtual void SetRoundCornerRadius(UINT /*radius*/) {}
    virtual void SetBGClr(UINT /*colour*/) {}
    virtual void SetParentWindow(void* /*parent*/, WINDOW_TYPE /*type*/) {}
    virtual void SetFrameClr(UINT /*colour*/, int /*show*/) {}

    void* GetUIWnd() const { return m_pSink != nullptr ? m_pSink->GetUIWnd() : nullptr; }

protected:
    ISFViewEvent* m_pSink;
};

class CSFChildWnd;

class SF_API CSFFrameWnd {
public:
    explicit CSFFrameWnd(ISFFrameEvent* sink) : m_pSink(sink) {}
    CSFFrameWnd(const CSFFrameWnd&) = default;
    CSFFrameWnd& operator=(const CSFFrameWnd&) = default;
    virtual ~CSFFrameWnd() = default;

    virtual int Create(const wchar_t* /*className*/, const wchar_t* /*windowName*/, DWORD /*style*/,
                       const tagRECT& /*rect*/, void* /*parent*/, const wchar_t* /*menuName*/, DWORD /*exStyle*/,
                       void* /*parameter*/) {
        return 0;
    }
    virtual CSFChildWnd* CreateChildWnd() { return nullptr; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void DockControlBar(void* /*bar*/, UINT /*dockBarId*/, const tagRECT* /*rect*/) {}
    virtual void UIEnableDocking(DWORD /*dockStyle*/) {}
    virtual void SetSkin(DialogStyle* /*style*/) {}

    void* GetUIWnd() const { return m_pSink != nullptr ? m_pSink->GetUIWnd() : nullptr; }

protected:
    ISFFrameEvent* m_pSink;
};

class SF_API CSFChildWnd {
public:
    explicit CSFChildWnd(ISFChildWndEvent* sink) : m_pSink(sink) {}
    CSFChildWnd(const CSFChildWnd&) = default;
    CSFChildWnd& operator=(const CSFChildWnd&) = default;
    virtual ~CSFChildWnd() = default;

    // title is UTF-8.
    virtual int Create(UINT /*id*/, const char* /*title*/, int /*visible*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}

    void* GetUIWnd() const { return m_pSink != nullptr ? m_pSink->GetUIWnd() : nullptr; }

protected:
    ISFChildWndEvent* m_pSink;
};

class SF_API CSFControlBar {
public:
    explicit CSFControlBar(ISFControlBarEvent* sink) : m_pSink(sink) {}
    CSFControlBar(const CSFControlBar&) = default;
    CSFControlBar& operator=(const CSFControlBar&) = default;
    virtual ~CSFControlBar() = default;

    virtual int Create(void* /*parent*/, UINT /*id*/, DWORD /*style*/, const wchar_t* /*title*/) { return 0; }

    void* GetUIWnd() const { return m_pSink != nullptr ? m_pSink->GetUIWnd() : nullptr; }

protected:
    ISFControlBarEvent* m_pSink;
};

class SF_API CSFWndTabBar {
public:
    explicit CSFWndTabBar(ISFWndTabBarEvent* sink) : m_pSink(sink) {}
    CSFWndTabBar(const CSFWndTabBar&) = default;
    CSFWndTabBar& operator=(const CSFWndTabBar&) = default;
    virtual ~CSFWndTabBar() = default;

    virtual int Create(void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void Add(void* /*window*/) {}
    virtual void Remove(void* /*window*/) {}

    void* GetUIWnd() const { return m_pSink != nullptr ? m_pSink->GetUIWnd() : nullptr; }

protected:
    ISFWndTabBarEvent* m_pSink;
};

// Deleted through this interface by its owners, so its destructor is virtual.
class SF_API CSFScrollArea {
public:
    explicit CSFScrollArea(ISFScrollAreaEvent* sink) : m_pSink(sink) {}
    CSFScrollArea(const CSFScrollArea&) = default;
    CSFScrollArea& operator=(const CSFScrollArea&) = default;
    virtual ~CSFScrollArea() = default;

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, UINT /*contentWidth*/, UINT /*contentHeight*/,
                       void* /*parent*/, UINT /*id*/) {
        return 0;
    }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void SetTooltipEnable(int /*enable*/) {}
    virtual void SetToolTipText(const wchar_t* /*text*/) {}
    virtual int IsWindowVisible() { return 0; }
    virtual int IsWindow() { return 0; }
    virtual void SetEnabled(int /*enable*/) {}
    virtual void* GetUIWnd() { return nullptr; }
    virtual void SetSkin(ScrollAreaStyle* /*style*/) {}
    virtual void SetEnableScrollBar(int /*enable*/) {}
    virtual void ResizeScrollArea(UINT /*width*/, UINT /*height*/) {}

protected:
    ISFScrollAreaEvent* m_pSink;
};

class SF_API CSFMenu {
public:
    explicit CSFMenu(ISFMenuEvent* sink) : m_pSink(sink) {}
    CSFMenu(const CSFMenu&) = default;
    CSFMenu& operator=(const CSFMenu&) = default;
    virtual ~CSFMenu() = default;

    virtual int Create(DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual int SetSkin(const wchar_t* /*imagePath*/) { return 0; }
    virtual void* AddMenu(const wchar_t* /*text*/) { return nullptr; }
    virtual void Popup(int /*x*/, int /*y*/) {}
    virtual void* AddAction(const wchar_t* /*text*/, int /*itemId*/) { return nullptr; }
    virtual void AddSeparator() {}

protected:
    ISFMenuEvent* m_pSink;
};
