// The horizontal scene: a view cone seen from above with a middle and a far line, each
// carrying the width seen at its distance (2 d tan(angle / 2)), and a marker dragged
// between them that shows the interpolated width and distance.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "interfaces/SFMediaInterfaces.h"
#include "media/SFMediaSkinRecords.h"

class CSFQTHorizontalScene : public QWidget, public CSFHorizontalScene {
    Q_OBJECT

public:
    explicit CSFQTHorizontalScene(QWidget* parent);

    int Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) override;
    void SetCursor() override {}
    int SetSkin(ImageHorizontalStyle* style) override;
    void ShowWindow(int) override {}
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void ChangeAngle(double angle) override;
    void ChangeDis(double nearDistance, double farDistance) override;

    double NearWidth() const { return m_nearWidth; }
    double FarWidth() const { return m_farWidth; }
    double NearDistance() const { return m_nearDistance; }
    double FarDistance() const { return m_farDistance; }
    double MarkerX() const { return m_markerX; }
    double MarkerWidth() const { return m_markerWidth; }
    double MarkerDistance() const { return m_markerDistance; }
    bool Dragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_angle = 36.0;
    double m_nearDistance = 15.0;
    double m_nearWidth = 10.0;
    double m_farDistance = 22.5;
    double m_farWidth = 15.0;
    double m_markerDistance = 0.0;
    double m_markerWidth = 0.0;
    double m_halfSpan = 0.0;
    double m_markerX = 300.0;
    bool m_dragging = false;
    double m_rightLimit = 0.0;
    double m_leftLimit = 0.0;
    QPixmap m_apex;
    QPixmap m_marker;
    QPixmap m_markerPressed;
};
