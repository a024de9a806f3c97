// The skinned main window: CSFDialog on QMainWindow. It shares the dialog's skin
// machinery and adds a menu bar reporting to the sink's OnMacMenu, key releases, the
// desktop session's lock and unlock (OnMsgScreenLock), and a maximize of its own that
// moves the window over the available screen area.
#pragma once

#include <map>

#include <QMainWindow>

#include "windows/CSFQTSkinnedWindow.h"

class QAction;
class QMenu;

// The native message that reports a session change, and its lock and unlock codes.
constexpr UINT SF_WM_WTSSESSION_CHANGE = 689;
constexpr WPARAM SF_WTS_SESSION_LOCK = 7;
constexpr WPARAM SF_WTS_SESSION_UNLOCK = 8;

class SF_API CSFQTMainWindow : public CSFQTSkinnedWindow<QMainWindow> {
    Q_OBJECT

public:
    CSFQTMainWindow(ISFDialogEvent* sink, QWidget* parent);

    int DoModalDlg() override;
    void CenterWindow(void** reference) override;
    int IsDlgZoomed() override;
    int ModifyDlgStyleEx(DWORD remove, DWORD add, UINT flags) override;
    void SetWindowTextW(const wchar_t* text) override;
    void SetDlgIcon(UINT iconId) override;
    void SetDlgIcon(const wchar_t* path) override;
    void MacShowMaximize(bool on) override;
    void AddMenuMac(const wchar_t* title, int menu) override;
    void AddMenuAction(const wchar_t* text, int action, int menu) override;

    // The main-window class of the toolkit has neither: OK tells the sink, cancel tells
    // it and then asks the window to close.
    virtual void accept();
    virtual void reject();

    int IsMaximizedFlag() const { return m_maximized ? 1 : 0; }

    // Native window messages arrive here before the toolkit handles them; none is consumed.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    // One native message: a session change reports a lock or unlock to the sink.
    void winEvent(UINT message, WPARAM wParam);

signals:
    void sgnClose();
    void sgnMaximized();
    void sgnMinimized();
    void sgnNormal();

public slots:
    void OnSwitchSize();
    void OnAniShowMaxFinished();
    void OnAniShowNorFinished();
    void Ontriggered(QAction* action);

protected:
    void AcceptDlg() override { accept(); }
    void RejectDlg() override { reject(); }
    void RequestState(CSFQTSkinFrame::Action action) override;
    UINT KeyCode(int key) const override;
    void LayoutCaption(const QString& text) override;
    bool CountsAsMaximized() const override { return m_maximized; }

    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::map<int, QMenu*> m_menus;  // menu id -> menu of the menu bar (owned by the bar)
    QRect m_normalGeometry;
    bool m_maximized = false;
};
