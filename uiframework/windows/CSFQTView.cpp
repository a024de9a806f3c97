/*
 * Implements a frameless child view that paints either a skin image or a fill colour, with an
 * optional one-pixel frame, and can clip itself to rounded corners. It reports creation, size
 * changes, left clicks and destruction to its ISFViewEvent sink. Rectangles exchanged with callers
 * use inclusive right and bottom edges, so widths are right − left + 1 and the client rectangle
 * ends at width − 1.
 */
#include "windows/CSFQTView.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "interfaces/SFCustomEvent.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
}

CSFQTView::CSFQTView(ISFViewEvent* sink) : QWidget(nullptr), CSFView(sink) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The sink is tied to this widget from construction, and the destructor unties it only after
    // OnDestroy.
    if (m_pSink != nullptr) m_pSink->SetUIWnd(static_cast<QWidget*>(this));
}

CSFQTView::~CSFQTView() {
    if (m_pSink != nullptr) {
        m_pSink->OnDestroy();
        m_pSink->SetUIWnd(nullptr);
    }
}

int CSFQTView::Create(const wchar_t*, const wchar_t* windowName, DWORD style, const tagRECT& rect, void* parent,
                      UINT id) {
    // Unlike the skinned window, a null parent is applied too, which makes the view top-level.
    setParent(static_cast<QWidget*>(parent));
    setWindowTitle(SFQTWideToQString(windowName));
    // Inclusive rectangle: left 0 and right 99 give width 100.
    setGeometry(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
    m_id = static_cast<int32_t>(id);
    // Visibility comes only from the style bit above; other style bits are ignored.
    setVisible((style & kWsVisible) != 0);
    if (m_pSink != nullptr) m_pSink->OnCreate();
    return 1;
}

void CSFQTView::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTView::SetBackground(const wchar_t* image) {
    // The image path is the skin directory followed by the name. A file that cannot be loaded
    // leaves a null pixmap, so painting falls back to the colour.
    m_bgImage = QPixmap(SFQTGetSkinPath() + SFQTWideToQString(image));
}

void CSFQTView::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    MoveWindow(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTView::MoveWindow(int x, int y, int w, int h) {
    // A visible view is hidden while its geometry changes and shown again afterwards; a hidden
    // view stays hidden.
    const bool shown = isVisible();
    if (shown) hide();
    setGeometry(x, y, w, h);
    if (shown) show();
}

void CSFQTView::GetViewClientRect(tagRECT* out) {
    if (out != nullptr) *out = tagRECT{0, 0, width() - 1, height() - 1};
}

void CSFQTView::GetViewWindowRect(tagRECT* out) {
    if (out == nullptr) return;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = mapToGlobal(QPoint(width() - 1, height() - 1));
    *out = tagRECT{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

void CSFQTView::Screen2Client(tagPOINT* point) {
    if (point == nullptr) return;
    const QPoint p = mapFromGlobal(QPoint(point->x, point->y));
    *point = tagPOINT{p.x(), p.y()};
}

void CSFQTView::Screen2Client(tagRECT* rect) {
    if (rect == nullptr) return;
    const QPoint a = mapFromGlobal(QPoint(rect->left, rect->top));
    const QPoint b = mapFromGlobal(QPoint(rect->right, rect->bottom));
    *rect = tagRECT{a.x(), a.y(), b.x(), b.y()};
}

void CSFQTView::SetBGClr(UINT colour) {
    // The low byte is red, the next green and the next blue, and the top byte is inverted into
    // alpha: 0x000000FF gives opaque red, and a top byte of 0xFF gives full transparency.
    m_bgColour = QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                        static_cast<int>((colour >> 16) & 0xFFu), 255 - static_cast<int>((colour >> 24) & 0xFFu));
    repaint();
}

void CSFQTView::SetFrameClr(UINT colour, int show) {
    // The top byte is dropped, so the frame colour carries no alpha from the caller.
    m_frameColour = SFQTColorFromRGB(colour & 0xFFFFFFu);
    m_frame = show;
    repaint();
}

void CSFQTView::Adopt(QVector<QWidget*>& kind, QWidget* widget) {
    if (widget == nullptr) return;
    widget->setParent(this);
    int x = 10;
    // Widgets of one kind form a row at height m_childOffset. The first goes at x 10, and each
    // later one goes 10 pixels past the previous right edge: a right edge of 59 puts the next at
    // 69.
    if (!kind.isEmpty()) x = kind.last()->geometry().right() + 10;
    kind.append(widget);
    widget->move(x, m_childOffset);
}

void CSFQTView::paintEvent(QPaintEvent* event) {
    {
        // The painter is scoped so that it ends before the base paint runs.
        QPainter painter(this);
        if (m_bgImage.isNull())
            painter.fillRect(rect(), m_bgColour);
        else
            painter.drawPixmap(rect(), m_bgImage);
        if (m_frame != 0) {
            painter.setPen(m_frameColour);
            painter.setBrush(Qt::NoBrush);
            // Shrinking the rectangle by one keeps the outline's right and bottom lines inside the
            // widget.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    QWidget::paintEvent(event);
}

void CSFQTView::resizeEvent(QResizeEvent* event) {
    // The sink hears the new size before the mask is rebuilt. A radius of 0 leaves any earlier
    // mask in place.
    if (m_pSink != nullptr) m_pSink->OnSize(0, width(), height());
    if (m_cornerRadius > 0) ApplyRoundMask();
    QWidget::resizeEvent(event);
}

void CSFQTView::ApplyRoundMask() {
    const int w = width();
    const int h = height();
    // The radius is capped at 2^20 so that doubling it stays within int.
    const int r = static_cast<int>(std::min<UINT>(m_cornerRadius, 1u << 20));
    QBitmap bitmap(size());
    // Cleared bits are outside the mask, and the filled path marks the visible area with four
    // quarter-arcs joined by straight edges.
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(r, 0);
    path.arcTo(0, 0, 2 * r, 2 * r, 90, 90);
    path.lineTo(0, h - r);
    path.arcTo(0, h - 2 * r, 2 * r, 2 * r, 180, 90);
    path.lineTo(w - r, h);
    path.arcTo(w - 2 * r, h - 2 * r, 2 * r, 2 * r, 270, 90);
    path.lineTo(w, r);
    path.arcTo(w - 2 * r, 0, 2 * r, 2 * r, 0, 90);
    path.lineTo(r, 0);
    painter.setPen(Qt::color1);
    painter.setBrush(Qt::color1);
    painter.drawPath(path);
    painter.end();
    setMask(bitmap);
}

void CSFQTView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pSink != nullptr) {
        // A press reaches the sink in parent coordinates, while a double-click below is reported
        // in the view's own coordinates.
        const QPoint p = mapToParent(event->position().toPoint());
        m_pSink->OnLButtonDown(0, tagPOINT{p.x(), p.y()});
    }
    QWidget::mousePressEvent(event);
}

void CSFQTView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pSink != nullptr) {
        // Double-clicks do not reach the base handler.
        const QPoint p = event->position().toPoint();
        m_pSink->OnLButtonDblClk(0, tagPOINT{p.x(), p.y()});
    }
}

void CSFQTView::customEvent(QEvent* event) {
    // Only the framework's own event carries a message; any other custom event is not ours to read.
    if (event->type() != SFCustomEventType()) return;
    SFDispatchCustomEvent(m_pSink, *static_cast<CSFCustomEvent*>(event));
}
