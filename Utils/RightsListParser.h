// Parsers of the right, group and user list texts: entries separated by "&&", fields by ":",
// right ids by ",". The parsers write only what they fill: callers pass cleared records.
#pragma once

#include <cstdint>

#include "RightsRecords.h"

// 0, or QB_ERROR_INVALID_PARAM for a null argument, or QB_ERROR_INVALID_ANSWER for a malformed list.
int32_t ParseRightItemEx(const char* text, uint32_t length, RightEntryEx* entries, uint32_t* count, void* unused,
                         uint32_t maxCount);
int32_t ParseRightItem(const char* text, uint32_t length, RightEntry* entry);

// 0, or -1. At most 20 groups and 200 users are read.
int32_t ParseGroupListLong(const char* text, uint32_t length, GroupEntryLong* entries, uint32_t* count,
                           uint32_t maxNameLength, uint32_t maxRightCount);
int32_t ParseGroupListLong320(const char* text, uint32_t length, GroupEntryLong320* entries, uint32_t* count,
                              uint32_t maxNameLength, uint32_t maxRightCount);
int32_t ParseUserListLong(const char* text, uint32_t length, UserEntryLong* entries, uint32_t* count,
                          uint32_t* special, uint32_t maxNameLength, uint32_t maxPasswordLength,
                          uint32_t maxRightCount);
int32_t ParseUserListLong320(const char* text, uint32_t length, UserEntryLong320* entries, uint32_t* count,
                             uint32_t* special, uint32_t maxNameLength, uint32_t maxPasswordLength,
                             uint32_t maxRightCount);

enum ShortListKind : int32_t { kShortListRights = 0, kShortListGroups = 1, kShortListUsers = 2 };
// Entries of the given kind into an array of RightEntry, GroupEntryShort or UserEntryShort.
// The result of the last entry's parser, or -1.
int32_t ParseShortList(int32_t kind, const char* text, int32_t length, void* entries, uint32_t* count,
                       uint32_t* special);
int32_t ParseGroupEntryShort(const char* text, int32_t length, GroupEntryShort* entry);
int32_t ParseUserEntryShort(const char* text, int32_t length, UserEntryShort* entry, uint32_t* special);

// At most 100 numbers of at most 7 characters each; 0, or -1.
int32_t ParseIntList(const char* text, int32_t length, uint32_t* numbers, uint32_t* count);
// The numbers joined by ","; -1 when the text would pass maxLength. The text is not terminated.
int32_t FormatIntList(char* buffer, const uint32_t* numbers, int32_t count, uint32_t* written, uint32_t maxLength);
