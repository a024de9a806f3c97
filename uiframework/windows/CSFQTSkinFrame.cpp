/*
 * Draws and drives the skinned frame of a window. Apply stores a skin. Resize then moves the
 * caption buttons and caption to the new width, stitches the frame image from the skin's pieces,
 * and cuts the window to a rounded shape. Paint draws the caption buttons into that image in their
 * hover or pressed state and copies it onto the window. The mouse handlers share the hot button,
 * its state and the caption drag, and MouseRelease turns a click on a button into an Action. The
 * framework's timer ids are also mapped to the window's toolkit timers.
 */
#include "windows/CSFQTSkinFrame.h"

#include <algorithm>
#include <utility>

#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace {

// A default QRect() has right below left, so it counts as unset. The zero rectangle (0, 0)-(0, 0)
// counts as set, one pixel wide and high.
bool IsSet(const QRect& r) { return r.left() <= r.right() && r.top() <= r.bottom(); }

// Both screen helpers return an empty rectangle when there is no primary screen.
QRect DefaultScreenAvailable() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QRect DefaultScreenFull() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

}  // namespace

CSFQTSkinFrame::CSFQTSkinFrame(QWidget& window, Kind kind) : m_window(window), m_kind(kind) {
    if (kind == Kind::Dialog) {
        // Nothing set until a skin arrives: empty rectangles, sizes of -1.
        m_windowSize = m_skinSize = QSize(-1, -1);
        m_skin.roundCorner = QSize(-1, -1);
        m_skin.backColor = QColor();
    } else {
        // The main window starts zeroed: rectangles (0, 0)-(0, 0), sizes and radii 0.
        m_windowSize = m_skinSize = QSize(0, 0);
        m_skin.roundCorner = QSize(0, 0);
        const QRect zero(QPoint(0, 0), QPoint(0, 0));
        for (QRect& r : m_skin.pieces) r = zero;
        for (auto& states : m_skin.buttonSource)
            for (QRect& r : states) r = zero;
        for (QRect& r : m_skin.buttonPlace) r = zero;
        m_skin.captionRect = zero;
    }
}

CSFQTSkinFrame::~CSFQTSkinFrame() = default;

// The skin size is the current window size when the skin says it has one; otherwise it is the size
// of the skin image. CenteredPosition uses it for windows larger than the screen.
void CSFQTSkinFrame::Apply(SFQTDialogSkin skin) {
    m_skin = std::move(skin);
    if (m_skin.hasWindowSize)
        m_skinSize = m_windowSize;
    else
        m_skinSize = m_skin.skinImage.size();
}

// Buttons are numbered from 1, so button n uses place n - 1; any other number gives an empty
// rectangle.
QRect CSFQTSkinFrame::ButtonPlace(int hot) const {
    return hot >= 1 && hot <= SFCaptionButtonCount ? m_skin.buttonPlace[hot - 1] : QRect();
}

// The first button whose place contains the point wins. The result is its number from 1, or 0 when
// the point is on no button.
int CSFQTSkinFrame::HitTest(QPoint point) const {
    for (int b = 0; b < SFCaptionButtonCount; ++b)
        if (m_skin.buttonPlace[b].contains(point)) return b + 1;
    return 0;
}

bool CSFQTSkinFrame::Resize(QSize size, QSize oldSize) {
    // Without a skin image nothing is composed or masked, and the caller learns this from the
    // false result.
    if (m_skin.skinImage.isNull()) return false;
    const int W = size.width();
    QRect& caption = m_skin.captionRect;
    // The caption keeps its height and spans the full width. For example, (0, 0)-(199, 29) at a
    // width of 300 becomes (0, 0)-(299, 29).
    caption = QRect(QPoint(0, 0), QPoint(W - 1, caption.bottom() - caption.top()));

    // The first resize reports no old size: the skin's places are relative to the window
    // as it is being shown, so they do not move then.
    const int widthChange = oldSize.isValid() ? W - oldSize.width() : 0;
    for (int b = SFCaptionButtonCount - 1; b >= 0; --b) {
        QRect& place = m_skin.buttonPlace[b];
        if (!IsSet(place)) continue;
        // A negative left counts from the right edge. At a width of 400, a left of -60 and a right
        // of -40 become 340 and 360. The place is then positive, so later resizes shift it by the
        // change in width, for example +100 when the width goes from 400 to 500.
        if (place.left() < 0) {
            place.setLeft(W + place.left());
            place.setRight(place.right() + W);
        } else {
            place.translate(widthChange, 0);
        }
    }
    Compose(size);
    ApplyMask(size);
    return true;
}

void CSFQTSkinFrame::Compose(QSize size) {
    const int W = size.width();
    const int H = size.height();
    // With no area the composed image is cleared, so Paint returns false.
    if (W <= 0 || H <= 0) {
        m_composed = QImage();
        return;
    }
    const QImage& skin = m_skin.skinImage;
    // When the main window's skin image is at least as large as the window, its top-left part is
    // used as it is, with no stitching.
    if (m_kind == Kind::MainWindow && skin.width() >= W && skin.height() >= H) {
        m_composed = skin.copy(0, 0, W, H).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return;
    }
    // Transparent first, then the background image stretched to the window, or the back colour
    // when there is no image.
    m_composed = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
    m_composed.fill(Qt::transparent);
    QPainter p(&m_composed);
    if (!m_skin.backImage.isNull())
        p.drawImage(QRect(0, 0, W, H), m_skin.backImage);
    else
        p.fillRect(QRect(0, 0, W, H), m_skin.backColor);

    const QRect* r = m_skin.pieces;
    auto w = [&](int piece) { return r[piece].width(); };
    auto h = [&](int piece) { return r[piece].height(); };
    auto once = [&](int piece, int x, int y) {
        if (IsSet(r[piece])) p.drawImage(QPoint(x, y), skin, r[piece]);
    };
    // IsSet guarantees each piece is at least one pixel wide and high, so both tiling loops always
    // advance.
    auto tileX = [&](int piece, int x, int y, int end) {
        if (!IsSet(r[piece])) return;
        for (; x < end; x += w(piece)) p.drawImage(QPoint(x, y), skin, r[piece]);
    };
    auto tileY = [&](int piece, int x, int y, int end) {
        if (!IsSet(r[piece])) return;
        for (; y < end; y += h(piece)) p.drawImage(QPoint(x, y), skin, r[piece]);
    };

    // Each corner is drawn after the edge tiled toward it, so the corner covers whatever part of
    // the last tile ran past the end. For example, a top piece 8 wide tiled from 10 to 188 has its
    // last tile at 186, and the top-right corner at 188 covers its overrun.
    once(SFPieceTopLeft, 0, 0);
    tileX(SFPieceTop, w(SFPieceTopLeft), 0, W - w(SFPieceTopRight));
    once(SFPieceTopRight, W - w(SFPieceTopRight), 0);
    once(SFPieceLeftTop, 0, h(SFPieceTopLeft));
    tileY(SFPieceLeft, 0, h(SFPieceTopLeft) + h(SFPieceLeftTop), H - h(SFPieceLeftBottom) - h(SFPieceBottomLeft));
    once(SFPieceLeftBottom, 0, H - h(SFPieceBottomLeft) - h(SFPieceLeftBottom));
    // The right column takes its vertical offsets from the left corners.
    once(SFPieceRightTop, W - w(SFPieceRightTop), h(SFPieceTopLeft));
    tileY(SFPieceRight, W - w(SFPieceRight), h(SFPieceTopLeft) + h(SFPieceRightTop),
          H - h(SFPieceRightBottom) - h(SFPieceBottomLeft));
    once(SFPieceRightBottom, W - w(SFPieceRightBottom), H - h(SFPieceBottomLeft) - h(SFPieceRightBottom));
    once(SFPieceBottomLeft, 0, H - h(SFPieceBottomLeft));
    // The bottom edge is aligned to its own height, not to the height of the bottom corners.
    tileX(SFPieceBottom, w(SFPieceBottomLeft), H - h(SFPieceBottom), W - w(SFPieceBottomRight));
    once(SFPieceBottomRight, W - w(SFPieceBottomRight), H - h(SFPieceBottomRight));
}

// The mask keeps a rectangle with elliptical corners of radii rx and ry; radii of 0 keep the whole
// window.
void CSFQTSkinFrame::ApplyMask(QSize size) {
    const int W = size.width();
    const int H = size.height();
    if (W <= 0 || H <= 0) return;
    const qreal rx = m_skin.roundCorner.width();
    const qreal ry = m_skin.roundCorner.height();
    QBitmap mask(W, H);
    mask.fill(Qt::color0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        path.moveTo(rx, 0);
        path.arcTo(QRectF(0, 0, 2 * rx, 2 * ry), 90, 90);
        path.lineTo(0, H - ry);
        path.arcTo(QRectF(0, H - 2 * ry, 2 * rx, 2 * ry), 180, 90);
        path.lineTo(W - rx, H);
        path.arcTo(QRectF(W - 2 * rx, H - 2 * ry, 2 * rx, 2 * ry), 270, 90);
        path.lineTo(W, ry);
        path.arcTo(QRectF(W - 2 * rx, 0, 2 * rx, 2 * ry), 0, 90);
        path.lineTo(rx, 0);
        p.setPen(Qt::color1);
        p.setBrush(Qt::color1);
        p.drawPath(path);
    }
    m_window.setMask(mask);
}

// The buttons are redrawn into the composed image on every paint. Only the hot button shows
// m_state; all the others show state 0.
void CSFQTSkinFrame::DrawButtons() {
    QPainter p(&m_composed);
    for (int b = 0; b < SFCaptionButtonCount; ++b) {
        const QRect& place = m_skin.buttonPlace[b];
        const int state = m_hot == b + 1 ? m_state : 0;
        // Per-button images are used only by dialogs, and only when the normal image exists; they
        // are scaled into the button's place.
        const bool useImages = m_kind == Kind::Dialog && !m_skin.buttonImage[b][0].isNull();
        if (!IsSet(place) && !useImages) continue;
        if (useImages) {
            // A state without an image of its own shows the normal one.
            const QImage& image =
                m_skin.buttonImage[b][state].isNull() ? m_skin.buttonImage[b][0] : m_skin.buttonImage[b][state];
            p.drawImage(place, image);
        } else if (!m_skin.skinImage.isNull() && IsSet(m_skin.buttonSource[b][state])) {
            p.drawImage(place, m_skin.skinImage, m_skin.buttonSource[b][state]);
        }
    }
}

bool CSFQTSkinFrame::Paint(QPainter& painter) {
    // With no composed image nothing is drawn and false is returned.
    if (m_composed.isNull()) return false;
    DrawButtons();
    painter.drawImage(m_window.rect(), m_composed);
    return true;
}

void CSFQTSkinFrame::MousePress(const QMouseEvent& event, bool dragAllowed) {
    const QPoint pos = event.position().toPoint();
    // The drag offset is the grab point relative to the window's top-left, so moving keeps the
    // cursor on the same spot of the caption.
    if (m_skin.captionRect.contains(pos) && dragAllowed) {
        m_drag = true;
        m_dragOffset = event.globalPosition().toPoint() - m_window.pos();
    }
    const int hit = HitTest(pos);
    if (hit != 0) {
        m_hot = hit;
        m_state = 2;
        m_drag = false;  // a press on a button never starts a drag
        m_window.update(ButtonPlace(hit));
    } else {
        m_hot = m_state = 0;
    }
}

void CSFQTSkinFrame::MouseMove(const QMouseEvent& event, bool dragAllowed, bool trackHover) {
    const QPoint pos = event.position().toPoint();
    // While the left button is held, the drag moves the window, and its top is never placed above
    // the top of the available area.
    if (event.buttons() == Qt::LeftButton) {
        if (m_drag && dragAllowed) {
            QPoint target = event.globalPosition().toPoint() - m_dragOffset;
            const QRect available = DefaultScreenAvailable();
            if (target.y() < available.top()) target.setY(available.top());
            m_window.move(target);
        }
        const int hit = HitTest(pos);
        if (hit != 0) {
            m_hot = hit;
            m_state = 1;
            m_window.update(ButtonPlace(hit));
        } else {
            m_hot = m_state = 0;
        }
    } else if (event.buttons() == Qt::NoButton && trackHover) {
        const int hit = HitTest(pos);
        if (hit != 0) {
            m_hot = hit;
            m_state = 1;
            m_window.update(ButtonPlace(hit));
        } else {
            // The previous hot button is repainted so its hover look goes away.
            const int previous = m_hot;
            m_hot = m_state = 0;
            if (previous != 0) m_window.update(ButtonPlace(previous));
        }
    }
}

// The final drop is checked against the available area A and the full screen S. A's top, T, serves
// as both the upper limit and the margin kept on screen at the other edges. Each side is checked
// only where the available area is inset from the screen. For example, with A = (0, 40)-(1919,
// 1039), S reaching 1079 and a drop at y 1020, T is 40; because 1020 + 40 passes 1039, y becomes
// 999. The window moves only when a limit applied.
void CSFQTSkinFrame::EndDrag(QPoint global) {
    const QRect A = DefaultScreenAvailable();
    const QRect S = DefaultScreenFull();
    const int T = A.top();
    const int w = m_window.width();
    int x = global.x() - m_dragOffset.x();
    int y = std::max(global.y() - m_dragOffset.y(), T);
    bool mustMove = false;
    if (A.bottom() < S.bottom() && A.bottom() < y + T) {
        y = A.bottom() - T;
        mustMove = true;
    }
    // The window's right edge must stay T pixels inside the left edge of the available area;
    // otherwise x is set so that exactly T pixels remain.
    if (A.left() > S.left() && x + w - T < A.left()) {
        x = A.left() + T - w;
        mustMove = true;
    }
    if (A.right() < S.right() && A.right() < x + T) {
        x = A.right() - T;
        mustMove = true;
    }
    if (mustMove) m_window.move(x, y);
}

CSFQTSkinFrame::Action CSFQTSkinFrame::MouseRelease(const QMouseEvent& event, bool stateNormal,
                                                   bool stateExactlyMaximized) {
    if (m_drag) {
        EndDrag(event.globalPosition().toPoint());
        m_drag = false;
    }
    // The drag ends first, so a release over a button both drops the window and acts on the
    // button.
    const int hit = HitTest(event.position().toPoint());
    if (hit == 0) {
        m_hot = m_state = 0;
        return Action::None;
    }
    m_hot = hit;
    m_state = 1;
    m_window.update(ButtonPlace(hit));
    // Button 1 always closes. Buttons 2 and 3 maximize or minimize from the normal state, restore
    // from an exact maximized state, and do nothing otherwise.
    switch (hit) {
    case 1:
        return Action::Close;
    case 2:
        if (stateNormal) return Action::Maximize;
        return stateExactlyMaximized ? Action::Normal : Action::None;
    case 3:
        if (stateNormal) return Action::Minimize;
        return stateExactlyMaximized ? Action::Normal : Action::None;
    default:
        return Action::None;
    }
}

void CSFQTSkinFrame::Leave() {
    // The repaints run later, from the event loop, after the state below is cleared, so every
    // button is shown in its normal look.
    for (int b = 1; b <= SFCaptionButtonCount; ++b) m_window.update(ButtonPlace(b));
    m_hot = m_state = 0;
}

// A window that fits the area is centred at its own size. A window that does not fit is sized as
// the larger of the skin size and the area; it is centred only if that equals the area, and
// otherwise it goes to the area's top-left. For example, 800 x 600 in a 1920 x 1040 area gives an
// offset of (560, 220).
QPoint CSFQTSkinFrame::CenteredPosition(const QRect& A) const {
    const int w = m_window.width();
    const int h = m_window.height();
    const int fitW = w <= A.width() ? w : std::max(m_skinSize.width(), A.width());
    const int fitH = h <= A.height() ? h : std::max(m_skinSize.height(), A.height());
    if (A.width() >= fitW && A.height() >= fitH)
        return QPoint(A.left() + (A.width() - fitW) / 2, A.top() + (A.height() - fitH) / 2);
    return A.topLeft();
}

UINT CSFQTSkinFrame::SetTimer(UINT id, UINT interval) {
    auto it = m_timers.find(id);
    // A running timer with the same id is returned as it is, and the new interval is ignored.
    if (it != m_timers.end() && it->second != 0) return static_cast<UINT>(it->second);
    // Intervals beyond the int range are clamped to its maximum.
    const int toolkitId = m_window.startTimer(static_cast<int>(std::min<UINT>(interval, 0x7FFFFFFF)));
    // A refused timer is stored as 0, so the next SetTimer for that id tries again.
    m_timers[id] = toolkitId;
    return static_cast<UINT>(toolkitId);
}

int CSFQTSkinFrame::KillTimer(UINT id, bool keepEntry) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return 0;
    if (it->second != 0) m_window.killTimer(it->second);
    // keepEntry leaves the id mapped to 0, which a later SetTimer treats as stopped.
    if (keepEntry)
        it->second = 0;
    else
        m_timers.erase(it);
    return 1;
}

// This is a linear reverse lookup; 0 means no framework id matches.
UINT CSFQTSkinFrame::TimerId(int toolkitId) const {
    for (const auto& [id, timer] : m_timers)
        if (timer == toolkitId) return id;
    return 0;
}

void CSFQTSkinFrame::KillAllTimers() {
    for (const auto& [id, timer] : m_timers)
        if (timer != 0) m_window.killTimer(timer);
    m_timers.clear();
}

UINT CSFQTSkinFrame::ModifierCode(Qt::KeyboardModifiers modifiers) {
    UINT code = 0;
    if (modifiers & Qt::ShiftModifier) code = 16;
    if (modifiers & Qt::ControlModifier) code |= 17;
    if (modifiers & Qt::AltModifier) code |= 18;
    return code;
}
