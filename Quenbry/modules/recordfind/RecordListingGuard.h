// Watches the pages of a span's listing for a device that never stops paging: a page that
// repeats the last one, a page whose files all start no later than the last file taken, or more
// files than any real span holds. No I/O: the module feeds it the pages it receives.
#pragma once

#include <cstdint>
#include <vector>

#include "RecordFileRecords.h"

class CRecordListingGuard {
public:
    // Far above any real span: a day of one-minute files is 1,440 a channel.
    static constexpr int64_t kMaxSpanRecords = 100000;

    // One page: the `found` recordings taken from it and the number of items the device sent.
    // Null while the listing makes sense, else why it must stop (for the log).
    const char* Check(const RecordFileInfo* found, int32_t count, int32_t deviceItems);

private:
    std::vector<RecordFileInfo> m_previous;
    bool m_haveLast = false;
    RecordFileInfo m_last{};
    int64_t m_deviceTotal = 0;
};
