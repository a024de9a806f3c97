/*
 * Implements the slider handle, the stretchable picture bar and the antialiased line. Both pixmap
 * items load their pictures through SFLoadSkinPixmap, move by changing their picture offset along
 * one axis, and report each drag to their ISFSliderEvent sink with their id and the dragged
 * coordinate. After a picture or offset change they repaint the whole scene, not just themselves.
 */
#include "media/SFSceneItems.h"

#include <algorithm>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "media/SFSceneWidget.h"

CSFQTVSliderItem::CSFQTVSliderItem(int32_t id, bool vertical) : m_id(id), m_vertical(vertical) {
    // Being focusable is what lets focusInEvent and focusOutEvent swap the focus and normal
    // pictures.
    setFlags(QGraphicsItem::ItemIsFocusable);
    setAcceptHoverEvents(true);
}

void CSFQTVSliderItem::SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void CSFQTVSliderItem::RepaintScene() {
    if (scene() != nullptr) scene()->update();
}

void CSFQTVSliderItem::LoadPicture(int kind, const std::wstring& name) {
    if (kind == Focus) m_focus = SFLoadSkinPixmap(name);
    if (kind == Pressed) m_pressed = SFLoadSkinPixmap(name);
    if (kind == Normal) m_normal = SFLoadSkinPixmap(name);
    // Whatever kind was loaded, the normal picture is shown, so it is empty until a Normal picture
    // has been loaded; a kind other than 0, 1 or 4 loads nothing.
    setPixmap(m_normal);
    prepareGeometryChange();
    RepaintScene();
}

void CSFQTVSliderItem::focusInEvent(QFocusEvent*) {
    setPixmap(m_focus);
    RepaintScene();
}

void CSFQTVSliderItem::focusOutEvent(QFocusEvent*) {
    setPixmap(m_normal);
    RepaintScene();
}

void CSFQTVSliderItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    setPixmap(m_pressed);
    // Accepting the press makes the item the mouse grabber, so the move and release events come to
    // it.
    event->accept();
}

void CSFQTVSliderItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    const QPointF p = event->pos();
    // The coordinate is held inside the range, and a maximum below the minimum collapses to the
    // minimum. Example: range 10 to 200 and a drag to 250 gives 200; with a 21-pixel focus picture
    // the handle's offset becomes 200 - 10 = 190.
    const double v = std::clamp(m_vertical ? p.y() : p.x(), m_minimum, std::max(m_minimum, m_maximum));
    if (m_vertical)
        setOffset(offset().x(), v - m_focus.height() / 2);
    else
        setOffset(v - m_focus.width() / 2, offset().y());
    // The sink hears every move, including one clamped to the same value as before.
    if (m_sink != nullptr) m_sink->OnSliderMoved(m_id, v);
    QGraphicsPixmapItem::mouseMoveEvent(event);
}

void CSFQTVSliderItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    // The normal picture comes back on release, even while the item still has focus.
    setPixmap(m_normal);
    QGraphicsPixmapItem::mouseReleaseEvent(event);
}

CSFQTPixmapItem::CSFQTPixmapItem(int32_t id, bool vertical) : m_id(id), m_vertical(vertical) {
    setAcceptHoverEvents(true);
    setTransformationMode(Qt::SmoothTransformation);
}

void CSFQTPixmapItem::SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_hasRange = true;
}

void CSFQTPixmapItem::RepaintScene() {
    if (scene() != nullptr) scene()->update();
}

void CSFQTPixmapItem::LoadPicture(const std::wstring& name) {
    m_picture = SFLoadSkinPixmap(name);
    setPixmap(m_picture);
    prepareGeometryChange();
    RepaintScene();
}

void CSFQTPixmapItem::Place(double x, double y) {
    setOffset(x, y);
    // The y given here is the anchor that StretchToHeight measures from.
    m_baseY = y;
}

void CSFQTPixmapItem::StretchToHeight(double height) {
    // Moves the top so the bottom edge stays where the unscaled picture's bottom was. Example:
    // placed at y 100 with a 50-pixel picture, a height of 30 gives offset y 120, so the bottom
    // stays at 150.
    setOffset(offset().x(), m_picture.height() + m_baseY - height);
    // A missing picture or a height under one pixel shows an empty pixmap, but the offset has
    // already moved.
    if (!m_picture.isNull() && static_cast<int>(height) > 0)
        setPixmap(m_picture.scaled(m_picture.width(), static_cast<int>(height), Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation));
    else
        setPixmap(QPixmap());
    RepaintScene();
}

void CSFQTPixmapItem::CentreOn(double x) { setOffset(x - m_picture.width() / 2, offset().y()); }

void CSFQTPixmapItem::focusInEvent(QFocusEvent*) { RepaintScene(); }
void CSFQTPixmapItem::focusOutEvent(QFocusEvent*) { RepaintScene(); }

void CSFQTPixmapItem::mousePressEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

void CSFQTPixmapItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    const QPointF p = event->pos();
    const double v = m_vertical ? p.y() : p.x();
    // Unlike the slider, a position outside the range is ignored rather than clamped. Example:
    // with range 0 to 100, a drag to 120 leaves the bar where it was and tells the sink nothing.
    if (!m_hasRange || m_sink == nullptr || v < m_minimum || v > m_maximum) return;
    if (m_vertical)
        setOffset(offset().x(), v - m_picture.height() / 2);
    else
        setOffset(v - m_picture.width() / 2, offset().y());
    m_sink->OnSliderMoved(m_id, v);
    QGraphicsPixmapItem::mouseMoveEvent(event);
}

void CSFQTGraphicsLineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    painter->setRenderHint(QPainter::Antialiasing);
    QGraphicsLineItem::paint(painter, option, widget);
}
