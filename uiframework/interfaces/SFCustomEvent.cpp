/*
 * Gives every CSFCustomEvent one shared Qt event type, then routes a received event to the handler
 * that the sink's message map names for its message, code and control id.
 */
#include "interfaces/SFCustomEvent.h"

#include "interfaces/SFEventBase.h"

QEvent::Type SFCustomEventType() {
    // Passing -1 lets Qt choose a free user type, and the local static keeps that one type for
    // every later call.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType(-1));
    return type;
}

namespace {
// Registered during static initialisation, once, before any window can receive one.
[[maybe_unused]] const QEvent::Type g_sfCustomEventType = SFCustomEventType();
}  // namespace

bool SFDispatchCustomEvent(CSFEventBase* sink, const CSFCustomEvent& event) {
    if (sink == nullptr) return false;
    const SF_MSGMAP_ENTRY* e = SFFindMsgMapEntry(sink->GetSFMessageMap(), static_cast<UINT>(event.m_nMessage),
                                                 static_cast<UINT>(event.m_nCode), static_cast<UINT>(event.m_lParam));
    // No matching row leaves the event unhandled and reports false.
    if (e == nullptr) return false;
    SFCallMsgMapHandler(sink, *e, reinterpret_cast<WPARAM>(event.m_wParam), event.m_lParam);
    return true;
}
