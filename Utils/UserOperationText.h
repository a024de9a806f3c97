// Operation texts for user management (add, delete and modify groups and users, change a
// password), built from the rights records.
#pragma once

#include <cstdint>

#include "RightsRecords.h"

enum UserOperation : int32_t {
    kAddGroup = 0,
    kDeleteGroup = 1,
    kModifyGroup = 2,
    kAddUser = 3,
    kDeleteUser = 4,
    kModifyUser = 5,
    kChangePassword = 6,
};

// The record kind says what the records are: groups are GroupEntryMidLarge (kind 1),
// GroupEntryLong (kind 2) or GroupEntryMid (others); users are UserEntryMid (kind 0) or
// UserEntryLong (others). The second record is the old state for operations 2, 5 and 6.
// Writes the text without a terminator and its length; 0, or -1.
int32_t BuildUserOperationText(int32_t operation, const void* record, const void* secondRecord, char* buffer,
                               uint32_t* written, uint32_t bufferSize, uint32_t maxNameLength,
                               uint32_t maxPasswordLength, int32_t withFlag, int32_t recordKind);
// The same texts from GroupEntryShort and UserEntryShort records; logs nothing.
int32_t BuildUserOperationTextShort(int32_t operation, const void* record, const void* secondRecord, char* buffer,
                                    uint32_t* written, uint32_t bufferSize, int32_t withFlag);

enum LongEntryConversion : int32_t {
    kGroupMidToLong = 1,
    kUserMidToLong = 2,
    kGroupMidLargeToLong = 3,
};
void ConvertToLongEntry(int32_t kind, void* longRecord, const void* source);
// Copies only what both size fields cover.
void CopyGroupEntryLong(const GroupEntryLong* source, GroupEntryLong* target);
void CopyGroupEntryLong320(const GroupEntryLong320* source, GroupEntryLong320* target);
