/*
 * Keeps six pixmap pieces cut from one skin image, which QSliderExStyle reads through GetPiece and
 * HandleCentreX to draw the control, and overrides QSlider's mouse handling while filtering its
 * wheel and keys. Pointer positions become values through ValueAt, which allows for the handle
 * width so the handle's centre follows the pointer. MoveTo sets the value and, in the on-change
 * mode, reports it; in the on-release mode the value is reported only on mouse release and the
 * wheel is passed on. SetSkin should come before Create, which scales the groove pieces to the
 * control's width.
 */
#include "controls/CSFQTSliderCtrl.h"

#include <cmath>

#include <QCursor>
#include <QMouseEvent>
#include <QToolTip>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"
#include "support/SFQTWidgetStyle.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;

// A skin rectangle x,y,w,h cut as the inclusive rectangle (x, y)-(x + w, y + h), so a
// piece is w + 1 by h + 1 pixels and an empty text the pixel at (0, 0): skins are drawn
// for that rule.
std::unique_ptr<QPixmap> CutPiece(const QPixmap& image, const std::wstring& rectText) {
    const tagRECT r = SFQTParseRectExclusive(rectText.c_str());
    QPixmap piece = image.copy(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
    // A rectangle outside the image, or an image that failed to load, leaves the piece null, so
    // GetPiece returns null for it.
    if (piece.isNull()) return nullptr;
    return std::make_unique<QPixmap>(std::move(piece));
}
}  // namespace

CSFQTSliderCtrl::CSFQTSliderCtrl(ISFSliderCtrlEvent* sink)
    : QSlider(Qt::Horizontal, nullptr), CSFSliderCtrl(sink), m_style(new QSliderExStyle) {
    // QWidget::setStyle does not take ownership, so m_style is kept and handed to
    // SFQTRetireWidgetStyle in the destructor.
    setStyle(m_style);
    setRange(0, 100);
}

// The pieces go first; the style outlives the widget.
CSFQTSliderCtrl::~CSFQTSliderCtrl() {
    for (auto& piece : m_pieces) piece.reset();
    SFQTRetireWidgetStyle(m_style);
}

int CSFQTSliderCtrl::Create(DWORD style, const tagRECT& rect, void* parent, UINT id, SLIDER_RESPONSE_MODE mode) {
    setParent(static_cast<QWidget*>(parent));
    m_id = static_cast<int32_t>(id);
    const int width = rect.right - rect.left;
    setGeometry(rect.left, rect.top, width, rect.bottom - rect.top);
    // The groove is drawn unscaled from the left edge, so its pieces must span the control.
    for (int p : {GrooveLeft, GrooveRight}) {
        auto& piece = m_pieces[static_cast<size_t>(p)];
        // Only pieces already cut are scaled, and scaledToWidth keeps the aspect ratio, so the
        // piece's height changes too.
        if (piece && width > 0)
            piece = std::make_unique<QPixmap>(piece->scaledToWidth(width, Qt::FastTransformation));
    }
    m_responseMode = mode;
    setVisible((style & kWsVisible) != 0);
    return 1;
}

int CSFQTSliderCtrl::SetSkin(ImageSliderStyle* style) {
    if (style == nullptr) return 0;
    const QPixmap image(SFQTGetSkinPath() + SFQTWideToQString(style->image.c_str()));
    for (int p = 0; p < PieceCount; ++p)
        m_pieces[static_cast<size_t>(p)] = CutPiece(image, style->pieceRects[p]);
    update();
    return 1;
}

void CSFQTSliderCtrl::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTSliderCtrl::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom are taken as inclusive here, unlike in Create.
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTSliderCtrl::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

void CSFQTSliderCtrl::GetRange(int& minimum, int& maximum) const {
    minimum = this->minimum();
    maximum = this->maximum();
}

void CSFQTSliderCtrl::SetRange(int minimum, int maximum, int) { setRange(minimum, maximum); }

void CSFQTSliderCtrl::SetTooltipEnable(int enable, int mode) {
    m_tooltip = enable != 0;
    m_tooltipMode = mode;
}

int CSFQTSliderCtrl::HandleWidth() const {
    const QPixmap* handle = GetPiece(HandleNormal);
    return handle != nullptr ? handle->width() : 0;
}

int CSFQTSliderCtrl::HandleCentreX() const {
    const int w = HandleWidth();
    const int lo = minimum();
    const int hi = maximum();
    if (hi <= lo) return width() - w;
    // The handle's left edge moves over width minus handle width pixels, and the 64-bit product
    // keeps large ranges from overflowing. Example: width 200, handle 20, range 0..100 and value
    // 50 give 50 * 180 / 100 + 10 = 100.
    const double product = static_cast<double>(static_cast<int64_t>(value() - lo) * (width() - w));
    return static_cast<int>(product / (hi - lo) + w / 2);
}

int CSFQTSliderCtrl::ValueAt(int x) const {
    const int w = HandleWidth();
    const int lo = minimum();
    const int hi = maximum();
    const int track = width() - w;
    // A control no wider than its handle has no usable track: it stays at the minimum.
    if (track <= 0) return lo;
    const int half = w / 2;
    // The pointer is clamped so the handle's centre stays inside the control. Example: width 200,
    // handle 20, range 0..100: x 105 maps to 95 * 100 / 180 = 52.8, rounded to 53; x 5 clamps to
    // 10 and gives 0.
    x = std::max(half, std::min(x, width() - half));
    const double v = hi > lo ? static_cast<double>(x - half) * (static_cast<double>(hi) - lo) / track + lo
                             : static_cast<double>(hi);
    // Rounds half up and never returns more than the maximum; an empty or reversed range returns
    // the maximum.
    return static_cast<int>(std::min<double>(hi, std::floor(v + 0.5)));
}

void CSFQTSliderCtrl::Report() {
    if (m_pSink != nullptr) m_pSink->SF_OnSliderPos(m_id, value());
}

void CSFQTSliderCtrl::MoveTo(int x) {
    const int v = ValueAt(x);
    if (v == value()) return;
    setValue(v);
    if (m_responseMode == SF_SLIDER_RESPONSE_ON_CHANGE) Report();
}

void CSFQTSliderCtrl::enterEvent(QEnterEvent* event) {
    const QPixmap hand(SFQTGetSkinPath() + QStringLiteral("hand_pointing.png"));
    // The cursor image is loaded on every entry, with its hotspot at 13, 7; if the image is
    // missing, the current cursor stays.
    if (!hand.isNull()) setCursor(QCursor(hand, 13, 7));
    QSlider::enterEvent(event);
}

void CSFQTSliderCtrl::mousePressEvent(QMouseEvent* event) {
    // QSlider's own press handling is not called, so a click jumps straight to the pointed value
    // instead of paging.
    if (event->button() != Qt::LeftButton) return;
    MoveTo(event->position().toPoint().x());
    m_dragging = 1;
}

void CSFQTSliderCtrl::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && m_dragging == 1) {
        MoveTo(event->position().toPoint().x());
        if (m_tooltip) {
            QString tip;
            if (m_tooltipMode == 0) {
                const int64_t span = static_cast<int64_t>(maximum()) - minimum();
                // An empty range sits at its one value: show it as all the way.
                const int64_t permille = span > 0 ? static_cast<int64_t>(value()) * 1000 / span : 1000;
                tip = QStringLiteral("%1%").arg(permille / 10);
            } else {
                tip = QStringLiteral("%1").arg(value());
            }
            QToolTip::showText(event->globalPosition().toPoint(), tip, this);
        }
    }
    // Every move is accepted, so QSlider's own drag handling never runs.
    event->accept();
}

void CSFQTSliderCtrl::mouseReleaseEvent(QMouseEvent*) {
    // Reported on any button's release, even when the value did not change.
    if (m_responseMode == SF_SLIDER_RESPONSE_ON_RELEASE) Report();
    m_dragging = 0;
}

void CSFQTSliderCtrl::wheelEvent(QWheelEvent* event) {
    if (m_responseMode != SF_SLIDER_RESPONSE_ON_CHANGE) {
        // An ignored event goes on to the parent, so the wheel scrolls whatever contains the
        // slider.
        event->ignore();
        return;
    }
    QSlider::wheelEvent(event);
    // Reported after every handled wheel event, whether or not the value changed.
    Report();
}

void CSFQTSliderCtrl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Arrow keys pass to the parent; other keys, such as Home or Page Up, go to QSlider.
            event->ignore();
            return;
        default:
            QSlider::keyPressEvent(event);
    }
}
