/*
 * Implements the shared skinned-window template once for both toolkit window classes. The
 * dialog-interface calls for geometry and timers go to the toolkit widget or to the CSFQTSkinFrame
 * member, and the toolkit event overrides hand mouse, paint and resize events to the frame before
 * reporting to the sink. A left release on a caption button becomes an Action that RequestState
 * carries out. The Kind decides where the two windows differ: which skin reader parses the style,
 * whether a killed timer keeps its map entry, and whether hover and leave touch the caption
 * buttons.
 */
#include "windows/CSFQTSkinnedWindow.h"

#include <string>

#include <QCloseEvent>
#include <QDialog>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "interfaces/SFCustomEvent.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"
#include "windows/SFQTWindowGeometry.h"

template <class QtWindow>
CSFQTSkinnedWindow<QtWindow>::~CSFQTSkinnedWindow() {
    m_frame.KillAllTimers();
    // The caption label is a child, so deleting it here removes it from the window before the
    // toolkit base destructor runs, and the base does not delete it a second time.
    delete m_caption;
    m_caption = nullptr;
    if (m_pSink != nullptr) {
        // The sink outlives the window: it must not keep pointing at it.
        m_pSink->SetUIWnd(nullptr);
        m_pSink->Dlg_Destroy();
    }
}

template <class QtWindow>
int CSFQTSkinnedWindow<QtWindow>::CreateDlg(void*) {
    // Nothing to build: the toolkit window already exists once constructed, so this only reports
    // success.
    return 1;
}

template <class QtWindow>
int CSFQTSkinnedWindow<QtWindow>::Create(const wchar_t* caption, void* parent) {
    // A null parent leaves whatever parent the window already has.
    if (parent != nullptr) this->setParent(static_cast<QWidget*>(parent));
    SetWindowTextW(caption);
    // The sink hears of initialisation only after the caption text is set.
    if (m_pSink != nullptr) m_pSink->OnDlgInit(1);
    return 1;
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::ShowWindow(int show) {
    // Modality is reset on every call; any nonzero value shows the window and zero hides it.
    this->setWindowModality(Qt::NonModal);
    this->setVisible(show != 0);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // The rectangle's right and bottom are inclusive, as QRect's two-point form expects: left 10
    // and right 109 give width 100, the same size stored in the frame below.
    this->setGeometry(QRect(QPoint(rect->left, rect->top), QPoint(rect->right, rect->bottom)));
    m_frame.SetWindowSize(QSize(rect->right - rect->left + 1, rect->bottom - rect->top + 1));
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::MoveWindow(int x, int y, int w, int h) {
    this->setGeometry(x, y, w, h);
    // Here w and h are already sizes, so no +1 is needed.
    m_frame.SetWindowSize(QSize(w, h));
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::SetSkin(DialogStyle* style) {
    if (style == nullptr) return;
    SFQTDialogSkin skin =
        SFQTParseDialogSkin(*style, IsDialog() ? SFQTSkinReader::Dialog : SFQTSkinReader::MainWindow);
    // Only a skin that gives a window size resizes and centres the window. Flag 2 keeps the
    // current position while resizing. Apply comes last because it takes the skin size from the
    // window size stored here.
    if (skin.hasWindowSize) {
        m_frame.SetWindowSize(skin.windowSize);
        SetDlgWindowPos(nullptr, 0, 0, skin.windowSize.width(), skin.windowSize.height(), 2);
        CenterWindow(nullptr);
    }
    m_frame.Apply(std::move(skin));
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::Screen2Client(tagPOINT* point) {
    SFQTScreenToClient(this, point);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::Screen2Client(tagRECT* rect) {
    SFQTScreenToClient(this, rect);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::GetDlgClientRect(tagRECT* out) {
    SFQTGetClientRect(this, out);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::GetDlgWindowRect(tagRECT* out) {
    SFQTGetWindowRect(this, out);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::SendDlgMessage(UINT message, UINT, LONG) {
    // Every other message, and both parameters, are dropped.
    if (message == 16) RejectDlg();  // the window-close message
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::SetDrawBackGround(int) {}

template <class QtWindow>
int CSFQTSkinnedWindow<QtWindow>::DlgIsWindow() {
    return this->isWindow() ? 1 : 0;
}

template <class QtWindow>
int CSFQTSkinnedWindow<QtWindow>::SetDlgWindowPos(void*, int x, int y, int cx, int cy, UINT flags) {
    QPoint pos(x, y);
    QSize size(cx, cy);
    // Other flag bits are ignored. Flags 3 keep both the position and the size, so the call only
    // repaints.
    if (flags & 2u) pos = this->geometry().topLeft();  // do not move
    if (flags & 1u) size = this->geometry().size();    // do not size
    this->setGeometry(QRect(pos, size));
    this->update();
    return 1;
}

template <class QtWindow>
int CSFQTSkinnedWindow<QtWindow>::IsDlgVisible() {
    return this->isVisible() ? 1 : 0;
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::EnableNcLBtnDown(int enable) {
    m_frame.SetNcLBtn(enable != 0);
}

template <class QtWindow>
UINT CSFQTSkinnedWindow<QtWindow>::SetDlgTimer(UINT id, UINT interval) {
    return m_frame.SetTimer(id, interval);
}

template <class QtWindow>
int CSFQTSkinnedWindow<QtWindow>::KillDlgTimer(UINT id) {
    // The main window keeps a killed timer's entry; the dialog forgets it.
    return m_frame.KillTimer(id, !IsDialog());
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::SetSizeRoundCorner(const wchar_t* size) {
    // This only sets the radii in the frame's skin, so the shape changes when the next resize
    // rebuilds the mask.
    m_frame.SetCornerRadii(SFQTParseSizeQ(SFQTWideToQString(size)));
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::MacShowFullScreen(bool on) {
    // Switching off always returns to the normal state, even from a minimized window.
    on ? this->showFullScreen() : this->showNormal();
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::MacShowMinimize(bool on) {
    on ? this->showMinimized() : this->showNormal();
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::timerEvent(QTimerEvent* event) {
    // A toolkit timer that is not in the map reaches the sink as id 0.
    if (m_pSink != nullptr) m_pSink->OnDlgTimer(m_frame.TimerId(event->timerId()));
    QtWindow::timerEvent(event);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::customEvent(QEvent* event) {
    // Other event types, and every event while there is no sink, are dropped without calling the
    // base handler.
    if (event->type() != SFCustomEventType() || m_pSink == nullptr) return;
    const auto& custom = static_cast<const CSFCustomEvent&>(*event);
    SFDispatchCustomEvent(m_pSink, custom);
    // The sink sees the command first. Then lParam 1 accepts the window, 2 rejects it, and any
    // other value does nothing.
    if (custom.m_nMessage == 273 && custom.m_nCode == 0) {
        if (custom.m_lParam == 1)
            AcceptDlg();
        else if (custom.m_lParam == 2)
            RejectDlg();
    }
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::mousePressEvent(QMouseEvent* event) {
    // Only the left button reaches the frame, and the caption drags only while the window does not
    // count as maximized. The base handler runs for every button.
    if (event->button() == Qt::LeftButton) m_frame.MousePress(*event, !CountsAsMaximized());
    QtWindow::mousePressEvent(event);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons return without reaching the base handler.
    if (event->button() != Qt::LeftButton) return;
    const Qt::WindowStates states = this->windowState();
    const CSFQTSkinFrame::Action action =
        m_frame.MouseRelease(*event, states == Qt::WindowNoState, states == Qt::WindowMaximized);
    if (action != CSFQTSkinFrame::Action::None) RequestState(action);
    // Minimize sets the state here at once, as well as being requested through RequestState.
    if (action == CSFQTSkinFrame::Action::Minimize) this->setWindowState(Qt::WindowMinimized);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::mouseMoveEvent(QMouseEvent* event) {
    // Only the dialog highlights its caption buttons under a hovering mouse.
    m_frame.MouseMove(*event, !CountsAsMaximized(), IsDialog());
    // The sink hears of every move, drags included.
    if (m_pSink != nullptr) m_pSink->OnDlgMouseHover();
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::keyPressEvent(QKeyEvent* event) {
    // The toolkit window's own key handling never runs: Escape and Return close nothing.
    if (m_pSink != nullptr)
        m_pSink->OnDlgKeyDown(CSFQTSkinFrame::ModifierCode(event->modifiers()), KeyCode(event->key()));
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::focusInEvent(QFocusEvent* event) {
    // Gaining focus is reported as activation 1 and losing it as 0, before the base handler runs.
    if (m_pSink != nullptr) m_pSink->OnDlgNcActivate(1);
    QtWindow::focusInEvent(event);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::focusOutEvent(QFocusEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgNcActivate(0);
    QtWindow::focusOutEvent(event);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::enterEvent(QEnterEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgMouseHover();
    QtWindow::enterEvent(event);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::leaveEvent(QEvent* event) {
    // The main window keeps its hot button and repaints nothing when the mouse leaves.
    if (IsDialog()) m_frame.Leave();
    if (m_pSink != nullptr) m_pSink->OnDlgMouseLeave();
    QtWindow::leaveEvent(event);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The painter is ended before the base paint runs, because a widget may have only one active
    // painter.
    if (!m_frame.Paint(painter)) {
        painter.end();
        QtWindow::paintEvent(event);
    }
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::resizeEvent(QResizeEvent* event) {
    // The base runs first. While no skin image is loaded, Resize returns false, so the caption is
    // not laid out and the sink gets no OnDlgSize.
    QtWindow::resizeEvent(event);
    if (!m_frame.Resize(event->size(), event->oldSize())) return;
    // The caption rectangle may have changed, so the label is placed again with its current text.
    if (m_caption != nullptr) LayoutCaption(m_caption->text());
    if (m_pSink != nullptr) {
        int w = event->size().width();
        int h = event->size().height();
        m_pSink->OnDlgSize(0, w, h);
    }
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::closeEvent(QCloseEvent* event) {
    // The toolkit window's own close handling (a dialog's would reject) does not run.
    if (m_pSink != nullptr && m_pSink->Dlg_Close() == 1)
        event->ignore();
    else
        event->accept();
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) return;
    // Only the first URL is used. A URL that is not a local file gives an empty path, which is
    // skipped.
    const std::wstring path = urls.first().toLocalFile().toStdWString();
    if (!path.empty() && m_pSink != nullptr) m_pSink->OnDlgFileDrop(path.c_str());
    QtWindow::dropEvent(event);
}

template <class QtWindow>
void CSFQTSkinnedWindow<QtWindow>::showEvent(QShowEvent* event) {
    QtWindow::showEvent(event);
    // The sink hears of showing only after the base has shown the window.
    if (m_pSink != nullptr) m_pSink->OnDlgShowWindow(1, 0);
}

// Both windows are instantiated explicitly here, so the member definitions need not be in the
// header.
template class CSFQTSkinnedWindow<QDialog>;
template class CSFQTSkinnedWindow<QMainWindow>;
