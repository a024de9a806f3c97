/*
 * Shows one pane's video picture and zooms it in two separate ways. The widget fits itself to an
 * aspect ratio inside a given rectangle (m_fitted), and WheelZoom, ZoomToRect and ResetZoom grow
 * or restore its geometry around that fit. Independently, wheel turns and left-drags crop and pan
 * m_source, which is the part of the last frame that paintEvent stretches over the widget, and a
 * right click shows the whole frame again. RenderFrame stores each frame. The zoom limit, logo and
 * drag modes come from the CSFQTVideoWindow two parents up. Create sets the first fit and the
 * parent.
 */
#include "media/CSFQTVideoWindowPlayWnd.h"

#include <climits>
#include <cmath>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "support/SFQTLog.h"
#include "support/SFQTWideText.h"
#include "media/CSFQTVideoWindow.h"

namespace {
// Builds a rectangle from inclusive corners, so Corners(0, 0, 9, 9) is 10 by 10; every rectangle
// in this file follows that rule.
QRect Corners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }
}  // namespace

// m_source and the image size start from the widget's size at construction, before Create gives it
// a geometry. They stand until the first frame or SetVideoState(0) replaces them.
CSFQTVideoWindowPlayWnd::CSFQTVideoWindowPlayWnd(const QRect& given, int32_t aspectWidth, int32_t aspectHeight)
    : m_given(given), m_aspectWidth(aspectWidth), m_aspectHeight(aspectHeight) {
    // Mouse tracking delivers moves even without a button held, which is why mouseMoveEvent checks
    // m_leftHeld.
    setAttribute(Qt::WA_MouseTracking);
    m_source = rect();
    m_imageWidth = width();
    m_imageHeight = height();
}

// The play area is a child of a pane, which is a child of the window. The result is null if either
// parent is missing or if the grandparent is another kind of widget.
CSFQTVideoWindow* CSFQTVideoWindowPlayWnd::Window() const {
    QWidget* pane = parentWidget();
    return pane == nullptr ? nullptr : dynamic_cast<CSFQTVideoWindow*>(pane->parentWidget());
}

QSize CSFQTVideoWindowPlayWnd::MaxZoom() const {
    const CSFQTVideoWindow* window = Window();
    return window == nullptr ? QSize() : window->MaxZoomSize();
}

// Guarantees positive divisors: the pane's aspect if both of its sides are positive, else the
// fallback, else 1:1. With aspect 0:0 and a fallback of 640 by 0, the result is 1:1.
void CSFQTVideoWindowPlayWnd::AspectOr(int32_t& pw, int32_t& ph, int32_t fallbackW, int32_t fallbackH) const {
    pw = m_aspectWidth;
    ph = m_aspectHeight;
    if (pw <= 0 || ph <= 0) {
        pw = fallbackW;
        ph = fallbackH;
    }
    if (pw <= 0 || ph <= 0) pw = ph = 1;
}

// Integer divisions before the multiplications, as the pane was first fitted.
QRect CSFQTVideoWindowPlayWnd::FitFirst(const QRect& given) const {
    // Example, 16:9 in a 640 by 400 rectangle: 640/16*9 = 360 is not below 400, so h = 360 and top
    // = (399 - 360 + 1)/2 = 20, giving rows 20 to 380. An aspect of 0 on either side returns the
    // given rectangle unchanged.
    const int32_t pw = m_aspectWidth;
    const int32_t ph = m_aspectHeight;
    if (pw <= 0 || ph <= 0) return given;
    const int32_t x1 = given.left(), y1 = given.top(), x2 = given.right(), y2 = given.bottom();
    const int32_t W = x2 - x1 + 1;
    const int32_t H = y2 - y1 + 1;
    // Here the height is the limit. With 4:3 in 640 by 400, 640/4*3 = 480 exceeds 400, so w =
    // 400/3*4 = 532 and left = (639 - 532 + 1)/2 = 54.
    if (H < (W / pw) * ph) {
        const int32_t w = (H / ph) * pw;
        const int32_t left = x1 + (x2 - x1 - w + 1) / 2;
        return Corners(left, y1, left + w, y2);
    }
    const int32_t h = ph * (W / pw);
    const int32_t top = y1 + (y2 - y1 - h + 1) / 2;
    return Corners(x1, top, x2, top + h);
}

// Same fit, but it multiplies before dividing, so it can differ from FitFirst by a pixel: 4:3 in
// 640 by 400 gives w = 400*4/3 = 533 and left 53, against 532 and 54.
QRect CSFQTVideoWindowPlayWnd::FitSecond(const QRect& given) const {
    const int32_t pw = m_aspectWidth;
    const int32_t ph = m_aspectHeight;
    if (pw <= 0 || ph <= 0) return given;
    const int32_t x1 = given.left(), y1 = given.top(), x2 = given.right(), y2 = given.bottom();
    const int32_t W = x2 - x1 + 1;
    const int32_t H = y2 - y1 + 1;
    const int32_t h = W * ph / pw;
    if (H < h) {
        const int32_t w = H * pw / ph;
        const int32_t left = x1 + (x2 - x1 - w + 1) / 2;
        return Corners(left, y1, left + w, y2);
    }
    const int32_t top = y1 + (y2 - y1 - h + 1) / 2;
    return Corners(x1, top, x2, top + h);
}

// The first fit uses FitFirst, while MoveWindow and SetProportion refit with FitSecond. The third
// argument is ignored, and the result is always 1.
int32_t CSFQTVideoWindowPlayWnd::Create(const wchar_t* title, QWidget* parent, int32_t) {
    m_fitted = FitFirst(m_given);
    setWindowTitle(SFQTWideToQString(title));
    setParent(parent);
    setGeometry(m_fitted);
    return 1;
}

// A zoomed geometry never uncovers the fitted rectangle.
void CSFQTVideoWindowPlayWnd::KeepFittedCovered(QRect& g, bool trace) const {
    if (m_fitted.left() < g.left()) {
        g.moveLeft(m_fitted.left());
        if (trace) qCDebug(lcSFUi) << "setleft";
    }
    if (g.right() < m_fitted.right()) {
        g.moveRight(m_fitted.right() - 1);
        if (trace) qCDebug(lcSFUi) << "setright";
    }
    if (m_fitted.top() < g.top()) g.moveTop(m_fitted.top());
    if (g.bottom() < m_fitted.bottom()) g.moveBottom(m_fitted.bottom() - 1);
}

void CSFQTVideoWindowPlayWnd::MoveWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const QRect given = Corners(x1, y1, x2, y2);
    m_fitted = FitSecond(given);
    QRect start;
    // A zoom survives a move only if the zoomed geometry is still wider than the new fit;
    // otherwise the zoom is cleared and the pane snaps to the fit.
    if (m_zoomed != 0 && m_fitted.width() < geometry().width()) {
        start = geometry();
    } else {
        m_zoomed = 0;
        start = m_fitted;
    }
    KeepFittedCovered(start, true);
    setGeometry(start);
    // Stored after fitting, so later proportion changes, ZoomToRect placement and aspect fallbacks
    // use the new rectangle.
    m_given = given;
}

void CSFQTVideoWindowPlayWnd::SetProportion(int32_t width, int32_t height) {
    m_aspectWidth = width;
    m_aspectHeight = height;
    // Refits the last given rectangle to the new ratio, dropping any zoomed geometry.
    m_fitted = FitSecond(m_given);
    setGeometry(m_fitted);
}

void CSFQTVideoWindowPlayWnd::SetVideoState(int32_t state) {
    m_videoState = state;
    // A nonzero state selects video drawing; 0 drops the frame and resets the crop, so paintEvent
    // shows the fill colour and logo. Clearing m_framePresent makes the next RenderFrame reset the
    // crop to its whole frame.
    if (state != 0) {
        m_imageMode = RENDER_DATA_VIDEO;
    } else {
        m_source = rect();
        m_frame = QPixmap();
        m_imageMode = 0;
    }
    m_framePresent = 0;
    update();
}

// Zooms by resizing the widget itself around the cursor. rx and ry are the cursor's fraction of
// the widget, so at x 100 of 400 (rx 0.25) a 40-pixel step adds 10 on the left and 30 on the
// right.
void CSFQTVideoWindowPlayWnd::WheelZoom(bool zoomIn, int32_t screenX, int32_t screenY, int32_t step) {
    const QPoint p = mapFromGlobal(QPoint(screenX, screenY));
    const QPoint P = mapToParent(p);
    const QRect g = geometry();
    const double rx = static_cast<double>(p.x()) / g.width();
    const double ry = static_cast<double>(p.y()) / g.height();
    int32_t pw = 0;
    int32_t ph = 0;
    AspectOr(pw, ph, m_given.width(), m_given.height());
    // The smaller of the two steps equals step. With step 20 and 16:9, dy = 20/16*9 = 11 is below
    // 20, so dy = 20 and dx = 20/9*16 = 35.
    int32_t dx = step;
    auto dy = static_cast<int32_t>(static_cast<double>(step) / pw * ph);
    if (dy < step) {
        dy = step;
        dx = static_cast<int32_t>(static_cast<double>(step) / ph * pw);
    }
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    if (zoomIn) {
        m_zoomed = 1;
        X1 = static_cast<int32_t>(g.left() - dx * rx);
        X2 = static_cast<int32_t>(g.right() + dx - dx * rx);
        Y1 = static_cast<int32_t>(g.top() - dy * ry);
        Y2 = static_cast<int32_t>(g.bottom() + dy - dy * ry);
        const QSize limit = MaxZoom();
        // A zoom-in that would pass a positive limit side returns without moving the widget.
        if ((limit.width() > 0 && X2 - X1 > limit.width()) || (limit.height() > 0 && Y2 - Y1 > limit.height())) return;
    } else {
        X1 = static_cast<int32_t>(g.left() + dx * rx);
        X2 = static_cast<int32_t>(g.right() - dx + dx * rx);
        Y1 = static_cast<int32_t>(g.top() + dy * ry);
        Y2 = static_cast<int32_t>(g.bottom() - dy + dy * ry);
        // Zooming out to the fitted size or below it, on either side, snaps back to the fit and
        // clears the zoom.
        if (X2 - X1 <= m_fitted.width() || Y2 - Y1 <= m_fitted.height()) {
            X1 = m_fitted.left();
            Y1 = m_fitted.top();
            X2 = m_fitted.right();
            Y2 = m_fitted.bottom();
            m_zoomed = 0;
        }
    }
    const int32_t w = X2 - X1;
    const int32_t h = Y2 - Y1;
    // offX and offY are the share of the new size that lies left of and above the cursor, so the
    // cursor's relative point in the picture stays near the cursor.
    const auto offX = static_cast<int32_t>(rx * (w + 1) + 0.5);
    const auto offY = static_cast<int32_t>(ry * (h + 1) + 0.5);
    const int32_t x1 = P.x() - offX + 15;
    const int32_t y1 = P.y() - offY + 20;
    QRect placed = Corners(x1, y1, x1 + w, y1 + h);
    KeepFittedCovered(placed, false);
    // Reapplies the flag last passed to SetUpdates before the resize.
    setUpdatesEnabled(m_updatesEnabled);
    setGeometry(placed);
}

// Zooms so that a band selected in parent coordinates fills the fitted size. A band narrower or
// shorter than kMinSelection is ignored.
void CSFQTVideoWindowPlayWnd::ZoomToRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t sw = x2 - x1 + 1;
    const int32_t sh = y2 - y1 + 1;
    if (sw < kMinSelection || sh < kMinSelection) return;
    const QPoint f = mapFromParent(QPoint(x1, y1));
    // l and t are the band's centre in widget coordinates, and cxr and cyr are its fraction of the
    // widget; that point is later placed at the centre of m_given.
    const int32_t l = (2 * f.x() + sw) / 2;
    const int32_t t = (2 * f.y() + sh) / 2;
    const double cxr = static_cast<double>(l) / width();
    const double cyr = static_cast<double>(t) / height();
    int32_t pw = 0;
    int32_t ph = 0;
    AspectOr(pw, ph, m_given.width(), m_given.height());
    int32_t selW = sw;
    int32_t selH = sh;
    const int32_t sw1 = sw + 1;
    const int32_t sh1 = sh + 1;
    // The band is widened to the aspect ratio along its short side, with the product taken in 64
    // bits. In 4:3, a 100 by 75 band gives E = 101*3/4 = 75, which is not above 76, so selW =
    // 101*4/3 = 134 and selH = 75.
    const auto E = static_cast<int32_t>(static_cast<int64_t>(sw1) * ph / pw);
    if (E > sh1)
        selH = E;
    else
        selW = static_cast<int32_t>(static_cast<double>(sw1) * pw / ph);
    // Scales so the band spans the fitted size. A 400-wide widget fitted at 400 with selW 134
    // grows to 400*400/134 = 1194.
    auto newW = static_cast<int32_t>(static_cast<double>(width()) * m_fitted.width() / selW + 0.5);
    auto newH = static_cast<int32_t>(static_cast<double>(height()) * m_fitted.height() / selH + 0.5);
    const QSize limit = MaxZoom();
    const int32_t maxW = limit.width();
    const int32_t maxH = limit.height();
    // Applies only when both limit sides are positive. Equal amounts are cut from both ends of
    // each dimension until the size fits the limit, keeping the ratio along the side that binds.
    if (maxW > 0 && maxH > 0 && (newW > maxW || newH > maxH)) {
        int32_t offX = 0;
        int32_t offY = 0;
        if (static_cast<int32_t>(static_cast<double>(maxH) * pw / ph) > maxW) {
            offX = (newW - maxW) / 2;
            offY = static_cast<int32_t>((newH - static_cast<double>(maxW) * ph / pw) / 2 + 0.5);
        } else {
            offY = (newH - maxH) / 2;
            offX = static_cast<int32_t>((newW - static_cast<double>(maxH) * pw / ph) / 2 + 0.5);
        }
        newW -= 2 * offX;
        newH -= 2 * offY;
    }
    const int32_t left = (m_given.left() + m_given.right()) / 2 - static_cast<int32_t>(newW * cxr);
    const int32_t top = (m_given.top() + m_given.bottom()) / 2 - static_cast<int32_t>(newH * cyr);
    QRect placed = Corners(left, top, left + newW - 1, top + newH - 1);
    KeepFittedCovered(placed, false);
    m_zoomed = 1;
    setGeometry(placed);
}

void CSFQTVideoWindowPlayWnd::ResetZoom() {
    m_zoomed = 0;
    setGeometry(m_fitted);
}

// Returns 1 when the frame is stored and 0 when it is rejected. Rows are read as packed 32-bit
// pixels, 4*w bytes each, and are converted into a pixmap during the call.
int32_t CSFQTVideoWindowPlayWnd::RenderFrame(const unsigned char* data, RENDER_DATA_TYPE type, int32_t w,
                                             int32_t h) {
    if (data == nullptr) return 0;
    // The size decides how many bytes are read: it must be positive and addressable.
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h * 4 > INT_MAX) return 0;
    // The crop resets to the whole frame only on the first frame after SetVideoState or on a size
    // change, so a zoom or pan survives frames of the same size.
    if (m_framePresent == 0 || w != m_imageWidth || h != m_imageHeight) {
        m_source = Corners(0, 0, w - 1, h - 1);
        m_framePresent = 1;
    }
    m_imageWidth = w;
    m_imageHeight = h;
    // The type becomes the draw mode, and paintEvent draws only for RENDER_DATA_VIDEO. A
    // RENDER_DATA_NO_REPAINT frame is therefore stored unseen, and nothing is drawn until a video
    // frame arrives.
    m_imageMode = type;
    m_frame = QPixmap::fromImage(QImage(data, w, h, 4 * w, QImage::Format_RGB32));
    if (type != RENDER_DATA_NO_REPAINT) update();
    return 1;
}

// Recorded so that WheelZoom can reapply it.
void CSFQTVideoWindowPlayWnd::SetUpdates(bool enabled) {
    m_updatesEnabled = enabled;
    setUpdatesEnabled(enabled);
}

void CSFQTVideoWindowPlayWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With video off, the pane fills with its colour and centres the window's logo when one
    // exists.
    if (m_videoState == 0) {
        painter.fillRect(rect(), m_fill);
        const CSFQTVideoWindow* window = Window();
        if (window != nullptr && !window->Logo().isNull()) {
            const QPixmap& logo = window->Logo();
            painter.drawPixmap((width() - logo.width()) / 2, (height() - logo.height()) / 2, logo);
        }
        return;
    }
    if (m_imageMode != RENDER_DATA_VIDEO || m_frame.isNull() || m_imageWidth <= 0 || m_imageHeight <= 0) return;
    const int32_t fw = m_frame.width();
    const int32_t fh = m_frame.height();
    // The crop is in frame-size coordinates. Scaling by the pixmap size over the image size maps
    // it onto the pixmap, which changes nothing while both sizes match, and that part is stretched
    // over the whole widget.
    const QRect source = Corners(m_source.left() * fw / m_imageWidth, m_source.top() * fh / m_imageHeight,
                                 m_source.right() * fw / m_imageWidth, m_source.bottom() * fh / m_imageHeight);
    painter.drawPixmap(rect(), m_frame, source);
}

// Shifts without resizing. Left and top are checked first, so a crop wider than the image ends
// flush with the right limit.
void CSFQTVideoWindowPlayWnd::MoveSourceInside(QRect& s) const {
    if (s.left() < 0) s.moveLeft(0);
    if (s.top() < 0) s.moveTop(0);
    if (s.right() > m_imageWidth) s.moveRight(m_imageWidth);
    if (s.bottom() > m_imageHeight) s.moveBottom(m_imageHeight);
}

// Unlike WheelZoom, this zooms within the picture by changing the crop: turning the wheel back
// enlarges the crop (zoom out) and turning it forward shrinks it (zoom in).
void CSFQTVideoWindowPlayWnd::wheelEvent(QWheelEvent* event) {
    const QRect s = m_source;
    if (s.width() >= kMinSelection && s.height() >= kMinSelection && m_videoState != 0 && width() > 0 && height() > 0) {
        const QPoint p = event->position().toPoint();
        const double cx = static_cast<double>(s.width()) * p.x() / width();
        const double cy = static_cast<double>(s.height()) * p.y() / height();
        int32_t pw = 0;
        int32_t ph = 0;
        AspectOr(pw, ph, m_imageWidth, m_imageHeight);
        // Steps are 20 image pixels across and C pixels down by the aspect ratio, split by the
        // cursor's place so the point under it moves little. In 16:9, C = 11, and a centred cursor
        // gives a = 10 and b = 5.
        const auto C = static_cast<int32_t>(20.0 * ph / pw);
        const auto a = static_cast<int32_t>(cx * 20 / s.width());
        const auto b = static_cast<int32_t>(static_cast<double>(C) * cy / s.height());
        QRect n = s;
        if (event->angleDelta().y() <= 0)
            n.setCoords(s.left() - a, s.top() - b, s.right() + 20 - a, s.bottom() + C - b);
        else
            n.setCoords(s.left() + a, s.top() + b, s.right() - (20 - a), s.bottom() - (C - b));
        if (n.width() >= kMinSelection && n.height() >= kMinSelection) {
            // A crop larger than the frame snaps to the whole frame and clears the zoom; a crop
            // below kMinSelection is ignored.
            if (n.width() > m_imageWidth || n.height() > m_imageHeight) {
                m_source = Corners(0, 0, m_imageWidth - 1, m_imageHeight - 1);
                m_zoomed = 0;
            } else {
                // Trim the dimension that is too long for the aspect ratio, equally on both sides.
                const int32_t wantH = static_cast<int32_t>(static_cast<int64_t>(n.width()) * ph / pw);
                if (n.height() > wantH) {
                    const int32_t cut = (n.height() - wantH) / 2;
                    n.setTop(n.top() + cut);
                    n.setBottom(n.bottom() - cut);
                } else {
                    const int32_t wantW = static_cast<int32_t>(static_cast<int64_t>(n.height()) * pw / ph);
                    const int32_t cut = (n.width() - wantW) / 2;
                    n.setLeft(n.left() + cut);
                    n.setRight(n.right() - cut);
                }
                MoveSourceInside(n);
                m_source = n;
                m_zoomed = 1;
            }
            update();
        }
    }
    // QWidget's default handler ignores the event, so the wheel still reaches the parent pane.
    QWidget::wheelEvent(event);
}

void CSFQTVideoWindowPlayWnd::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // The left button anchors the image point under the cursor for panning, and the right button
    // shows the whole frame.
    if (event->button() == Qt::LeftButton && width() > 0 && height() > 0) {
        m_leftHeld = 1;
        m_panAnchor = QPoint(static_cast<int32_t>(static_cast<double>(m_source.width()) * p.x() / width() + m_source.left()),
                             static_cast<int32_t>(static_cast<double>(m_source.height()) * p.y() / height() + m_source.top()));
    } else if (event->button() == Qt::RightButton) {
        m_source = Corners(0, 0, m_imageWidth - 1, m_imageHeight - 1);
        m_zoomed = 0;
        update();
    }
    SetUpdates(false);
    QWidget::mousePressEvent(event);
}

void CSFQTVideoWindowPlayWnd::mouseMoveEvent(QMouseEvent* event) {
    const CSFQTVideoWindow* window = Window();
    if (m_leftHeld != 0 && window != nullptr && window->DragMode() != 0 && window->FrameZoomMode() == 0 &&
        width() > 0 && height() > 0) {
        const QPoint p = event->position().toPoint();
        const auto x = static_cast<int32_t>(static_cast<double>(m_source.width()) * p.x() / width() + m_source.left());
        const auto y = static_cast<int32_t>(static_cast<double>(p.y()) * m_source.height() / height() + m_source.top());
        // Shifts the crop so the anchored image point returns under the cursor, then pulls the
        // crop back inside the frame. Panning needs a held left button, a nonzero drag mode and a
        // frame zoom mode of 0.
        QRect moved = m_source.translated(m_panAnchor.x() - x, m_panAnchor.y() - y);
        MoveSourceInside(moved);
        m_source = moved;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CSFQTVideoWindowPlayWnd::mouseReleaseEvent(QMouseEvent* event) {
    m_leftHeld = 0;
    SetUpdates(false);
    QWidget::mouseReleaseEvent(event);
}
