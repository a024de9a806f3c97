/*
 * Checks each page of a record listing for signs that the device is looping or overrunning. It
 * faults on a page byte-identical to the previous one, on a page where no file starts later than
 * the previous page's last file, or on a running device count above kMaxSpanRecords. It returns a
 * fault text or null.
 */
#include "modules/recordfind/RecordListingGuard.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

// Tuples compare field by field, so start times order by year first, then month, down to the
// second.
std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> StartOf(const RecordFileInfo& file) {
    const SdkTimeRecord& t = file.startTime;
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

}  // namespace

const char* CRecordListingGuard::Check(const RecordFileInfo* found, int32_t count, int32_t deviceItems) {
    // A negative device count adds nothing to the running total.
    m_deviceTotal += deviceItems > 0 ? deviceItems : 0;
    if (count > 0) {
        const auto n = static_cast<size_t>(count);
        if (n == m_previous.size() && std::memcmp(found, m_previous.data(), n * sizeof(RecordFileInfo)) == 0)
            return "the device repeats its last page";
        if (m_haveLast &&
            std::none_of(found, found + n, [&](const RecordFileInfo& f) { return StartOf(f) > StartOf(m_last); }))
            return "the device's files no longer move forward in time";
        m_previous.assign(found, found + n);
        m_last = found[n - 1];
        m_haveLast = true;
    }
    if (m_deviceTotal > kMaxSpanRecords) return "the device lists more files than a span can hold";
    return nullptr;
}
