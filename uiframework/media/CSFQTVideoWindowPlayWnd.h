// The video area of one pane: keeps the picture at an aspect ratio inside its pane and
// does the digital zoom, by growing and moving its own geometry inside the pane (which
// clips it) for video the host renders into it, or by showing a movable part of the image
// for frames handed to RenderFrame as 32-bit RGB pixels.
#pragma once

#include <cstdint>

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "interfaces/SFMediaInterfaces.h"

class CSFQTVideoWindow;

class CSFQTVideoWindowPlayWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int32_t kMinSelection = 10;

    CSFQTVideoWindowPlayWnd(const QRect& given, int32_t aspectWidth, int32_t aspectHeight);

    int32_t Create(const wchar_t* title, QWidget* parent, int32_t unused);
    void MoveWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void SetProportion(int32_t width, int32_t height);
    void SetBkColor(const QColor& colour) { m_fill = colour; }
    void SetVideoState(int32_t state);
    void WheelZoom(bool zoomIn, int32_t screenX, int32_t screenY, int32_t step);
    void ZoomToRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void ResetZoom();
    // data holds width x height pixels of 4 bytes (32-bit RGB), rows of 4 x width bytes.
    // Refused (0) for null data or a size that is not positive or too large to address.
    int32_t RenderFrame(const unsigned char* data, RENDER_DATA_TYPE type, int32_t width, int32_t height);
    void SetUpdates(bool enabled);
    void TakeFocus() { setFocus(Qt::OtherFocusReason); }

    const QRect& GivenRect() const { return m_given; }
    const QRect& FittedRect() const { return m_fitted; }
    const QRect& SourceRect() const { return m_source; }
    int32_t AspectWidth() const { return m_aspectWidth; }
    int32_t AspectHeight() const { return m_aspectHeight; }
    int32_t VideoState() const { return m_videoState; }
    bool IsZoomed() const { return m_zoomed != 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent*) override {}

private:
    QRect FitFirst(const QRect& given) const;
    QRect FitSecond(const QRect& given) const;
    void KeepFittedCovered(QRect& geometry, bool trace) const;
    void MoveSourceInside(QRect& source) const;
    CSFQTVideoWindow* Window() const;
    QSize MaxZoom() const;
    // The aspect parts, or the given rectangle's shape when there are none.
    void AspectOr(int32_t& pw, int32_t& ph, int32_t fallbackW, int32_t fallbackH) const;

    QRect m_given;
    int32_t m_aspectWidth;
    int32_t m_aspectHeight;
    QColor m_fill{92, 101, 118};
    int32_t m_videoState = 0;
    int32_t m_zoomed = 0;
    int32_t m_leftHeld = 0;
    QRect m_fitted;
    QPoint m_panAnchor;
    int32_t m_imageMode = 0;
    int32_t m_imageWidth;
    int32_t m_imageHeight;
    int32_t m_framePresent = 0;
    QRect m_source;
    QPixmap m_frame;
    bool m_updatesEnabled = true;
};
