/*
 * The skinned main window over QMainWindow. The constructor sets frameless flags and creates a
 * session lock watcher whose reports go through winEvent, the same route that native
 * session-change messages take on Windows. Maximizing is done by hand: the normal geometry is
 * saved and the window is moved over the primary screen's available area. Menus are kept by id so
 * actions can be added to them, and a triggered action sends its stored id to the sink. closeEvent
 * ends the application when a hidden main window closes and no other quitting window remains.
 */
#include "windows/CSFQTMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "support/SFQTHelpers.h"
#include "support/SFQTLog.h"
#include "support/SFQTWideText.h"
#include "support/SFSessionLockWatcher.h"
#include "win32/win32_msg.h"

CSFQTMainWindow::CSFQTMainWindow(ISFDialogEvent* sink, QWidget* parent)
    : CSFQTSkinnedWindow(sink, CSFQTSkinFrame::Kind::MainWindow, parent) {
    // The geometry is captured before the flags change; MacShowMaximize restores to it until a
    // maximize saves a newer one.
    m_normalGeometry = geometry();
    setWindowFlags(Qt::WindowFlags(0xE800));  // frameless, system menu, minimize and maximize hints
    ConnectStateSignals(this);
    // The desktop's lock and unlock arrive on the system bus here; they take the road of the
    // session-change message.
    new SFSessionLockWatcher(
        [this](bool locked) {
            // A lock or unlock from the watcher becomes a session-change message with the lock or
            // unlock code. The watcher is a child of this window, so it does not outlive the
            // window its lambda refers to.
            winEvent(SF_WM_WTSSESSION_CHANGE, locked ? SF_WTS_SESSION_LOCK : SF_WTS_SESSION_UNLOCK);
        },
        this);
}

// The keys the main window names; every other key keeps the toolkit's own code.
UINT CSFQTMainWindow::KeyCode(int key) const {
    // Unlike the dialog, which gives 0 for unnamed keys, this window passes the toolkit's key code
    // through.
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

void CSFQTMainWindow::RequestState(CSFQTSkinFrame::Action action) { EmitStateSignal(this, action); }

// The main window has no modal loop of its own, so it reports -1.
int CSFQTMainWindow::DoModalDlg() { return -1; }

// With a parent, the window is centred in the parent's rectangle. For a top-level window that
// rectangle is first mapped to global coordinates, because move() then takes screen positions.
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

int CSFQTMainWindow::IsDlgZoomed() { return m_maximized ? 1 : 0; }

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

// Turning it on while not maximized saves the current geometry and covers the primary screen's
// available area. Every other call, including on while already maximized, returns to the saved
// geometry. With no screen the saved geometry is updated, but the state does not change.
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
    // The QRect's right() and bottom() are passed as the rectangle's right and bottom edges.
    tagRECT r{m_normalGeometry.left(), m_normalGeometry.top(), m_normalGeometry.right(), m_normalGeometry.bottom()};
    MoveWindow(&r);
    m_maximized = false;
}

// A second menu with the same id replaces the map entry; the earlier menu stays on the bar but can
// no longer receive actions.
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
    // The action id travels in the action's data and is read back in Ontriggered.
    added->setData(action);
}

// OK leaves the window open; only the sink is told.
void CSFQTMainWindow::accept() {
    if (m_pSink != nullptr) m_pSink->Dlg_OnOK();
}

// The sink is detached from the window before it hears the cancel, and then the window asks to be
// closed.
void CSFQTMainWindow::reject() {
    if (m_pSink != nullptr) {
        m_pSink->SetUIWnd(nullptr);
        m_pSink->Dlg_OnCancel();
    }
    emit sgnClose();
}

// Only Windows delivers native messages of type "windows_generic_MSG". On other platforms the lock
// state arrives only through the session watcher.
bool CSFQTMainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "windows_generic_MSG" && message != nullptr) {
        const MSG& msg = *static_cast<const MSG*>(message);
        winEvent(msg.message, msg.wParam);
    }
    return QMainWindow::nativeEvent(eventType, message, result);
}

void CSFQTMainWindow::winEvent(UINT message, WPARAM wParam) {
    // Only session changes are handled, and only when a sink is set. Codes other than lock and
    // unlock reach the debug log without telling the sink.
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
    // The id stored by AddMenuAction comes back as an int and is passed to the sink as unsigned.
    if (action != nullptr && m_pSink != nullptr) m_pSink->OnMacMenu(static_cast<UINT>(action->data().toInt()));
}

// The caption is always left-aligned at (15, 8) in black, and the window title follows the caption
// text.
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

// Only key releases reach the sink, with the modifier code and the window's key mapping.
void CSFQTMainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (m_pSink != nullptr)
        m_pSink->OnDlgKeyUp(CSFQTSkinFrame::ModifierCode(event->modifiers()), KeyCode(event->key()));
}

void CSFQTMainWindow::closeEvent(QCloseEvent* event) {
    qCDebug(lcSFUi) << "CSFQTMainWindow::closeEvent!";
    CSFQTSkinnedWindow::closeEvent(event);
    // The toolkit ends its event loop only when the closed window was still shown. A main
    // window hidden before its close (a title-bar close button hides it first) ends it too,
    // when no other shown window that ends the application is left.
    if (!event->isAccepted() || isVisible() || !QGuiApplication::quitOnLastWindowClosed()) return;
    // A window that does not quit on close never ends the application by itself.
    if (!testAttribute(Qt::WA_QuitOnClose)) return;
    // Any other visible top-level window without a parent that quits on close keeps the
    // application running.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != this && other->isVisible() && other->parentWidget() == nullptr &&
            other->testAttribute(Qt::WA_QuitOnClose))
            return;
    QCoreApplication::quit();
}
