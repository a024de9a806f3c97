/*
 * Replaces each row's device access filter with the row's address ranges, as a white or a black
 * list. RunFilterJob skips rows the reader marked or whose ranges fail validation. SetFilter then
 * opens a session, reads and parses the device's current filter, has BuildFilter make the
 * replacement, packs it and writes it back. One text buffer carries both the read text and the
 * packed text. If the session does not open, SetFilter returns without setting the row's success
 * flag or code itself.
 */
#include "batch/jobs/AccessFilterJob.h"

#include "batch/DeviceSession.h"
#include "batch/JobChecks.h"

#include <ostrycfg.h>

#include <cstring>

namespace {

// Size of the buffer used for both the text read from the device and the text packed to be
// written.
constexpr uint32_t kFilterTextSize = 262144;
constexpr int32_t kFilterWaitMs = 5000;

// The filter the row asks for: its used ranges as "start-end" entries, in row order.
template <class Record>
void BuildFilter(const Record& row, bool whiteList, OCFG_ACCESS_FILTER& filter) {
    // Zeroing leaves both lists empty with every enable flag clear, so only the entries copied
    // below are switched on.
    std::memset(&filter, 0, sizeof filter);
    filter.dwSize = sizeof filter;
    int32_t count = 0;
    char (*entries)[96] = whiteList ? filter.szTrust : filter.szBanned;
    int32_t* enables = whiteList ? filter.bTrustEnable : filter.bBannedEnable;
    for (int k = 0; k < 6; ++k) {
        const std::string start(row.szRangeIP[2 * k], strnlen(row.szRangeIP[2 * k], 64));
        const std::string end(row.szRangeIP[2 * k + 1], strnlen(row.szRangeIP[2 * k + 1], 64));
        if (start.empty() && end.empty()) continue;
        // Cutting the entry to 95 characters and copying size + 1 bytes keeps the entry and its
        // terminating null inside the 96-character slot.
        const std::string entry = (start + "-" + end).substr(0, 95);
        std::memcpy(entries[count], entry.c_str(), entry.size() + 1);
        enables[count] = 1;
        ++count;
    }
    // A white list with no ranges is switched off. A black list is always enabled, even with a
    // count of 0.
    if (whiteList) {
        filter.bEnable = count > 0 ? 1 : 0;
        filter.nMode = 1;
        filter.nTrustCount = count;
    } else {
        filter.bEnable = 1;
        filter.nMode = 0;
        filter.nBannedCount = count;
    }
}

// One row on its device: success 1, or success 0 and the code.
template <class Record>
void SetFilter(Record& row, bool whiteList) {
    const CDeviceSession session = CDeviceSession::OpenFor(row);
    if (!session) return;
    const uint32_t login = session.Handle();
    std::unique_ptr<char[]> text = AllocateZeroed(kFilterTextSize);
    auto current = std::unique_ptr<OCFG_ACCESS_FILTER>(new (std::nothrow) OCFG_ACCESS_FILTER());
    auto wanted = std::unique_ptr<OCFG_ACCESS_FILTER>(new (std::nothrow) OCFG_ACCESS_FILTER());
    if (!text || !current || !wanted) {
        row.bSuccess = 0;
        row.dwErrorCode = kErrNoResources;
        return;
    }
    // From here the row stays failed unless every step succeeds, and each branch sets the code of
    // the first step that failed.
    row.bSuccess = 0;
    int32_t error = 0;
    int32_t restart = 0;
    // The device's filter is read and parsed only to be sure it can be; the row replaces it.
    if (!ONET_GetConfig(login, "AccessFilter", -1, text.get(), kFilterTextSize, &error, kFilterWaitMs)) {
        row.dwErrorCode = ONET_GetLastError();
    } else if (current->dwSize = sizeof *current;
               !OCFG_Parse("AccessFilter", text.get(), current.get(), sizeof *current, nullptr)) {
        row.dwErrorCode = kErrConfigUnusable;
    } else {
        BuildFilter(row, whiteList, *wanted);
        if (!OCFG_Pack("AccessFilter", wanted.get(), sizeof *wanted, text.get(), kFilterTextSize)) {
            row.dwErrorCode = kErrConfigUnusable;
        } else if (!ONET_SetConfig(login, "AccessFilter", -1, text.get(), kFilterTextSize, &error, &restart,
                                   kFilterWaitMs)) {
            row.dwErrorCode = ONET_GetLastError();
        } else {
            row.bSuccess = 1;
            row.dwErrorCode = 0;
        }
    }
}

template <class Record>
void RunFilterJob(std::vector<Record>& records, bool whiteList) {
    for (Record& row : records) {
        if (MarkedByReader(row)) continue;
        if (!ValidateAccessRanges(row)) continue;
        SetFilter(row, whiteList);
    }
}

}  // namespace

void CAccessFilterJob::Run(std::vector<DEVICE_ADDWHITETEMPLATE>& records) const { RunFilterJob(records, true); }

void CAccessFilterJob::Run(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) const { RunFilterJob(records, false); }
