/*
 * Implements the picture on a label whose drawing is replaced. paintEvent stretches the loaded
 * skin image over the whole control, if one loaded, and then draws the label text centred on top.
 * SetImage and SetWindowTextW repaint at once.
 */
#include "controls/CSFQTPictureCtrl.h"

#include <QPainter>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
}  // namespace

CSFQTPictureCtrl::CSFQTPictureCtrl(ISFPictureCtrlEvent* sink) : QLabel(nullptr), CSFPictureCtrl(sink) {}

int CSFQTPictureCtrl::Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) {
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setText(SFQTWideToQString(text));
    setAlignment(Qt::Alignment(kCentred));
    setParent(static_cast<QWidget*>(parent));
    m_id = static_cast<int32_t>(id);
    // Visibility comes only from the visible bit of the style, so a control created without it
    // stays hidden until ShowWindow.
    setVisible((style & kWsVisible) != 0);
    return 1;
}

void CSFQTPictureCtrl::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTPictureCtrl::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom count as inside here, so 0..9 gives a width of 10. Create takes right minus
    // left instead.
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTPictureCtrl::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

void CSFQTPictureCtrl::SetImage(const wchar_t* image) {
    // The name is relative to the skin root. If loading fails, the pixmap is null and only the
    // text is painted.
    m_image = QPixmap(SFQTGetSkinPath() + SFQTWideToQString(image));
    repaint();
}

void CSFQTPictureCtrl::SetWindowTextW(const wchar_t* text) {
    setText(SFQTWideToQString(text));
    repaint();
}

void CSFQTPictureCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_image.isNull()) painter.drawPixmap(rect(), m_image);
    painter.drawText(rect(), kCentred, text());
}
