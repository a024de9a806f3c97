// The toolkit event through which controls report to their parent window: a message
// number, a code and two parameters, dispatched through the parent sink's message map.
#pragma once

#include <QEvent>

#include "interfaces/SFExport.h"
#include "win32/win32_types.h"

class CSFEventBase;

// The user event type registered once for every CSFCustomEvent.
SF_API QEvent::Type SFCustomEventType();

class SF_API CSFCustomEvent : public QEvent {
public:
    CSFCustomEvent(int message, int code, void* wParam, int lParam)
        : QEvent(SFCustomEventType()), m_nMessage(message), m_nCode(code), m_wParam(wParam), m_lParam(lParam) {}

    int32_t m_nMessage;  // 273, 78 or 275
    int32_t m_nCode;     // as in the map row
    void* m_wParam;      // 0 for commands, a notification record for 78, the caller's value for 275
    int32_t m_lParam;    // control id matched against the rows' id ranges
};

// Steps shared by every receiving window: with a sink, find the first row for
// (message, code, lParam) in its map and call the handler on the sink (no arguments
// for signature 1, (wParam, lParam) for 2 and 3). Returns true when a handler ran.
// What a window does afterwards (accept or reject on commands 1 and 2) is its own.
SF_API bool SFDispatchCustomEvent(CSFEventBase* sink, const CSFCustomEvent& event);
