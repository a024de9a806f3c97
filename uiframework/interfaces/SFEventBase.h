// Base of the window sinks that carry a message map.
#pragma once

#include <memory>

#include "interfaces/SFMessageMap.h"

class SF_API CSFEventBase {
public:
    CSFEventBase() = default;
    // The message-ID array belongs to one sink: a copy starts without one and builds
    // its own on demand.
    CSFEventBase(const CSFEventBase&) {}
    CSFEventBase& operator=(const CSFEventBase&) { return *this; }
    virtual ~CSFEventBase() = default;

    virtual const SF_MSGMAP* GetSFMessageMap() const = 0;
    // The first ids of the sink's UI-message (275) rows ended by -1, or null. The
    // framework's own default has none; sinks with a map return CachedThisMessageIDs().
    virtual int* GetThisMessageIDs() { return nullptr; }

    // Looks up (273, 0, id) and calls a handler of signature 1.
    void Dlg_OnCommand(UINT id);
    // Looks up (78, low 16 bits of code, id): signature 1 gets no arguments,
    // signature 2 gets (header, result).
    void OnNotifyClick(UINT code, UINT id, tagNMHDR* header, LONG* result);
    // Looks up (275, low 16 bits of code, id) and calls only a handler of signature 3.
    void OnUIMessage(UINT code, UINT id, WPARAM wParam, LPARAM lParam);

    // A window created for this sink drops the array so that it is built anew.
    void ResetThisMessageIDs() { m_messageIDs.reset(); }

protected:
    // Builds the UI-message id array from the map once and keeps it until reset;
    // null when the map has no UI-message row.
    int* CachedThisMessageIDs();

private:
    std::unique_ptr<int[]> m_messageIDs;
};
