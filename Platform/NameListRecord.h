// A versioned list of up to 128 names, 8712 bytes when complete.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kNameListCapacity = 128;

struct NameListItem {
    uint32_t dwSize;  // 68
    char name[64];
};

struct NameListRecord {
    uint32_t dwSize;  // 8712
    uint32_t count;
    NameListItem items[kNameListCapacity];
};

static_assert(sizeof(NameListItem) == 68);
static_assert(offsetof(NameListRecord, items) == 8);
static_assert(sizeof(NameListRecord) == 8712);
