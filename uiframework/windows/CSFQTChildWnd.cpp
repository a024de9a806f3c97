/*
 * A QWidget that carries the child-window interface and registers itself with its sink.
 */
#include "windows/CSFQTChildWnd.h"

#include "support/SFQTHelpers.h"

CSFQTChildWnd::CSFQTChildWnd() : QWidget(nullptr), CSFChildWnd(nullptr) {}

CSFQTChildWnd::CSFQTChildWnd(ISFChildWndEvent* sink) : QWidget(nullptr), CSFChildWnd(sink) {
    // The static_cast hands the sink the CSFChildWnd subobject of this widget.
    if (m_pSink != nullptr) m_pSink->SetUIWnd(static_cast<CSFChildWnd*>(this));
}

// The id is ignored, and the call always reports success.
int CSFQTChildWnd::Create(UINT, const char* title, int visible) {
    setWindowTitle(SFQTUtf8ToQString(title));
    setVisible(visible != 0);
    return 1;
}
