// Found record files turned into the SDK's entries, and their order.
#pragma once

#include <cstdint>
#include <vector>

#include "SdkTime.h"

struct RecordFileEntry {
    uint32_t channel;
    char fileName[124];
    uint32_t frameCount;  // always 0
    uint32_t sizeKB;
    DateTime6 start;
    DateTime6 end;
    uint32_t numberD;
    uint32_t numberE;
    uint8_t type;
    uint8_t marked;
    uint8_t byteF;
    uint8_t byteG;
};
static_assert(sizeof(RecordFileEntry) == 196);

// A record file as the device's file finder reports it.
struct FoundRecordFile {
    uint32_t channel;
    DateTime6 start;
    DateTime6 end;
    uint32_t size32;
    uint64_t size64;
    const char* name;
    uint8_t flag;
    uint8_t firstExtra;
    uint8_t secondExtra;
    uint32_t numberD;
    uint32_t numberE;
    std::vector<uint32_t> eventCodes;
    std::vector<uint32_t> flagCodes;
};

// 1 when the file overlaps the window and has the wanted type (0: any), with the entry filled;
// 0 otherwise. With `clip`, the times are cut to the window.
int32_t ConvertRecordFileInfo(const FoundRecordFile& file, RecordFileEntry* entry, const DateTime6& windowStart,
                              const DateTime6& windowEnd, bool clip, int32_t wantedType);
// Earliest start first; equal starts keep their order.
void SortRecordFiles(std::vector<RecordFileEntry*>& files);
