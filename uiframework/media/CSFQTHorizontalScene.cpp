/*
 * Paints a cone from x = 40 to w - 40 with a middle line at its midpoint, labelled with the widths
 * that ChangeAngle and ChangeDis compute, plus a marker that can be dragged between the middle and
 * far lines. Each paint records the middle and far x positions and the half span. The mouse
 * handlers use these as drag limits and MoveWindow uses them to place the marker. The marker's
 * width and distance are interpolated during each paint. A press on the marker handle starts a
 * drag, moves inside the limits reposition the marker, and release ends the drag.
 */
#include "media/CSFQTHorizontalScene.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "media/SFSceneWidget.h"

namespace {
constexpr double kPi = 3.1415926535;

QString OneDecimal(double value) { return QString::asprintf("%0.1f", value); }
// Truncates toward zero, so 12.9 draws at 12.
int Px(double value) { return static_cast<int>(value); }
}  // namespace

CSFQTHorizontalScene::CSFQTHorizontalScene(QWidget* parent) : QWidget(parent) {}

int CSFQTHorizontalScene::Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT) {
    SFPlaceSceneWidget(this, text, style, rect, parent);
    return 1;
}

int CSFQTHorizontalScene::SetSkin(ImageHorizontalStyle* style) {
    if (style == nullptr) return 0;
    m_apex = SFLoadSkinPixmap(style->apex);
    m_marker = SFLoadSkinPixmap(style->marker);
    m_markerPressed = SFLoadSkinPixmap(style->markerPressed);
    return 1;
}

void CSFQTHorizontalScene::MoveWindow(tagRECT* rect) {
    // Right and bottom are inclusive here, hence the + 1.
    if (rect != nullptr) MoveWindow(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTHorizontalScene::MoveWindow(int x, int y, int w, int h) {
    // With equal widths the marker's width says nothing about its place: it stays put.
    if (m_markerWidth != 0 && m_farWidth != m_nearWidth) {
        m_halfSpan = (w - 80) * 0.5;
        // Inverts the paint-time interpolation so the marker keeps its width across a resize. With
        // w 480, near 10, far 15 and marker width 12.5, the half span is 200 and x = 100 + 200 +
        // 40 = 340. The marker width is 0 until the first paint, so before that the marker keeps
        // its x.
        m_markerX = m_halfSpan * (m_markerWidth - m_nearWidth) / (m_farWidth - m_nearWidth) + m_halfSpan + 40;
    }
    setGeometry(x, y, w, h);
}

void CSFQTHorizontalScene::ChangeAngle(double angle) {
    m_angle = angle;
    ChangeDis(m_nearDistance, m_farDistance);
}

void CSFQTHorizontalScene::ChangeDis(double nearDistance, double farDistance) {
    // Width = 2 d tan(angle / 2): angle 90 and distance 15 give 30. Passing -1 leaves that
    // distance and its width unchanged.
    const double half = std::tan(m_angle * 0.5 * kPi / 180);
    if (nearDistance != -1.0) {
        m_nearDistance = nearDistance;
        m_nearWidth = 2 * nearDistance * half;
    }
    if (farDistance != -1.0) {
        m_farDistance = farDistance;
        m_farWidth = 2 * farDistance * half;
    }
    update();
}

void CSFQTHorizontalScene::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(0x69, 0x71, 0x7F));
    painter.setRenderHint(QPainter::Antialiasing);
    const double C = h / 2;
    const double A = w - 80;
    // The cone is drawn at a fixed 12.5 degree half angle whatever m_angle is. D is the half
    // height at the far line and D2 the half height at the middle line.
    const double T = std::tan(12.5 * kPi / 180);
    const double D = T * A;
    const double E = w - 40;
    const double M = 40 + A / 2;
    const double D2 = T * A / 2;
    if (!m_apex.isNull()) painter.drawPixmap(5, Px(C - 12), m_apex);
    painter.setPen(Qt::black);
    painter.drawLine(40, Px(C), Px(E), Px(C + D));
    painter.drawLine(Px(E), Px(C + D), Px(E), Px(C - D));
    painter.drawLine(Px(E), Px(C - D), 40, Px(C));
    // mouseMoveEvent and MoveWindow read these, so they hold only after a paint.
    m_rightLimit = E;
    m_halfSpan = A / 2;
    painter.drawLine(Px(M), Px(C + D2), Px(M), Px(C - D2));
    m_leftLimit = M;
    QPainterPath nearPart;
    nearPart.addPolygon(QPolygonF({QPointF(40, C), QPointF(M, C + D2), QPointF(M, C - D2)}));
    painter.fillPath(nearPart, QColor(0x7F, 0x85, 0x8F));
    QPainterPath farPart;
    farPart.addPolygon(QPolygonF({QPointF(M, C - D2), QPointF(M, C + D2), QPointF(E, C + D), QPointF(E, C - D)}));
    painter.fillPath(farPart, QColor(0x4B, 0x4F, 0x57));
    painter.drawText(QPoint(80, Px(C)), OneDecimal(m_angle));
    painter.drawText(QPoint(Px(M - 25), Px(C)), OneDecimal(m_nearWidth));
    painter.drawText(QPoint(Px(E + 10), Px(C)), OneDecimal(m_farWidth));

    const QColor markerPen = m_dragging ? QColor(Qt::red) : QColor(Qt::white);
    painter.setPen(markerPen);
    const QPixmap& marker = m_dragging ? m_markerPressed : m_marker;
    // The handle is drawn from markerX - 22.5, the same half width the press test uses, with its
    // top 25 px above the bottom.
    if (!marker.isNull()) painter.drawPixmap(Px(m_markerX - 22.5), h - 25, marker);
    painter.drawLine(Px(m_markerX), 20, Px(m_markerX), h - 20);
    // A widget too narrow for a cone has no span to interpolate over.
    const double along = m_halfSpan != 0 ? (m_markerX - M) / m_halfSpan : 0.0;
    m_markerWidth = m_nearWidth + along * (m_farWidth - m_nearWidth);
    painter.drawText(QPoint(Px(m_markerX + 10), h / 2), OneDecimal(m_markerWidth));
    painter.setPen(Qt::white);
    painter.drawLine(40, Px(C), 40, h - 20);
    painter.drawLine(40, h - 20, Px(m_markerX), h - 20);
    m_markerDistance = m_nearDistance + along * (m_farDistance - m_nearDistance);
    painter.drawText(QPoint(Px((m_markerX - 40) * 0.5), h - 25), OneDecimal(m_markerDistance));
}

void CSFQTHorizontalScene::mousePressEvent(QMouseEvent* event) {
    m_dragging = false;
    if (event->button() == Qt::RightButton) return;
    const QPointF p = event->position();
    // Dragging starts within 22.5 px horizontally, after truncation, and 9 px vertically of the
    // handle's top line. A press anywhere else clears the drag.
    if (static_cast<int>(std::fabs(p.x() - m_markerX)) <= 22.5 && std::fabs(p.y() - (height() - 25)) <= 9) {
        m_dragging = true;
        update();
    }
}

void CSFQTHorizontalScene::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    const double x = event->position().x();
    // Positions outside the middle-to-far range are ignored, not clamped, so the marker stays at
    // its last valid x.
    if (m_leftLimit <= x && x <= m_rightLimit) {
        m_markerX = x;
        update();
    }
}

void CSFQTHorizontalScene::mouseReleaseEvent(QMouseEvent*) {
    // The repaint swaps back to the normal pixmap and the white pen.
    m_dragging = false;
    update();
}
