// Two text forms of device records: "::"-separated colon records and lists of "&&"-separated
// entries.
#pragma once

#include <cstddef>
#include <cstdint>

struct ColonRecord {
    uint32_t leading;  // untouched
    int32_t enable;
    int32_t numberA;
    char text16[16];
    int32_t numberB;
    int32_t numberC;
    char text128[128];
    char secondText128[128];
    char text48[48];
};
static_assert(sizeof(ColonRecord) == 340);

struct AmpersandEntry {
    uint32_t id;
    int32_t enable;
    char text32[32];
    char text256[256];
    int32_t number;
    char convertedText256[256];
    char convertedText64[64];
    char secondText32[32];
    char thirdText32[32];
    int32_t optionalNumber;  // with flag 0x08
    uint8_t modeIsDefault;
    char optionalText63[63];  // with flag 0x20
    char optionalText64[64];  // with flag 0x10
    uint8_t reserved[128];
};
static_assert(sizeof(AmpersandEntry) == 944);
static_assert(offsetof(AmpersandEntry, optionalNumber) == 684);
static_assert(offsetof(AmpersandEntry, optionalText64) == 752);

constexpr uint32_t kAmpersandEntryBlockSize = 9448;
constexpr size_t kAmpersandEntryCapacity = 10;

struct AmpersandEntryBlock {
    uint32_t size;  // 9448
    uint32_t count;
    AmpersandEntry entries[kAmpersandEntryCapacity];
};
static_assert(sizeof(AmpersandEntryBlock) == kAmpersandEntryBlockSize);

enum AmpersandFlags : uint32_t {
    kAmpersandOptionalNumber = 0x08,
    kAmpersandOptionalText64 = 0x10,
    kAmpersandModeAndText = 0x20,
};

// 0, or -1 at the first bad field (the fields before it stay written).
int32_t ParseColonRecord(const char* text, int32_t length, ColonRecord* record);
// Writes at most bufferSize-1 characters and a terminator; 0, -1 when it does not fit, or
// QB_ERROR_INVALID_PARAM for a null argument.
int32_t FormatColonRecord(const ColonRecord* record, char* buffer, uint32_t bufferSize, uint32_t* written);

int32_t ParseAmpersandEntryList(const char* text, int32_t length, AmpersandEntryBlock* block, uint32_t* flags);
// *size: the buffer's size in, the text's length out (also when it stops for lack of room).
int32_t FormatAmpersandEntryList(const AmpersandEntryBlock* block, char* buffer, uint32_t* size, uint32_t flags);
