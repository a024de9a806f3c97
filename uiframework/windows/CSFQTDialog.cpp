#include "windows/CSFQTDialog.h"

#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "interfaces/SFCustomEvent.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"
#include "windows/SFQTWindowGeometry.h"

namespace {

// The keys the dialog names to its sink; every other key arrives as 0.
UINT DialogKeyCode(int key) {
    switch (key) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_F1: return 112;
    case Qt::Key_Return: return 13;
    default: return 0;
    }
}

}  // namespace

CSFQTDialog::CSFQTDialog(ISFDialogEvent* sink, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), CSFDialog(sink), m_frame(*this, CSFQTSkinFrame::Kind::Dialog) {
    if (m_pSink != nullptr) m_pSink->SetUIWnd(static_cast<QWidget*>(this));
    setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowFlags(Qt::WindowFlags(0x2803));  // dialog window, frameless, system menu
    connect(this, &CSFQTDialog::sgnClose, this, &QWidget::close, Qt::QueuedConnection);
    connect(this, &CSFQTDialog::sgnMaximized, this, &QWidget::showMaximized, Qt::QueuedConnection);
    connect(this, &CSFQTDialog::sgnMinimized, this, &QWidget::showMinimized, Qt::QueuedConnection);
    connect(this, &CSFQTDialog::sgnNormal, this, &QWidget::showNormal, Qt::QueuedConnection);
}

CSFQTDialog::~CSFQTDialog() {
    m_frame.KillAllTimers();
    delete m_caption;
    m_caption = nullptr;
    if (m_pSink != nullptr) {
        m_pSink->SetUIWnd(nullptr);
        m_pSink->Dlg_Destroy();
    }
}

int CSFQTDialog::CreateDlg(void*) { return 1; }

int CSFQTDialog::DoModalDlg() {
    setWindowModality(Qt::ApplicationModal);
    if (m_pSink != nullptr) m_pSink->OnDlgInit(0);
    QWidget::setFocus();
    const int result = exec();
    return result == 0 ? 2 : result;
}

int CSFQTDialog::Create(const wchar_t* caption, void* parent) {
    if (parent != nullptr) setParent(static_cast<QWidget*>(parent));
    SetWindowTextW(caption);
    if (m_pSink != nullptr) m_pSink->OnDlgInit(1);
    return 1;
}

void CSFQTDialog::ShowWindow(int show) {
    setWindowModality(Qt::NonModal);
    setVisible(show != 0);
}

void CSFQTDialog::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    setGeometry(QRect(QPoint(rect->left, rect->top), QPoint(rect->right, rect->bottom)));
    m_frame.SetWindowSize(QSize(rect->right - rect->left + 1, rect->bottom - rect->top + 1));
}

void CSFQTDialog::MoveWindow(int x, int y, int w, int h) {
    setGeometry(x, y, w, h);
    m_frame.SetWindowSize(QSize(w, h));
}

void CSFQTDialog::MFCOK() { accept(); }

void CSFQTDialog::MFCCancel() { reject(); }

void CSFQTDialog::CenterWindow(void**) {
    const QScreen* s = screen();
    if (s == nullptr) return;
    const QPoint centre = m_frame.CenteredPosition(s->availableGeometry());
    move(centre);
    m_frame.RememberCentre(centre);
}

void CSFQTDialog::SetSkin(DialogStyle* style) {
    if (style == nullptr) return;
    SFQTDialogSkin skin = SFQTParseDialogSkin(*style, SFQTSkinReader::Dialog);
    if (skin.hasWindowSize) {
        m_frame.SetWindowSize(skin.windowSize);
        SetDlgWindowPos(nullptr, 0, 0, skin.windowSize.width(), skin.windowSize.height(), 2);
        CenterWindow(nullptr);
    }
    m_frame.Apply(std::move(skin));
}

void CSFQTDialog::Screen2Client(tagPOINT* point) { SFQTScreenToClient(this, point); }
void CSFQTDialog::Screen2Client(tagRECT* rect) { SFQTScreenToClient(this, rect); }
void CSFQTDialog::GetDlgClientRect(tagRECT* out) { SFQTGetClientRect(this, out); }
void CSFQTDialog::GetDlgWindowRect(tagRECT* out) { SFQTGetWindowRect(this, out); }

void CSFQTDialog::SendDlgMessage(UINT message, UINT, LONG) {
    if (message == 16) reject();  // the window-close message
}

int CSFQTDialog::IsDlgZoomed() { return 1; }

void CSFQTDialog::SetDrawBackGround(int) {}

int CSFQTDialog::DlgIsWindow() { return isWindow() ? 1 : 0; }

int CSFQTDialog::SetDlgWindowPos(void*, int x, int y, int cx, int cy, UINT flags) {
    QPoint pos(x, y);
    QSize size(cx, cy);
    if (flags & 2u) pos = geometry().topLeft();  // do not move
    if (flags & 1u) size = geometry().size();    // do not size
    setGeometry(QRect(pos, size));
    update();
    return 1;
}

int CSFQTDialog::ModifyDlgStyleEx(DWORD remove, DWORD add, UINT) {
    Qt::WindowFlags flags = windowFlags();
    if (remove != 0) flags &= ~Qt::WindowFlags(static_cast<int>(remove));
    if (add != 0) flags |= Qt::WindowFlags(static_cast<int>(add));
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible) show();
    return 1;
}

void CSFQTDialog::SetWindowTextW(const wchar_t* text) { LayoutCaption(SFQTWideToQString(text)); }

void CSFQTDialog::SetDlgIcon(UINT) {}

void CSFQTDialog::SetDlgIcon(const wchar_t* path) {
    const QIcon icon(SFQTWideToQString(path));
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

int CSFQTDialog::IsDlgVisible() { return isVisible() ? 1 : 0; }

void CSFQTDialog::EnableNcLBtnDown(int enable) { m_frame.SetNcLBtn(enable != 0); }

UINT CSFQTDialog::SetDlgTimer(UINT id, UINT interval) { return m_frame.SetTimer(id, interval); }

int CSFQTDialog::KillDlgTimer(UINT id) { return m_frame.KillTimer(id, false); }

void CSFQTDialog::SetSizeRoundCorner(const wchar_t* size) {
    m_frame.SetCornerRadii(SFQTParseSizeQ(SFQTWideToQString(size)));
}

void CSFQTDialog::MacShowFullScreen(bool on) { on ? showFullScreen() : showNormal(); }

void CSFQTDialog::MacShowMinimize(bool on) { on ? showMinimized() : showNormal(); }

void CSFQTDialog::MacShowMaximize(bool on) { on ? showMaximized() : showNormal(); }

int CSFQTDialog::HasFocus() { return hasFocus() ? 1 : 0; }

void CSFQTDialog::SetFocus() { activateWindow(); }

int CSFQTDialog::IsActiveWindow() { return isActiveWindow() ? 1 : 0; }

void CSFQTDialog::ActiveWindow() {
    raise();
    activateWindow();
}

bool CSFQTDialog::eventFilter(QObject*, QEvent*) { return true; }

void CSFQTDialog::OnSwitchSize() {}

void CSFQTDialog::accept() {
    if (m_pSink != nullptr) m_pSink->Dlg_OnOK();
    QDialog::accept();
}

void CSFQTDialog::reject() {
    if (m_pSink != nullptr) m_pSink->Dlg_OnCancel();
    QDialog::reject();
}

void CSFQTDialog::LayoutCaption(const QString& text) {
    const QFontMetrics metrics(font());
    const int tw = metrics.horizontalAdvance(text) + 1;
    const int th = metrics.height() + 1;
    int x = 15;
    if (m_frame.Skin().captionAlign == 1)
        x = (width() - tw) / 2;
    else if (m_frame.Skin().captionAlign == 2)
        x = width() - tw;
    const QRect geometry(QPoint(x, 5), QPoint(x + tw, th + 5));
    if (m_caption != nullptr) {
        m_caption->setText(text);
        m_caption->setGeometry(geometry);
        return;
    }
    m_caption = new QLabel(text, this);
    m_caption->setGeometry(geometry);
    const QColor colour = m_frame.Skin().captionColor;
    if (colour.isValid()) {
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, colour);
        m_caption->setPalette(palette);
    }
    m_caption->setAutoFillBackground(false);
}

void CSFQTDialog::timerEvent(QTimerEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgTimer(m_frame.TimerId(event->timerId()));
    QDialog::timerEvent(event);
}

void CSFQTDialog::customEvent(QEvent* event) {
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

void CSFQTDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_frame.MousePress(*event, !Maximized());
    QDialog::mousePressEvent(event);
}

void CSFQTDialog::mouseReleaseEvent(QMouseEvent* event) {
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

void CSFQTDialog::mouseMoveEvent(QMouseEvent* event) {
    m_frame.MouseMove(*event, !Maximized(), true);
    if (m_pSink != nullptr) m_pSink->OnDlgMouseHover();
}

void CSFQTDialog::keyPressEvent(QKeyEvent* event) {
    // The dialog's own key handling never runs: Escape and Return close nothing.
    if (m_pSink != nullptr)
        m_pSink->OnDlgKeyDown(CSFQTSkinFrame::ModifierCode(event->modifiers()), DialogKeyCode(event->key()));
}

void CSFQTDialog::focusInEvent(QFocusEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgNcActivate(1);
    QDialog::focusInEvent(event);
}

void CSFQTDialog::focusOutEvent(QFocusEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgNcActivate(0);
    QDialog::focusOutEvent(event);
}

void CSFQTDialog::enterEvent(QEnterEvent* event) {
    if (m_pSink != nullptr) m_pSink->OnDlgMouseHover();
    QDialog::enterEvent(event);
}

void CSFQTDialog::leaveEvent(QEvent* event) {
    m_frame.Leave();
    if (m_pSink != nullptr) m_pSink->OnDlgMouseLeave();
    QDialog::leaveEvent(event);
}

void CSFQTDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!m_frame.Paint(painter)) {
        painter.end();
        QDialog::paintEvent(event);
    }
}

void CSFQTDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_frame.Resize(event->size(), event->oldSize())) return;
    if (m_caption != nullptr) LayoutCaption(m_caption->text());
    if (m_pSink != nullptr) {
        int w = event->size().width();
        int h = event->size().height();
        m_pSink->OnDlgSize(0, w, h);
    }
}

void CSFQTDialog::closeEvent(QCloseEvent* event) {
    // The toolkit dialog's own close handling (which would reject) does not run.
    if (m_pSink != nullptr && m_pSink->Dlg_Close() == 1)
        event->ignore();
    else
        event->accept();
}

void CSFQTDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CSFQTDialog::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) return;
    const std::wstring path = urls.first().toLocalFile().toStdWString();
    if (!path.empty() && m_pSink != nullptr) m_pSink->OnDlgFileDrop(path.c_str());
    QDialog::dropEvent(event);
}

void CSFQTDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_pSink != nullptr) m_pSink->OnDlgShowWindow(1, 0);
}
