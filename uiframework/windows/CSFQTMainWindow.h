// The skinned main window: CSFDialog on QMainWindow. It shares the dialog's skin
// machinery and adds a menu bar reporting to the sink's OnMacMenu, key releases, the
// desktop session's lock and unlock (OnMsgScreenLock), and a maximize of its own that
// moves the window over the available screen area.
#pragma once

#include <map>

#include <QMainWindow>

#include "windows/CSFQTSkinFrame.h"
#include "interfaces/SFWindowInterfaces.h"

class QAction;
class QLabel;
class QMenu;

// The native message that reports a session change, and its lock and unlock codes.
constexpr UINT SF_WM_WTSSESSION_CHANGE = 689;
constexpr WPARAM SF_WTS_SESSION_LOCK = 7;
constexpr WPARAM SF_WTS_SESSION_UNLOCK = 8;

class SF_API CSFQTMainWindow : public QMainWindow, public CSFDialog {
    Q_OBJECT

public:
    CSFQTMainWindow(ISFDialogEvent* sink, QWidget* parent);
    ~CSFQTMainWindow() override;

    int CreateDlg(void* parent) override;
    int DoModalDlg() override;
    int Create(const wchar_t* caption, void* parent) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void MFCOK() override;
    void MFCCancel() override;
    void CenterWindow(void** reference) override;
    void SetSkin(DialogStyle* style) override;
    void Screen2Client(tagPOINT* point) override;
    void Screen2Client(tagRECT* rect) override;
    void GetDlgClientRect(tagRECT* out) override;
    void GetDlgWindowRect(tagRECT* out) override;
    void SendDlgMessage(UINT message, UINT wParam, LONG lParam) override;
    int IsDlgZoomed() override;
    void SetDrawBackGround(int draw) override;
    int DlgIsWindow() override;
    int SetDlgWindowPos(void* after, int x, int y, int cx, int cy, UINT flags) override;
    int ModifyDlgStyleEx(DWORD remove, DWORD add, UINT flags) override;
    void SetWindowTextW(const wchar_t* text) override;
    void SetDlgIcon(UINT iconId) override;
    void SetDlgIcon(const wchar_t* path) override;
    int IsDlgVisible() override;
    void EnableNcLBtnDown(int enable) override;
    UINT SetDlgTimer(UINT id, UINT interval) override;
    int KillDlgTimer(UINT id) override;
    void SetSizeRoundCorner(const wchar_t* size) override;
    void MacShowFullScreen(bool on) override;
    void MacShowMinimize(bool on) override;
    void MacShowMaximize(bool on) override;
    void AddMenuMac(const wchar_t* title, int menu) override;
    void AddMenuAction(const wchar_t* text, int action, int menu) override;

    // The main-window class of the toolkit has neither: OK tells the sink, cancel tells
    // it and then asks the window to close.
    virtual void accept();
    virtual void reject();

    int IsMaximizedFlag() const { return m_maximized ? 1 : 0; }
    const QImage& ComposedBackground() const { return m_frame.Composed(); }
    QLabel* CaptionLabel() const { return m_caption; }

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
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LayoutCaption(const QString& text);

    CSFQTSkinFrame m_frame;
    QLabel* m_caption = nullptr;  // a child: the window owns it
    std::map<int, QMenu*> m_menus;  // menu id -> menu of the menu bar (owned by the bar)
    QRect m_normalGeometry;
    bool m_maximized = false;
};
