// Conversions between the words and time texts of the device protocol and the numbers and
// time record the SDK's own structures carry. Unlisted words and numbers are never errors:
// each converter gives its stated default.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

#include "DateTimeRecord.h"


// Reads "yyyy-mm-dd hh:mm:ss" (widths are maxima, one-digit fields are fine). True only when
// all six fields were read; fields before the point of failure are written.
bool StringToTime(const char* text, DateTimeRecord* record);
// "y-m-d h:m:s" without leading zeros.
std::string TimeToString(const DateTimeRecord* record);

std::string SplitModeToString(int32_t mode);
int32_t StringToSplitMode(const char* text);

// Device classes are compared without regard to ASCII case; "ARC" and "A" both give 12.
std::string DeviceClassToString(uint32_t deviceClass);
int32_t StringToDeviceClass(const char* text);

std::string ProtocolTypeToString(uint32_t protocolType);
int32_t StringToProtocolType(const char* text);

std::string StreamTypeToString(int32_t streamType);
int32_t StringToStreamType(std::string text);

enum ApplyResultFlags : uint32_t {
    kApplyNeedRestart = 0x01,
    kApplyNeedReboot = 0x02,
    kApplyWriteFileError = 0x04,
    kApplyCapsNotSupport = 0x08,
    kApplyValidateFailed = 0x10,
};
// The flags named by a non-empty JSON array of words; 0 for anything else.
uint32_t ParseApplyResult(const Json::Value& options);

std::string DefinitionToString(int32_t definition);
int32_t StringToDefinition(const std::string& text);

std::string AudioCodecToString(uint32_t codec);
void StringToAudioCodec(const std::string& text, int32_t* codec);

// Copies what stands between the first `begin` and the next `end` into the buffer (cleared
// first). Returns the position just after `begin`, or null when a marker is missing or the
// content does not fit with its terminator.
const char* ExtractBetween(const char* text, const char* begin, const char* end, char* buffer, int32_t size);

// The "object" member of a JSON answer, read leniently; 0 when the text is not JSON.
uint32_t ParseObjectId(const char* json, size_t length);
