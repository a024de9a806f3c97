// Which found files the host sees: recordings of the types "tnv" and "mp4" (any case) become
// the host's record of one file; pictures and every other type do not.
#pragma once

#include <cstdint>

#include "RecordFileRecords.h"
#include "mediaFileFind/MediaFileItem.h"

// 1 when the item was accepted and the record filled; 0 otherwise (the record untouched).
int32_t FillRecordFileInfo(const MediaFileItem* item, RecordFileInfo* record);
