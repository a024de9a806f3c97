/*
 * Turns record files found on a device into fixed-size entries and puts those entries in order.
 * ConvertRecordFileInfo drops a file that lies outside the time window or whose start is later
 * than its end, and logs the second case. Otherwise it fills the entry, takes the type from
 * TypeOf, can cut the times to the window, and then checks the type against the one asked for.
 * SortRecordFiles orders the entries once they have been converted.
 */
#include "RecordFiles.h"

#include <algorithm>
#include <cstring>

#include "SdkLog.h"

namespace {

constexpr uint32_t kLogCodeRecordTime = 0x90030009;

bool Contains(const std::vector<uint32_t>& codes, uint32_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Flag 1 gives 4 whatever the codes are, and no event codes gives 0. Otherwise the first of 285,
// 284 or 371 met in the event codes decides: {7, 284, 285} gives 2. With none of those, flag code
// 14 gives 3 and anything else gives 5.
uint8_t TypeOf(const FoundRecordFile& file) {
    if (file.flag == 1) return 4;
    if (file.eventCodes.empty()) return 0;
    uint8_t type = 5;
    for (uint32_t code : file.eventCodes) {
        if (code == 285) { type = 1; break; }
        if (code == 284) { type = 2; break; }
        if (code == 371) { type = 19; break; }
    }
    if (type == 5 && Contains(file.flagCodes, 14)) type = 3;
    return type;
}

}  // namespace

int32_t ConvertRecordFileInfo(const FoundRecordFile& file, RecordFileEntry* entry, const DateTime6& windowStart,
                              const DateTime6& windowEnd, bool clip, int32_t wantedType) {
    if (!entry) return 0;
    // A file wholly after the window's end or wholly before its start is rejected before the entry
    // is written.
    if (IsTimeLater(file.start, windowEnd) || IsTimeEarlier(file.end, windowStart)) return 0;
    if (IsTimeLater(file.start, file.end)) {
        const DateTime6& s = file.start;
        const DateTime6& e = file.end;
        SDK_LOG(kLogError, kLogCodeRecordTime,
                "Record file start time(%u-%u-%u %u:%u:%u) is less than end time(%u-%u-%u %u:%u:%u)", s.year, s.month,
                s.day, s.hour, s.minute, s.second, e.year, e.month, e.day, e.hour, e.minute, e.second);
        return 0;
    }
    // Zeroing keeps frameCount at 0 and ends fileName with a terminator, since strncpy copies at
    // most size-1 bytes.
    memset(entry, 0, sizeof *entry);
    entry->channel = file.channel;
    if (file.name) strncpy(entry->fileName, file.name, sizeof entry->fileName - 1);
    // The 64-bit size wins when it is nonzero. Both round down to whole kilobytes: 5000 bytes
    // gives 4.
    entry->sizeKB = file.size64 ? static_cast<uint32_t>(file.size64 / 1024) : file.size32 >> 10;
    entry->start = file.start;
    entry->end = file.end;
    entry->numberD = file.numberD;
    entry->numberE = file.numberE;
    entry->byteF = file.firstExtra;
    entry->byteG = static_cast<uint8_t>(file.secondExtra - 1);
    entry->marked = Contains(file.flagCodes, 2) ? 1 : 0;
    entry->type = TypeOf(file);
    if (clip) {
        if (IsTimeEarlier(entry->start, windowStart)) entry->start = windowStart;
        if (IsTimeLater(entry->end, windowEnd)) entry->end = windowEnd;
        // A clipped entry whose start and end bytes are equal is dropped, except for type 4.
        if (entry->type != 4 && memcmp(&entry->start, &entry->end, sizeof(DateTime6)) == 0) return 0;
    }
    // The wanted type is the entry's type plus one, so type 0 is asked for with 1 and type 4 with
    // 5.
    return wantedType == 0 || wantedType == entry->type + 1 ? 1 : 0;
}

void SortRecordFiles(std::vector<RecordFileEntry*>& files) {
    std::stable_sort(files.begin(), files.end(),
                     [](const RecordFileEntry* a, const RecordFileEntry* b) { return IsTimeEarlier(a->start, b->start); });
}
