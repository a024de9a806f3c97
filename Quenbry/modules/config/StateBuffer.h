// The kinds of caller buffer that QB_QueryState and QB_QuerySystemInfo fill: a versioned
// record, an array of versioned items, or one 32-bit value. No check reads a byte beyond the
// size the caller gave.
#pragma once

#include <cstdint>
#include <cstring>

#include "modules/config/ConfigFunMdl.h"

// The first 32-bit word of the buffer (a record's or the first item's dwSize); 0 for a buffer
// too small to hold it.
inline uint32_t LeadingSize(const void* buffer, int32_t size) {
    if (!buffer || size < static_cast<int32_t>(sizeof(uint32_t))) return 0;
    uint32_t word = 0;
    std::memcpy(&word, buffer, sizeof word);
    return word;
}

// A record whose dwSize is at least 1 (or 0 where the type takes that as "nothing wanted")
// and not above the buffer.
inline bool RecordFits(const void* buffer, int32_t size, bool zeroAccepted = false) {
    if (!buffer || size < static_cast<int32_t>(sizeof(uint32_t))) return false;
    const uint32_t dwSize = LeadingSize(buffer, size);
    return (dwSize >= 1 || zeroAccepted) && dwSize <= static_cast<uint32_t>(size);
}

// The item stride of an item array (its first item's dwSize), 0 when unusable.
inline uint32_t ItemStride(const void* buffer, int32_t size) {
    const uint32_t stride = LeadingSize(buffer, size);
    return stride <= static_cast<uint32_t>(size) ? stride : 0;
}

// Every whole item slot of the array gets the stride as its dwSize, so that each item the
// library writes is taken at the array's own size.
inline void StampItems(void* buffer, int32_t size, uint32_t stride) {
    for (size_t at = 0; stride != 0 && at + stride <= static_cast<size_t>(size); at += stride)
        std::memcpy(static_cast<char*>(buffer) + at, &stride, sizeof stride);
}

inline bool ValueFits(const void* buffer, int32_t size) {
    return buffer && size >= static_cast<int32_t>(sizeof(int32_t));
}

inline void WriteValue(void* buffer, int32_t value) { std::memcpy(buffer, &value, sizeof value); }

// The library's record into the caller's buffer as far as the caller's dwSize reaches; that
// dwSize is the returned length.
template <class R>
void HandOut(const R& local, void (*copier)(const R*, R*), StateQuery& query) {
    copier(&local, static_cast<R*>(query.buffer));
    query.returned = static_cast<int32_t>(LeadingSize(query.buffer, query.size));
}
