/*
 * Routes framework messages to a sink's handlers through its message map. Each entry point finds
 * the first row whose message and code match and whose id range holds the id, checks the row's
 * signature, and calls the handler with the sink first. A map is an array of rows ended by a row
 * of signature SFSig_end. The UI-message id list is built from the same rows and kept in the sink
 * until ResetThisMessageIDs drops it.
 */
#include "interfaces/SFEventBase.h"

#include <cstddef>

// Rows are tried in array order, so when ranges overlap the earlier row wins. A row with nID 5 and
// nLastID 9 matches ids 5 through 9.
const SF_MSGMAP_ENTRY* SFFindMsgMapEntry(const SF_MSGMAP* map, UINT message, UINT code, UINT id) {
    if (map == nullptr || map->lpEntries == nullptr) return nullptr;
    for (const SF_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != SFSig_end; ++e) {
        if (e->nMessage == message && e->nCode == code && e->nID <= id && id <= e->nLastID) return e;
    }
    return nullptr;
}

// A row of any other signature is skipped without a call.
void SFCallMsgMapHandler(CSFEventBase* sink, const SF_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam) {
    if (sink == nullptr || entry.pfn == nullptr) return;
    if (entry.nSig == SFSig_vv || entry.nSig == SFSig_vwl || entry.nSig == SFSig_uimsg)
        entry.pfn(sink, wParam, lParam);
}

void CSFEventBase::Dlg_OnCommand(UINT id) {
    const SF_MSGMAP_ENTRY* e = SFFindMsgMapEntry(GetSFMessageMap(), SF_WM_COMMAND, 0, id);
    if (e != nullptr && e->nSig == SFSig_vv) SFCallMsgMapHandler(this, *e, 0, 0);
}

void CSFEventBase::OnNotifyClick(UINT code, UINT id, tagNMHDR* header, LONG* result) {
    const SF_MSGMAP_ENTRY* e = SFFindMsgMapEntry(GetSFMessageMap(), SF_WM_NOTIFY, code & 0xFFFFu, id);
    if (e == nullptr) return;
    if (e->nSig == SFSig_vv || e->nSig == SFSig_vwl)
        SFCallMsgMapHandler(this, *e, reinterpret_cast<WPARAM>(header), reinterpret_cast<LPARAM>(result));
}

void CSFEventBase::OnUIMessage(UINT code, UINT id, WPARAM wParam, LPARAM lParam) {
    const SF_MSGMAP_ENTRY* e = SFFindMsgMapEntry(GetSFMessageMap(), SF_WM_UIMESSAGE, code & 0xFFFFu, id);
    if (e != nullptr && e->nSig == SFSig_uimsg) SFCallMsgMapHandler(this, *e, wParam, lParam);
}

// Counts the rows, allocates one extra slot for the -1 end mark, then fills the slots in the same
// order: rows with first ids 10 and 20 give {10, 20, -1}. A map with no such row caches nothing
// and is scanned again on each call.
int* CSFEventBase::CachedThisMessageIDs() {
    if (m_messageIDs) return m_messageIDs.get();
    const SF_MSGMAP* map = GetSFMessageMap();
    if (map == nullptr || map->lpEntries == nullptr) return nullptr;
    size_t count = 0;
    for (const SF_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != SFSig_end; ++e)
        if (e->nMessage == SF_WM_UIMESSAGE) ++count;
    if (count == 0) return nullptr;
    m_messageIDs = std::make_unique<int[]>(count + 1);
    size_t i = 0;
    for (const SF_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != SFSig_end; ++e)
        if (e->nMessage == SF_WM_UIMESSAGE) m_messageIDs[i++] = static_cast<int>(e->nID);
    m_messageIDs[i] = -1;
    return m_messageIDs.get();
}
