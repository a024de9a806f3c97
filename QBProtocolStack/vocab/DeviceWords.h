// Device answer words, resolution names and the encode-mode and enable texts.
#pragma once

#include <cstdint>

// Words are matched without regard to case. -1 when absent.
int32_t ResultTextToCode(const char* word);
// 255 when absent.
int32_t ResolutionToNumber(const char* name);
// The first name of the number, "Original" when none.
const char* NumberToResolution(int32_t number);

struct EncodeModeRecord {
    uint32_t leading;  // untouched
    int32_t enable;
    int32_t mode;  // 0 "ImgQlty-First", 1 "Fluency-First", 2 "Auto"
};

struct EnableRecord {
    uint32_t leading;  // untouched
    int32_t enable;
};

// "enable::mode"; 0, or -1.
int32_t ParseEncodeModeText(const char* text, int32_t length, EncodeModeRecord* record);
// Writes at most bufferSize-1 characters and a terminator; 0, or -1 when it does not fit.
int32_t FormatEncodeModeText(const EncodeModeRecord* record, char* buffer, uint32_t bufferSize, uint32_t* written);
int32_t ParseEnableText(const char* text, int32_t length, EnableRecord* record);
int32_t FormatEnableText(const EnableRecord* record, char* buffer, uint32_t bufferSize, uint32_t* written);
