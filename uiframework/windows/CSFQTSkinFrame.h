// The skinned-window machinery that the skinned dialog and the skinned main window share:
// skin state, frame composition, the rounded mask, the four caption buttons with their
// hover and pressed states, dragging by the caption with the end-of-drag clamping,
// centring, the timer map and the key codes. The window owns one and forwards its
// toolkit events to it; where the two windows differ, the Kind says which way.
#pragma once

#include <cstdint>
#include <map>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "windows/SFQTDialogSkin.h"
#include "win32/win32_types.h"

class QMouseEvent;
class QPainter;
class QWidget;

class CSFQTSkinFrame {
public:
    enum class Kind { Dialog, MainWindow };
    // What a release on a caption button asks of the window; the window emits the
    // matching queued signal so that the state changes after the handler returns.
    enum class Action { None, Close, Maximize, Minimize, Normal };

    CSFQTSkinFrame(QWidget& window, Kind kind);
    ~CSFQTSkinFrame();
    CSFQTSkinFrame(const CSFQTSkinFrame&) = delete;
    CSFQTSkinFrame& operator=(const CSFQTSkinFrame&) = delete;

    // Takes a read skin: images, corners, colours, rectangles. The window has already
    // applied the skin's window size. Skin size := the window size when the skin gives
    // one, else the skin image's size.
    void Apply(SFQTDialogSkin skin);
    bool HasSkinImage() const { return !m_skin.skinImage.isNull(); }
    const SFQTDialogSkin& Skin() const { return m_skin; }

    // The resize steps up to the mask: caption rect, button places, composition, mask.
    // False (and nothing done) while no skin image is loaded.
    bool Resize(QSize size, QSize oldSize);
    // Draws the caption buttons into the composed background and the background over the
    // window. False while nothing is composed: the window paints as its toolkit class.
    bool Paint(QPainter& painter);
    const QImage& Composed() const { return m_composed; }

    // 0 none, else 1 close, 2 maximize, 3 minimize, 4 extra; edges included.
    int HitTest(QPoint point) const;
    int HotButton() const { return m_hot; }
    int ButtonState() const { return m_state; }
    QRect ButtonPlace(int hot) const;
    QRect CaptionRect() const { return m_skin.captionRect; }

    // Left-button press; dragAllowed is false while the window counts as maximized.
    void MousePress(const QMouseEvent& event, bool dragAllowed);
    // A move with exactly the left button held, or with no button (hover highlighting
    // only when trackHover); other combinations change nothing.
    void MouseMove(const QMouseEvent& event, bool dragAllowed, bool trackHover);
    // Left-button release: ends a drag, then acts on the caption button under the
    // point. maximized/normal describe the toolkit window state.
    Action MouseRelease(const QMouseEvent& event, bool stateNormal, bool stateExactlyMaximized);
    // The dialog's leave: repaint every button, no hot button.
    void Leave();

    // Centred position of the window in the given area (the window does not move).
    QPoint CenteredPosition(const QRect& area) const;
    void RememberCentre(QPoint centre) { m_centre = centre; }

    QSize WindowSize() const { return m_windowSize; }
    void SetWindowSize(QSize size) { m_windowSize = size; }
    void SetCornerRadii(QSize radii) { m_skin.roundCorner = radii; }
    void SetNcLBtn(bool on) { m_ncLBtn = on ? 1 : 0; }

    // Timer map: application id -> toolkit timer id.
    UINT SetTimer(UINT id, UINT interval);
    // The dialog removes the entry; the main window keeps it with toolkit id 0, and
    // SetTimer starts such an entry again.
    int KillTimer(UINT id, bool keepEntry);
    // The application id whose toolkit timer this is, scanning in ascending id; 0 if none.
    UINT TimerId(int toolkitId) const;
    void KillAllTimers();

    // 16 with Shift, OR 17 with Ctrl, OR 18 with Alt.
    static UINT ModifierCode(Qt::KeyboardModifiers modifiers);

private:
    void Compose(QSize size);
    void ApplyMask(QSize size);
    void DrawButtons();
    void EndDrag(QPoint global);

    QWidget& m_window;
    Kind m_kind;
    SFQTDialogSkin m_skin;
    QSize m_windowSize;
    QSize m_skinSize;
    QImage m_composed;
    bool m_drag = false;
    QPoint m_dragOffset;
    uint8_t m_ncLBtn = 1;  // kept for the interface; nothing reads it
    QPoint m_centre;
    std::map<UINT, int> m_timers;
    int m_hot = 0;
    int m_state = 0;
};
