/*
 * A QFrame that carries the frame-window interface. Create gives it a title, geometry and parent;
 * the other interface calls are accepted without effect.
 */
#include "windows/CSFQTFrame.h"

#include "support/SFQTWideText.h"

CSFQTFrame::CSFQTFrame() : QFrame(nullptr), CSFFrameWnd(nullptr) {}

CSFQTFrame::CSFQTFrame(ISFFrameEvent* sink) : QFrame(nullptr), CSFFrameWnd(sink) {
    if (m_pSink != nullptr) m_pSink->SetUIWnd(static_cast<CSFFrameWnd*>(this));
}

int CSFQTFrame::Create(const wchar_t*, const wchar_t* windowName, DWORD, const tagRECT& rect, void* parent,
                       const wchar_t*, DWORD, void*) {
    setWindowTitle(SFQTWideToQString(windowName));
    // The rectangle's right and bottom are exclusive: (10, 20)-(110, 220) gives a 100 x 200 frame.
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Re-parenting hides a widget; keep whatever visibility the frame had.
    const bool shown = isVisible();
    // The opaque parent is taken to be a QWidget; null makes the frame top-level.
    setParent(static_cast<QWidget*>(parent));
    if (shown) show();
    return 1;
}
