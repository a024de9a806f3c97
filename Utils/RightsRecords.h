// Fixed records of rights, user groups and users in their long and short forms, as the
// list texts are parsed into them and operation texts are built from them.
#pragma once

#include <cstddef>
#include <cstdint>

// The parser sets size to sizeof(RightEntryEx).
struct RightEntryEx {
    uint32_t size;  // 72
    uint32_t id;
    char name[32];
    char memo[32];
};

struct RightEntry {
    uint32_t id;
    char name[32];
    char memo[32];
};

// RightCapacity sets the size of the rights array. The long parsers compute their capacity from
// sizeof rights, so changing it changes how many ids they store.
template <size_t RightCapacity>
struct GroupEntryLongOf {
    uint32_t size;
    uint32_t id;
    char name[128];
    uint32_t rightCount;
    uint32_t rights[RightCapacity];
    char memo[32];
};
using GroupEntryLong = GroupEntryLongOf<1024>;
using GroupEntryLong320 = GroupEntryLongOf<320>;

struct GroupEntryMidLarge {
    uint32_t size;
    uint32_t id;
    char name[16];
    uint32_t rightCount;
    uint32_t rights[1024];
    char memo[32];
};

struct GroupEntryMid {
    uint32_t id;
    char name[16];
    uint32_t rightCount;
    uint32_t rights[100];
    char memo[32];
};

// The short name has 8 bytes, and the short parser can fill all of them.
struct GroupEntryShort {
    uint32_t id;
    char name[8];
    uint32_t rightCount;
    uint32_t rights[100];
    char memo[32];
};

// The long parsers set reusable from an optional seventh field, or to 0 when that field is absent.
template <size_t RightCapacity>
struct UserEntryLongOf {
    uint32_t size;
    uint32_t id;
    uint32_t groupId;
    char name[128];
    char password[128];
    uint32_t rightCount;
    uint32_t rights[RightCapacity];
    char memo[32];
    uint32_t reusable;
    uint8_t reserved[32];
};
using UserEntryLong = UserEntryLongOf<1024>;
using UserEntryLong320 = UserEntryLongOf<320>;

struct UserEntryMid {
    uint32_t id;
    uint32_t groupId;
    char name[16];
    char password[16];
    uint32_t rightCount;
    uint32_t rights[100];
    char memo[32];
    uint32_t reusable;
};

struct UserEntryShort {
    uint32_t id;
    uint32_t groupId;
    char name[8];
    char password[8];
    uint32_t rightCount;
    uint32_t rights[100];
    char memo[32];
    uint32_t reusable;
};

// These assertions fix the record layouts. For example, RightEntry is 4 + 32 + 32 = 68 bytes,
// GroupEntryLong is 4 + 4 + 128 + 4 + 4096 + 32 = 4268, and UserEntryLong is 12 + 128 + 128 + 4 +
// 4096 + 32 + 4 + 32 = 4436.
static_assert(sizeof(RightEntryEx) == 72);
static_assert(sizeof(RightEntry) == 68);
static_assert(sizeof(GroupEntryLong) == 4268);
static_assert(sizeof(GroupEntryLong320) == 1452);
static_assert(sizeof(GroupEntryMidLarge) == 4156);
static_assert(sizeof(GroupEntryMid) == 456);
static_assert(sizeof(GroupEntryShort) == 448);
static_assert(sizeof(UserEntryLong) == 4436);
static_assert(sizeof(UserEntryLong320) == 1620);
static_assert(sizeof(UserEntryMid) == 480);
static_assert(sizeof(UserEntryShort) == 464);
