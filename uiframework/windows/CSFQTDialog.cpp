/*
 * The skinned dialog over QDialog. The constructor forces the frameless dialog flags. DoModalDlg
 * lets the sink build its view and then runs the toolkit's modal loop. accept and reject tell the
 * sink before the dialog closes, and the caption is a label that LayoutCaption places according to
 * the skin's alignment.
 */
#include "windows/CSFQTDialog.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

#include "support/SFQTWideText.h"

CSFQTDialog::CSFQTDialog(ISFDialogEvent* sink, QWidget* parent, Qt::WindowFlags flags)
    : CSFQTSkinnedWindow(sink, CSFQTSkinFrame::Kind::Dialog, parent, flags) {
    setWindowFlags(Qt::WindowFlags(0x2803));  // dialog window, frameless, system menu
    ConnectStateSignals(this);
}

// The keys the dialog names to its sink; every other key arrives as 0.
UINT CSFQTDialog::KeyCode(int key) const {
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

void CSFQTDialog::RequestState(CSFQTSkinFrame::Action action) { EmitStateSignal(this, action); }

// exec returns 0 for reject, and that is reported as 2. Accept keeps its 1, and any other value
// passed to done() is passed through.
int CSFQTDialog::DoModalDlg() {
    setWindowModality(Qt::ApplicationModal);
    // The sink's init runs before the modal loop starts, so widgets it makes, such as the busy
    // animation, are in place when the dialog appears.
    if (m_pSink != nullptr) m_pSink->OnDlgInit(0);
    QWidget::setFocus();
    const int result = exec();
    return result == 0 ? 2 : result;
}

// The dialog is centred on the available area of its own screen; with no screen it stays where it
// is.
void CSFQTDialog::CenterWindow(void**) {
    const QScreen* s = screen();
    if (s == nullptr) return;
    const QPoint centre = m_frame.CenteredPosition(s->availableGeometry());
    move(centre);
    m_frame.RememberCentre(centre);
}

int CSFQTDialog::IsDlgZoomed() { return 1; }

// The DWORD bits are used directly as toolkit window flags. setWindowFlags hides a shown widget,
// so a dialog that was visible is shown again.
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

// Icon ids are ignored.
void CSFQTDialog::SetDlgIcon(UINT) {}

// Unlike the main window, this path is used as given, without the skin root in front; the icon
// also becomes the application's icon.
void CSFQTDialog::SetDlgIcon(const wchar_t* path) {
    const QIcon icon(SFQTWideToQString(path));
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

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

// The sink hears about OK while the dialog is still open, before QDialog ends the modal loop.
void CSFQTDialog::accept() {
    if (m_pSink != nullptr) m_pSink->Dlg_OnOK();
    QDialog::accept();
}

void CSFQTDialog::reject() {
    if (m_pSink != nullptr) m_pSink->Dlg_OnCancel();
    QDialog::reject();
}

// The caption starts 15 pixels from the left edge. An alignment of 1 centres it, for example width
// 300 and tw 101 give x = 99, and 2 puts it against the right edge. The extra pixel in tw and th
// keeps the text from being clipped.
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
    // Later calls only move the label and change its text; the skin's caption colour is read only
    // when the label is first made.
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
