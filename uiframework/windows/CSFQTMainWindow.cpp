#include "windows/CSFQTMainWindow.h"

#include <string>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "interfaces/SFCustomEvent.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTLog.h"
#include "support/SFQTWideText.h"
#include "support/SFSessionLockWatcher.h"
#include "win32/win32_msg.h"
#include "windows/SFQTWindowGeometry.h"

namespace {

// The keys the main window names; every other key keeps the toolkit's own code.
UINT MainWindowKeyCode(int key) {
    switch (key) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_F1: return 112;
    case Qt::Key_F4: return 115;
    default: return static_cast<UINT>(key);
    }
}

}  // namespace

CSFQTMainWindow::CSFQTMainWindow(ISFDialogEvent* sink, QWidget* parent)
    : QMainWindow(parent), CSFDialog(sink), m_frame(*this, CSFQTSkinFrame::Kind::MainWindow) {
    if (m_pSink != nullptr) m_pSink->SetUIWnd(static_cast<QWidget*>(this));
    setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_normalGeometry = geometry();
    setWindowFlags(Qt::WindowFlags(0xE800));  // frameless, system menu, minimize and maximize hints
    connect(this, &CSFQTMainWindow::sgnClose, this, &QWidget::close, Qt::QueuedConnection);
    connect(this, &CSFQTMainWindow::sgnMaximized, this, &QWidget::showMaximized, Qt::QueuedConnection);
    connect(this, &CSFQTMainWindow::sgnMinimized, this, &QWidget::showMinimized, Qt::QueuedConnection);
    connect(this, &CSFQTMainWindow::sgnNormal, this, &QWidget::showNormal, Qt::QueuedConnection);
    // The desktop's lock and unlock arrive on the system bus here; they take the road of the
    // session-change message.
    new SFSessionLockWatcher(
        [this](bool locked) {
            winEvent(SF_WM_WTSSESSION_CHANGE, locked ? SF_WTS_SESSION_LOCK : SF_WTS_SESSION_UNLOCK);
        },
        this);
}

CSFQTMainWindow::~CSFQTMainWindow() {
    m_frame.KillAllTimers();
    delete m_caption;
    m_caption = nullptr;
    if (m_pSink != nullptr) {
        // The sink outlives the window: it must not keep pointing at it.
        m_pSink->SetUIWnd(nullptr);
        m_pSink->Dlg_Destroy();
    }
}

int CSFQTMainWindow::CreateDlg(void*) { return 1; }

int CSFQTMainWindow::DoModalDlg() { return -1; }

int CSFQTMainWindow::Create(const wchar_t* caption, void* parent) {
    if (parent != nullptr) setParent(static_cast<QWidget*>(parent));
    SetWindowTextW(caption);
    if (m_pSink != nullptr) m_pSink->OnDlgInit(1);
    return 1;
}

void CSFQTMainWindow::ShowWindow(int show) {
    setWindowModality(Qt::NonModal);
    setVisible(show != 0);
}

void CSFQTMainWindow::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    setGeometry(QRect(QPoint(rect->left, rect->top), QPoint(rect->right, rect->bottom)));
    m_frame.SetWindowSize(QSize(rect->right - rect->left + 1, rect->bottom - rect->top + 1));
}

void CSFQTMainWindow::MoveWindow(int x, int y, int w, int h) {
    setGeometry(x, y, w, h);
    m_frame.SetWindowSize(QSize(w, h));
}

void CSFQTMainWindow::MFCOK() { accept(); }

void CSFQTMainWindow::MFCCancel() { reject(); }

void CSFQTMainWindow::CenterWindow(void**) {
    QRect area;
    if (QWidget* parent = parentWidget()) {
        area = parent->rect();
        if (windowType() & Qt::Window) area = QRect(parent->mapToGlobal(area.topLeft()), area.size());
    } else if (const QScreen* s = screen()) {
        area = s->availableGeometry();
    } else {
        return;
    }
    const QPoint centre = m_frame.CenteredPosition(area);
    move(centre);
    m_frame.RememberCentre(centre);
}

void CSFQTMainWindow::SetSkin(DialogStyle* style) {
    if (style == nullptr) return;
    SFQTDialogSkin skin = SFQTParseDialogSkin(*style, SFQTSkinReader::MainWindow);
    if (skin.hasWindowSize) {
        m_frame.SetWindowSize(skin.windowSize);
        SetDlgWindowPos(nullptr, 0, 0, skin.windowSize.width(), skin.windowSize.height(), 2);
        CenterWindow(nullptr);
    }
    m_frame.Apply(std::move(skin));
}

void CSFQTMainWindow::Screen2Client(tagPOINT* point) { SFQTScreenToClient(this, point); }
void CSFQTMainWindow::Screen2Client(tagRECT* rect) { SFQTScreenToClient(this, rect); }
void CSFQTMainWindow::GetDlgClientRect(tagRECT* out) { SFQTGetClientRect(this, out); }
void CSFQTMainWindow::GetDlgWindowRect(tagRECT* out) { SFQTGetWindowRect(this, out); }

void CSFQTMainWindow::SendDlgMessage(UINT message, UINT, LONG) {
    if (message == 16) reject();
}

int CSFQTMainWindow::IsDlgZoomed() { return m_maximized ? 1 : 0; }

void CSFQTMainWindow::SetDrawBackGround(int) {}

int CSFQTMainWindow::DlgIsWindow() { return isWindow() ? 1 : 0; }

int CSFQTMainWindow::SetDlgWindowPos(void*, int x, int y, int cx, int cy, UINT flags) {
    QPoint pos(x, y);
    QSize size(cx, cy);
    if (flags & 2u) pos = geometry().topLeft();
    if (flags & 1u) size = geometry().size();
    setGeometry(QRect(pos, size));
    update();
    return 1;
}

int CSFQTMainWindow::ModifyDlgStyleEx(DWORD, DWORD, UINT) { return 1; }

void CSFQTMainWindow::SetWindowTextW(const wchar_t* text) {
    LayoutCaption(SFQTWideToQString(text));
    update();
}

void CSFQTMainWindow::SetDlgIcon(UINT) {}

void CSFQTMainWindow::SetDlgIcon(const wchar_t* path) {
    const QIcon icon(SFQTGetSkinPath() + SFQTWideToQString(path));
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

int CSFQTMainWindow::IsDlgVisible() { return isVisible() ? 1 : 0; }

void CSFQTMainWindow::EnableNcLBtnDown(int enable) { m_frame.SetNcLBtn(enable != 0); }

UINT CSFQTMainWindow::SetDlgTimer(UINT id, UINT interval) { return m_frame.SetTimer(id, interval); }

int CSFQTMainWindow::KillDlgTimer(UINT id) { return m_frame.KillTimer(id, true); }

void CSFQTMainWindow::SetSizeRoundCorner(const wchar_t* size) {
    m_frame.SetCornerRadii(SFQTParseSizeQ(SFQTWideToQString(size)));
}

void CSFQTMainWindow::MacShowFullScreen(bool on) { on ? showFullScreen() : showNormal(); }

void CSFQTMainWindow::MacShowMinimize(bool on) { on ? showMinimized() : showNormal(); }

void CSFQTMainWindow::MacShowMaximize(bool on) {
    if (on && !m_maximized) {
        m_normalGeometry = geometry();
        const QScreen* s = QGuiApplication::primaryScreen();
        if (s == nullptr) return;
        const QRect a = s->availableGeometry();
        tagRECT r{a.left(), a.top(), a.right(), a.bottom()};
        MoveWindow(&r);
        m_maximized = true;
        return;
    }
    tagRECT r{m_normalGeometry.left(), m_normalGeometry.top(), m_normalGeometry.right(), m_normalGeometry.bottom()};
    MoveWindow(&r);
    m_maximized = false;
}

void CSFQTMainWindow::AddMenuMac(const wchar_t* title, int menu) {
    QMenu* created = menuBar()->addMenu(SFQTWideToQString(title));
    m_menus[menu] = created;
    connect(created, &QMenu::triggered, this, &CSFQTMainWindow::Ontriggered);
}

void CSFQTMainWindow::AddMenuAction(const wchar_t* text, int action, int menu) {
    // An action for a menu that was never added has nowhere to go.
    const auto it = m_menus.find(menu);
    if (it == m_menus.end()) return;
    QAction* added = it->second->addAction(SFQTWideToQString(text));
    added->setData(action);
}

void CSFQTMainWindow::accept() {
    if (m_pSink != nullptr) m_pSink->Dlg_OnOK();
}

void CSFQTMainWindow::reject() {
    if (m_pSink != nullptr) {
        m_pSink->SetUIWnd(nullptr);
        m_pSink->Dlg_OnCancel();
    }
    emit sgnClose();
}

bool CSFQTMainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "windows_generic_MSG" && message != nullptr) {
        const MSG& msg = *static_cast<const MSG*>(message);
        winEvent(msg.message, msg.wParam);
    }
    return QMainWindow::nativeEvent(eventType, message, result);
}

void CSFQTMainWindow::winEvent(UINT message, WPARAM wParam) {
    if (message != SF_WM_WTSSESSION_CHANGE || m_pSink == nullptr) return;
    if (wParam == SF_WTS_SESSION_LOCK)
        m_pSink->OnMsgScreenLock(1);
    else if (wParam == SF_WTS_SESSION_UNLOCK)
        m_pSink->OnMsgScreenLock(0);
    qCDebug(lcSFUi) << "WM_WTSSESSION_CHANGE return ";
}

void CSFQTMainWindow::OnSwitchSize() {}

// Nothing creates a geometry animation for the window, so there is none to delete.
void CSFQTMainWindow::OnAniShowMaxFinished() { showMaximized(); }

void CSFQTMainWindow::OnAniShowNorFinished() { showNormal(); }

void CSFQTMainWindow::Ontriggered(QAction* action) {
    qCDebug(lcSFUi) << "fdfsfdfds";
    if (action != nullptr && m_pSink != nullptr) m_pSink->OnMacMenu(static_cast<UINT>(action->data().toInt()));
}

void CSFQTMainWindow::LayoutCaption(const QString& text) {
    const QFontMetrics metrics(font());
    const int tw = metrics.horizontalAdvance(text) + 1;
    const int th = metrics.height() + 1;
    const QRect geometry(QPoint(15, 8), QPoint(tw + 15, th + 8));
    if (m_caption == nullptr) {
        m_caption = new QLabel(this);
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, Qt::black);
        m_caption->setPalette(palette);
        m_caption->setAutoFillBackground(false);
    }
    m_caption->setText(text);
    m_caption->setGeometry(geometry);
    setWindowTitle(text);
}

void CSFQTMainWindow::timerEvent(QTimerEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgTimer(m_frame.TimerId(event->timerId()));
    QMainWindow::timerEvent(event);
}

void CSFQTMainWindow::customEvent(QEvent* event) {
    if (event->type() != SFCustomEventType() || m_pSink == nullptr) return;
    const auto& custom = static_cast<const CSFCustomEvent&>(*event);
    SFDispatchCustomEvent(m_pSink, custom);
    if (custom.m_nMessage == 273 && custom.m_nCode == 0) {
        if (custom.m_lParam == 1)
            accept();
        else if (custom.m_lParam == 2)
            reject();
    }
}

void CSFQTMainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_frame.MousePress(*event, !m_maximized);
    QMainWindow::mousePressEvent(event);
}

void CSFQTMainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Qt::WindowStates states = windowState();
    switch (m_frame.MouseRelease(*event, states == Qt::WindowNoState, states == Qt::WindowMaximized)) {
    case CSFQTSkinFrame::Action::Close: emit sgnClose(); break;
    case CSFQTSkinFrame::Action::Maximize: emit sgnMaximized(); break;
    case CSFQTSkinFrame::Action::Minimize:
        emit sgnMinimized();
        setWindowState(Qt::WindowMinimized);
        break;
    case CSFQTSkinFrame::Action::Normal: emit sgnNormal(); break;
    case CSFQTSkinFrame::Action::None: break;
    }
}

void CSFQTMainWindow::mouseMoveEvent(QMouseEvent* event) {
    m_frame.MouseMove(*event, !m_maximized, false);
    if (m_pSink != nullptr) m_pSink->OnDlgMouseHover();
}

void CSFQTMainWindow::keyPressEvent(QKeyEvent* event) {
    if (m_pSink != nullptr)
        m_pSink->OnDlgKeyDown(CSFQTSkinFrame::ModifierCode(event->modifiers()), MainWindowKeyCode(event->key()));
}

void CSFQTMainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (m_pSink != nullptr)
        m_pSink->OnDlgKeyUp(CSFQTSkinFrame::ModifierCode(event->modifiers()), MainWindowKeyCode(event->key()));
}

void CSFQTMainWindow::focusInEvent(QFocusEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgNcActivate(1);
    QMainWindow::focusInEvent(event);
}

void CSFQTMainWindow::focusOutEvent(QFocusEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgNcActivate(0);
    QMainWindow::focusOutEvent(event);
}

void CSFQTMainWindow::enterEvent(QEnterEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgMouseHover();
    QMainWindow::enterEvent(event);
}

void CSFQTMainWindow::leaveEvent(QEvent* event) {
    // Unlike the dialog, leaving keeps the hot button and repaints nothing.
    if (m_pSink != nullptr) m_pSink->OnDlgMouseLeave();
    QMainWindow::leaveEvent(event);
}

void CSFQTMainWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!m_frame.Paint(painter)) {
        painter.end();
        QMainWindow::paintEvent(event);
    }
}

void CSFQTMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!m_frame.Resize(event->size(), event->oldSize())) return;
    if (m_caption != nullptr) LayoutCaption(m_caption->text());
    if (m_pSink != nullptr) {
        int w = event->size().width();
        int h = event->size().height();
        m_pSink->OnDlgSize(0, w, h);
    }
}

void CSFQTMainWindow::closeEvent(QCloseEvent* event) {
    qCDebug(lcSFUi) << "CSFQTMainWindow::closeEvent!";
    if (m_pSink != nullptr && m_pSink->Dlg_Close() == 1)
        event->ignore();
    else
        event->accept();
}

void CSFQTMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CSFQTMainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) return;
    const std::wstring path = urls.first().toLocalFile().toStdWString();
    if (!path.empty() && m_pSink != nullptr) m_pSink->OnDlgFileDrop(path.c_str());
    QMainWindow::dropEvent(event);
}

void CSFQTMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_pSink != nullptr) m_pSink->OnDlgShowWindow(1, 0);
}
