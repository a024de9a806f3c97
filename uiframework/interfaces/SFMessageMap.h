// Message maps of event sinks: a table of (message, code, control-id range) rows, each
// naming a member handler of the sink class and how to call it.
#pragma once

#include "interfaces/SFBaseTypes.h"
#include "interfaces/SFExport.h"

class CSFEventBase;

// Window message numbers the maps are keyed on.
constexpr UINT SF_WM_NOTIFY = 78;
constexpr UINT SF_WM_COMMAND = 273;
constexpr UINT SF_WM_UIMESSAGE = 275;

// How a row's handler is called. 0 ends the table.
enum SFSig : int32_t {
    SFSig_end = 0,
    SFSig_vv = 1,      // handler()
    SFSig_vwl = 2,     // handler(wParam, lParam); notifications pass (header, result)
    SFSig_uimsg = 3,   // handler(wParam, lParam); the only kind OnUIMessage calls
};

// A row calls its member handler through a small call function made for that handler,
// which turns the sink base back into the sink class before the call; the row's
// signature decides which lookups may call it. Parameters are pointer-sized because
// notification records and posted records travel in them.
using SF_PMSG = void (*)(CSFEventBase* sink, WPARAM wParam, LPARAM lParam);

struct SF_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;      // first control id of the range
    UINT nLastID;  // last control id of the range, inclusive
    int32_t nSig;  // SFSig
    int32_t nReserved;
    SF_PMSG pfn;
};

struct SF_MSGMAP {
    const SF_MSGMAP_ENTRY* lpEntries;
};

namespace sfmsgmap_detail {
template <class>
struct HandlerTraits;
template <class T>
struct HandlerTraits<void (T::*)()> {
    using Sink = T;
    static constexpr bool takesParams = false;
};
template <class T>
struct HandlerTraits<void (T::*)(WPARAM, LPARAM)> {
    using Sink = T;
    static constexpr bool takesParams = true;
};

template <auto Handler>
void Call(CSFEventBase* sink, WPARAM wParam, LPARAM lParam) {
    using Traits = HandlerTraits<decltype(Handler)>;
    auto* self = static_cast<typename Traits::Sink*>(sink);
    if constexpr (Traits::takesParams)
        (self->*Handler)(wParam, lParam);
    else
        (self->*Handler)();
}
}  // namespace sfmsgmap_detail

// A row whose handler takes no arguments: SFMsgMapEntry<&CMySink::OnOK>(273, 0, 1, 1).
template <auto Handler>
constexpr SF_MSGMAP_ENTRY SFMsgMapEntry(UINT message, UINT code, UINT firstId, UINT lastId) {
    static_assert(!sfmsgmap_detail::HandlerTraits<decltype(Handler)>::takesParams);
    return SF_MSGMAP_ENTRY{message, code, firstId, lastId, SFSig_vv, 0, &sfmsgmap_detail::Call<Handler>};
}

// A row whose handler takes (wParam, lParam); signature is SFSig_vwl or SFSig_uimsg.
template <auto Handler>
constexpr SF_MSGMAP_ENTRY SFMsgMapEntry(UINT message, UINT code, UINT firstId, UINT lastId, SFSig signature) {
    static_assert(sfmsgmap_detail::HandlerTraits<decltype(Handler)>::takesParams);
    return SF_MSGMAP_ENTRY{message, code, firstId, lastId, signature, 0, &sfmsgmap_detail::Call<Handler>};
}

constexpr SF_MSGMAP_ENTRY SFMsgMapEnd() { return SF_MSGMAP_ENTRY{0, 0, 0, 0, SFSig_end, 0, nullptr}; }

// The first row, in table order, whose message and code equal the given ones and whose
// id range holds id; null when none does or there is no table.
SF_API const SF_MSGMAP_ENTRY* SFFindMsgMapEntry(const SF_MSGMAP* map, UINT message, UINT code, UINT id);

// Calls a row's handler on the sink: no arguments for SFSig_vv, (wParam, lParam) for
// the other two.
SF_API void SFCallMsgMapHandler(CSFEventBase* sink, const SF_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam);
