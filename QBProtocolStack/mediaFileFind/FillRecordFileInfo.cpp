/*
 * Turns one found MediaFileItem into the host's RecordFileInfo. The type must be exactly three
 * characters equal to "tnv" or "mp4" in any case; only then is the record replaced by
 * EmptyRecordFileInfo() and filled.
 */
#include "mediaFileFind/FillRecordFileInfo.h"

#include <strings.h>

#include <cstring>

#include "VersionedCopy.h"

int32_t FillRecordFileInfo(const MediaFileItem* item, RecordFileInfo* record) {
    if (item == nullptr || record == nullptr) return 0;
    const char* type = item->type;
    // strnlen stops at the type array's 12 bytes even without a terminator; "mp4x" has length 4
    // and is refused.
    const size_t length = strnlen(type, sizeof item->type);
    const bool accepted = (length == 3 && (strncasecmp(type, "tnv", 3) == 0 || strncasecmp(type, "mp4", 3) == 0));
    if (!accepted) return 0;
    *record = EmptyRecordFileInfo();
    record->channel = item->channel;
    CopyRecordText(record->fileName.name, sizeof record->fileName.name, item->filePath, sizeof item->filePath);
    record->length = item->length;
    record->startTime = item->startTime;
    record->endTime = item->endTime;
    return 1;
}
