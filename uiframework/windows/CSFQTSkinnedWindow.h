// What the skinned dialog and the skinned main window do alike, on whichever toolkit window
// class each is built: the frameless skin with its caption buttons and title drag, the
// geometry helpers, timers, the command events of the message map, and passing the toolkit's
// events on to the ISFDialogEvent sink. Each window adds what is its own (modality, key
// codes, caption layout, maximizing, menus) through the hooks below.
#pragma once

#include <utility>

#include <QObject>
#include <QString>
#include <QWidget>

#include "interfaces/SFWindowInterfaces.h"
#include "windows/CSFQTSkinFrame.h"

class QLabel;

template <class QtWindow>
class SF_API CSFQTSkinnedWindow : public QtWindow, public CSFDialog {
public:
    ~CSFQTSkinnedWindow() override;
    CSFQTSkinnedWindow(const CSFQTSkinnedWindow&) = delete;
    CSFQTSkinnedWindow& operator=(const CSFQTSkinnedWindow&) = delete;

    int CreateDlg(void* parent) override;
    int Create(const wchar_t* caption, void* parent) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void MFCOK() override { AcceptDlg(); }
    void MFCCancel() override { RejectDlg(); }
    void SetSkin(DialogStyle* style) override;
    void Screen2Client(tagPOINT* point) override;
    void Screen2Client(tagRECT* rect) override;
    void GetDlgClientRect(tagRECT* out) override;
    void GetDlgWindowRect(tagRECT* out) override;
    void SendDlgMessage(UINT message, UINT wParam, LONG lParam) override;
    void SetDrawBackGround(int draw) override;
    int DlgIsWindow() override;
    int SetDlgWindowPos(void* after, int x, int y, int cx, int cy, UINT flags) override;
    int IsDlgVisible() override;
    void EnableNcLBtnDown(int enable) override;
    UINT SetDlgTimer(UINT id, UINT interval) override;
    int KillDlgTimer(UINT id) override;
    void SetSizeRoundCorner(const wchar_t* size) override;
    void MacShowFullScreen(bool on) override;
    void MacShowMinimize(bool on) override;

    // The composed frame as the last resize built it (null before); for inspection.
    const QImage& ComposedBackground() const { return m_frame.Composed(); }
    QLabel* CaptionLabel() const { return m_caption; }

protected:
    template <class... QtArgs>
    CSFQTSkinnedWindow(ISFDialogEvent* sink, CSFQTSkinFrame::Kind kind, QtArgs&&... qtArgs)
        : QtWindow(std::forward<QtArgs>(qtArgs)...), CSFDialog(sink), m_frame(*this, kind), m_kind(kind) {
        if (m_pSink != nullptr) m_pSink->SetUIWnd(static_cast<QWidget*>(this));
        this->setAcceptDrops(true);
        this->setMouseTracking(true);
        this->setFocusPolicy(Qt::StrongFocus);
    }

    // OK and cancel as each window understands them.
    virtual void AcceptDlg() = 0;
    virtual void RejectDlg() = 0;
    // A caption button asks for another window state; the window changes it after the
    // handler has returned.
    virtual void RequestState(CSFQTSkinFrame::Action action) = 0;
    // The key number the sink gets for a toolkit key.
    virtual UINT KeyCode(int key) const = 0;
    // Places the caption label (making it on the first call) for the text.
    virtual void LayoutCaption(const QString& text) = 0;
    // While true the caption does not drag the window.
    virtual bool CountsAsMaximized() const = 0;

    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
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

    // Both windows declare the queued signals sgnClose, sgnMaximized, sgnMinimized and
    // sgnNormal, so that a state change asked for by a caption button happens after the
    // handler has returned.
    template <class Window>
    static void ConnectStateSignals(Window* window) {
        QObject::connect(window, &Window::sgnClose, window, &QWidget::close, Qt::QueuedConnection);
        QObject::connect(window, &Window::sgnMaximized, window, &QWidget::showMaximized, Qt::QueuedConnection);
        QObject::connect(window, &Window::sgnMinimized, window, &QWidget::showMinimized, Qt::QueuedConnection);
        QObject::connect(window, &Window::sgnNormal, window, &QWidget::showNormal, Qt::QueuedConnection);
    }
    template <class Window>
    static void EmitStateSignal(Window* window, CSFQTSkinFrame::Action action) {
        switch (action) {
        case CSFQTSkinFrame::Action::Close: emit window->sgnClose(); break;
        case CSFQTSkinFrame::Action::Maximize: emit window->sgnMaximized(); break;
        case CSFQTSkinFrame::Action::Minimize: emit window->sgnMinimized(); break;
        case CSFQTSkinFrame::Action::Normal: emit window->sgnNormal(); break;
        case CSFQTSkinFrame::Action::None: break;
        }
    }

    CSFQTSkinFrame m_frame;
    QLabel* m_caption = nullptr;  // a child: the window owns it

private:
    bool IsDialog() const { return m_kind == CSFQTSkinFrame::Kind::Dialog; }

    CSFQTSkinFrame::Kind m_kind;
};
