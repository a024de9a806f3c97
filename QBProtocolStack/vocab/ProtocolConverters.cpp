/*
 * Converts between protocol words and SDK numbers through small tables, and parses and prints the
 * date-time record. Lookups are linear and give a fixed default on no match. Word comparisons are
 * case-sensitive except for device classes. ExtractBetween and ParseObjectId pull single values
 * out of raw answer text.
 */
#include "vocab/ProtocolConverters.h"

#include <json/reader.h>
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "JsonRead.h"

namespace {

struct WordRow {
    int32_t number;
    const char* word;
};

const WordRow kSplitModes[] = {
    {1, "Split1"},   {2, "Split2"},   {4, "Split4"},   {6, "Split6"},   {8, "Split8"},
    {9, "Split9"},   {12, "Split12"}, {16, "Split16"}, {20, "Split20"}, {25, "Split25"},
    {36, "Split36"}, {64, "Split64"}, {144, "Split144"}, {1001, "PIP1"}, {1003, "PIP3"},
};

// Row index + 1 is the class number; 12 reads as "A" (the caller's "ARC" is turned into it).
const char* const kDeviceClasses[] = {"DVR", "NVS", "IPC", "NVR", "SVR", "ITC", "ITS", "NVD", "ATM",
                                      "MATRIX", "IVS", "A", "BSC", "VTO", "VTNC", "ASM", "VTS"};

// Only these classes are written back as words: a class such as 6 or 9, although
// StringToDeviceClass can return it, prints as an empty string.
const WordRow kWrittenDeviceClasses[] = {{1, "DVR"}, {2, "NVS"}, {3, "IPC"}, {4, "NVR"},
                                         {5, "SVR"}, {7, "ITS"}, {8, "NVD"}, {10, "MATRIX"}};

const char* const kProtocolTypes[] = {
    "Local", "Tornil2", "Tornil3", "Rtsp", "Onvif", "AEBell", "Panasonic", "Sony",
    "Dynacolor", "TCWS", "Samsung", "YOKO", "AXIS", "SANYO", "Bosch", "PECLO",
    "Provideo", "ACTi", "Vivotek", "Arecont", "PrivateEH", "IMatek", "Shany", "VideoTrec",
};

// -1 and "Auto" map in both directions; an unlisted number prints as "Main" and an unlisted word
// reads as 0.
const WordRow kStreamTypes[] = {{-1, "Auto"}, {0, "Main"}, {1, "Extra1"}, {2, "Extra2"}, {3, "Extra3"}};

const WordRow kApplyResults[] = {{kApplyNeedRestart, "NeedRestart"},
                                 {kApplyNeedReboot, "NeedReboot"},
                                 {kApplyWriteFileError, "WriteFileError"},
                                 {kApplyCapsNotSupport, "CapsNotSupport"},
                                 {kApplyValidateFailed, "ValidateFailed"}};

const char* const kAudioCodecs[] = {"PCM", "ADPCM", "G.711A", "G.711Mu", "G.726", "G.729", "MPEG2", "AMR", "AAC"};

template <size_t N>
const char* WordOf(const WordRow (&rows)[N], int32_t number, const char* fallback) {
    for (const WordRow& row : rows)
        if (row.number == number) return row.word;
    return fallback;
}

template <size_t N>
int32_t NumberOf(const WordRow (&rows)[N], const char* word, int32_t fallback) {
    for (const WordRow& row : rows)
        if (strcmp(row.word, word) == 0) return row.number;
    return fallback;
}

}  // namespace

bool StringToTime(const char* text, DateTimeRecord* record) {
    if (!text || !record) return false;
    // dwSize and reserved are set before parsing, so even a failed parse leaves them filled.
    record->dwSize = sizeof(DateTimeRecord);
    record->reserved = 0;
    return sscanf(text, "%04d-%02d-%02d %02d:%02d:%02d", &record->year, &record->month, &record->day,
                  &record->hour, &record->minute, &record->second) == 6;
}

std::string TimeToString(const DateTimeRecord* record) {
    char buffer[64] = {};
    // %d prints no leading zeros, so a month of 3 prints as "3"; StringToTime reads this form back
    // while the year has at most four digits.
    snprintf(buffer, sizeof buffer, "%d-%d-%d %d:%d:%d", record->year, record->month, record->day,
             record->hour, record->minute, record->second);
    return buffer;
}

std::string SplitModeToString(int32_t mode) { return WordOf(kSplitModes, mode, ""); }

// Null or an unlisted word gives 1, which is also the number of "Split1".
int32_t StringToSplitMode(const char* text) { return text ? NumberOf(kSplitModes, text, 1) : 1; }

std::string DeviceClassToString(uint32_t deviceClass) {
    return WordOf(kWrittenDeviceClasses, static_cast<int32_t>(deviceClass), "");
}

int32_t StringToDeviceClass(const char* text) {
    if (!text) return 0;
    // "ARC" is turned into "A" so that both reach row 12.
    if (strcasecmp(text, "ARC") == 0) text = "A";
    for (size_t i = 0; i < sizeof kDeviceClasses / sizeof kDeviceClasses[0]; ++i)
        if (strcasecmp(text, kDeviceClasses[i]) == 0) return static_cast<int32_t>(i + 1);
    return 0;
}

std::string ProtocolTypeToString(uint32_t protocolType) {
    // The number is the row index itself, with 0 as "Local"; a number past the table prints as
    // empty.
    return protocolType < sizeof kProtocolTypes / sizeof kProtocolTypes[0] ? kProtocolTypes[protocolType] : "";
}

int32_t StringToProtocolType(const char* text) {
    if (!text) return 0;
    for (size_t i = 0; i < sizeof kProtocolTypes / sizeof kProtocolTypes[0]; ++i)
        if (strcmp(text, kProtocolTypes[i]) == 0) return static_cast<int32_t>(i);
    // An unlisted word gives 0, the same as "Local".
    return 0;
}

std::string StreamTypeToString(int32_t streamType) { return WordOf(kStreamTypes, streamType, "Main"); }

int32_t StringToStreamType(std::string text) { return NumberOf(kStreamTypes, text.c_str(), 0); }

uint32_t ParseApplyResult(const Json::Value& options) {
    // Example: ["NeedReboot", "ValidateFailed"] gives 0x02 | 0x10 = 0x12. An unknown word adds 0,
    // so it changes nothing.
    if (!options.isArray() || options.empty()) return 0;
    uint32_t flags = 0;
    for (const Json::Value& element : options) {
        const std::string word = JsonReadString(element);
        flags |= static_cast<uint32_t>(NumberOf(kApplyResults, word.c_str(), 0));
    }
    return flags;
}

std::string DefinitionToString(int32_t definition) {
    // Only 0 and 1 have words; StringToDefinition gives -1 for anything but those two words.
    return definition == 0 ? "Standard" : definition == 1 ? "High" : "";
}

int32_t StringToDefinition(const std::string& text) {
    return text == "Standard" ? 0 : text == "High" ? 1 : -1;
}

std::string AudioCodecToString(uint32_t codec) {
    // Indexes the table directly; an out-of-range codec prints as "PCM", the same as 0.
    return codec < sizeof kAudioCodecs / sizeof kAudioCodecs[0] ? kAudioCodecs[codec] : "PCM";
}

void StringToAudioCodec(const std::string& text, int32_t* codec) {
    if (!codec) return;
    *codec = 0;
    for (size_t i = 0; i < sizeof kAudioCodecs / sizeof kAudioCodecs[0]; ++i)
        if (text == kAudioCodecs[i]) *codec = static_cast<int32_t>(i);
}

// Unlike ExtractBetweenMarkers, content that does not fit still leaves the buffer cleared.
const char* ExtractBetween(const char* text, const char* begin, const char* end, char* buffer, int32_t size) {
    if (!text || !begin || !end || !buffer || size <= 0) return nullptr;
    const char* found = strstr(text, begin);
    if (!found) return nullptr;
    const char* content = found + strlen(begin);
    const char* stop = strstr(content, end);
    if (!stop) return nullptr;
    // Cleared only once both markers are found; a missing marker leaves the buffer as it was.
    memset(buffer, 0, static_cast<size_t>(size));
    const size_t length = static_cast<size_t>(stop - content);
    // Example: for text "a<x>hi</x>" with markers "<x>" and "</x>" and size 3, the buffer gets
    // "hi" with its terminator from the clearing, and a pointer to 'h' is returned. With size 2
    // the content does not fit, so null is returned and the buffer is all zeros.
    if (length >= static_cast<size_t>(size)) return nullptr;
    memcpy(buffer, content, length);
    return content;
}

uint32_t ParseObjectId(const char* json, size_t length) {
    if (!json) return 0;
    Json::Value root;
    // Any result of JsonParseAnswer other than Parsed gives 0.
    if (JsonParseAnswer(json, length, root) != JsonParseResult::Parsed) return 0;
    return JsonReadUInt32(JsonMember(root, "object"));
}
