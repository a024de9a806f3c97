// Graphics items of the vertical scene: a draggable slider handle, a picture bar that can
// be stretched to a height and dragged along one axis, and an antialiased line. The items
// stay at (0, 0) and move by their picture offset, so their coordinates are the scene's.
#pragma once

#include <cstdint>
#include <string>

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QPixmap>

// Receives the drags of the slider and bar items.
class ISFSliderEvent {
public:
    virtual void OnSliderMoved(int /*id*/, double /*position*/) {}

protected:
    ~ISFSliderEvent() = default;
};

class CSFQTVSliderItem : public QGraphicsPixmapItem {
public:
    enum PictureKind { Focus = 0, Pressed = 1, Normal = 4 };

    CSFQTVSliderItem(int32_t id, bool vertical);
    void SetSink(ISFSliderEvent* sink) { m_sink = sink; }
    void SetRange(double minimum, double maximum);
    void LoadPicture(int kind, const std::wstring& name);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void RepaintScene();

    QPixmap m_focus;
    QPixmap m_pressed;
    QPixmap m_unused[2];
    QPixmap m_normal;
    int32_t m_id;
    bool m_vertical;
    double m_minimum = 0;
    double m_maximum = 0;
    ISFSliderEvent* m_sink = nullptr;
};

class CSFQTPixmapItem : public QGraphicsPixmapItem {
public:
    CSFQTPixmapItem(int32_t id, bool vertical);
    void SetSink(ISFSliderEvent* sink) { m_sink = sink; }
    void SetRange(double minimum, double maximum);
    void LoadPicture(const std::wstring& name);
    void Place(double x, double y);
    void StretchToHeight(double height);
    void CentreOn(double x);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void RepaintScene();

    QPixmap m_picture;
    int32_t m_id;
    bool m_vertical;
    double m_minimum = 0;
    double m_maximum = 0;
    bool m_hasRange = false;  // a bar without a range and a sink stays where it is
    ISFSliderEvent* m_sink = nullptr;
    double m_baseY = 0;
};

class CSFQTGraphicsLineItem : public QGraphicsLineItem {
public:
    CSFQTGraphicsLineItem() = default;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
