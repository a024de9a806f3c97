// The plain Win32-layout records that every exported framework signature uses.
// Coordinates are signed 32-bit values; a rectangle's right and bottom edges are exclusive.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/win32_types.h"

struct tagPOINT {
    LONG x;
    LONG y;
};

struct tagSIZE {
    LONG cx;
    LONG cy;
};

struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Header of a notification record; the message-map dispatch only passes it through.
struct tagNMHDR {
    void* hwndFrom;
    uintptr_t idFrom;
    UINT code;
};

// Year, month, day of week, day, hour, minute, second, milliseconds.
struct _SF_SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

static_assert(sizeof(tagPOINT) == 8 && offsetof(tagPOINT, y) == 4);
static_assert(sizeof(tagSIZE) == 8 && offsetof(tagSIZE, cy) == 4);
static_assert(sizeof(tagRECT) == 16 && offsetof(tagRECT, right) == 8 && offsetof(tagRECT, bottom) == 12);
static_assert(sizeof(_SF_SYSTEMTIME) == 16 && offsetof(_SF_SYSTEMTIME, wMilliseconds) == 14);

// What the list control passes (by address, valid during the call) with its item
// notifications: every field is 32 bits wide, 48 bytes in all, whatever the pointer size.
struct SFListItemActivate {
    int32_t hwndFrom;
    int32_t idFrom;
    int32_t code;
    int32_t iItem;     // row
    int32_t iSubItem;  // column
    uint32_t uNewState;
    uint32_t uOldState;
    uint32_t uChanged;
    tagPOINT ptAction;
    int32_t lParam;  // the integer in the item's user-role data
    uint32_t uKeyFlags;
};
static_assert(sizeof(SFListItemActivate) == 48);
static_assert(offsetof(SFListItemActivate, lParam) == 40);
