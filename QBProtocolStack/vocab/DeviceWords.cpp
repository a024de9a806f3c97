/*
 * Translates between device protocol words and the SDK's numbers. Answer words and resolution
 * names go through case-insensitive table lookups, and the "enable::mode" and enable texts go
 * through parse and format pairs. The parsers read at most `length` bytes and write only the
 * record fields they recognise. The formatters build the text in a std::string and copy it out
 * with Emit, which refuses any buffer that cannot hold the text and its terminator.
 */
#include "vocab/DeviceWords.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct NamedNumber {
    const char* name;
    int32_t number;
};

// The listed numbers are 0, 1, 3, 4 and 13 to 15, so ResultTextToCode never returns any other
// number except -1.
const NamedNumber kResultWords[] = {{"OK", 0},  {"InValidAuthority", 1}, {"ResouceLimited", 3},
                                    {"Error", 4}, {"Read_Limit", 13}, {"PreviewOpened", 14},
                                    {"CompressOpened", 15}};

// Where a number has two names, the first is the one the number turns into.
const NamedNumber kResolutions[] = {
    {"D1", 0},          {"HD1", 1},         {"BCIF", 2},        {"2CIF", 2},        {"CIF", 3},
    {"QCIF", 4},        {"VGA", 5},         {"QVGA", 6},        {"SVCD", 7},        {"QQVGA", 8},
    {"SVGA", 9},        {"XVGA", 10},       {"WXGA", 11},       {"SXGA", 12},       {"WSXGA", 13},
    {"UXGA", 14},       {"WUXGA", 15},      {"ND1", 16},        {"720", 17},        {"1080", 18},
    {"1_3M", 19},       {"1280x960", 19},   {"2_5M", 20},       {"1872x1408", 20},  {"5M", 21},
    {"3744x1408", 21},  {"3M", 22},         {"2048x1536", 22},  {"5_0M", 23},       {"2432x2048", 23},
    {"1_2M", 24},       {"1216x1024", 24},  {"1408x1024", 25},  {"3296x2472", 26},  {"5_1M", 27},
    {"2560x1920", 27},  {"960H", 28},       {"DV720P", 29},     {"2560x1600", 30},  {"2336x1752", 31},
    {"2592x2048", 32},  {"960x540", 33},    {"640x352", 34},    {"640x400", 35},    {"320x192", 36},
    {"320x176", 37},
};
// Fails the build when a row is added or removed without this count being changed too.
static_assert(sizeof(kResolutions) / sizeof(kResolutions[0]) == 46);

const char* const kEncodeModes[] = {"ImgQlty-First", "Fluency-First", "Auto"};

// The longest enable or mode field the parsers accept; a longer field makes them return -1.
constexpr size_t kMaxFieldLength = 31;

template <size_t N>
int32_t Lookup(const NamedNumber (&table)[N], const char* name, int32_t absent) {
    if (!name) return absent;
    for (const NamedNumber& row : table)
        if (strcasecmp(row.name, name) == 0) return row.number;
    return absent;
}

// Needs room for the text and its terminator: a 7-character text fits only when bufferSize is at
// least 8, and then 7 goes to `written`. A null buffer or a zero size also gives -1.
int32_t Emit(const std::string& text, char* buffer, uint32_t bufferSize, uint32_t* written) {
    if (!buffer || text.size() >= bufferSize) return -1;
    memcpy(buffer, text.c_str(), text.size() + 1);
    if (written) *written = static_cast<uint32_t>(text.size());
    return 0;
}

}  // namespace

int32_t ResultTextToCode(const char* word) { return Lookup(kResultWords, word, -1); }

int32_t ResolutionToNumber(const char* name) { return Lookup(kResolutions, name, 255); }

const char* NumberToResolution(int32_t number) {
    for (const NamedNumber& row : kResolutions)
        if (row.number == number) return row.name;
    return "Original";
}

// Example: "0::fluency-first" sets enable 0 and mode 1. Text without "::" returns 0 and leaves the
// record untouched, and an unknown mode word leaves mode as it was. Any nonzero number before "::"
// counts as enabled, and a non-number reads as 0.
int32_t ParseEncodeModeText(const char* text, int32_t length, EncodeModeRecord* record) {
    if (!text || length <= 0 || !record) return -1;
    // strnlen stops at the first NUL or at `length`, so an unterminated buffer is read only up to
    // length bytes.
    const std::string bounded(text, strnlen(text, static_cast<size_t>(length)));
    const size_t separator = bounded.find("::");
    if (separator == std::string::npos) return 0;
    const std::string enable = bounded.substr(0, separator);
    std::string rest = bounded.substr(separator + 2);
    if (enable.size() > kMaxFieldLength) return -1;
    record->enable = atoi(enable.c_str()) != 0 ? 1 : 0;
    // A third part is ignored: the mode word is only read when it is the last part.
    if (rest.find("::") != std::string::npos) return 0;
    if (rest.size() > kMaxFieldLength) return -1;
    for (int32_t mode = 0; mode < 3; ++mode)
        if (strcasecmp(rest.c_str(), kEncodeModes[mode]) == 0) record->mode = mode;
    return 0;
}

int32_t FormatEncodeModeText(const EncodeModeRecord* record, char* buffer, uint32_t bufferSize, uint32_t* written) {
    if (!record) return -1;
    // Any mode other than 1 or 2 is written as the first word.
    const char* mode = record->mode == 1 ? kEncodeModes[1] : record->mode == 2 ? kEncodeModes[2] : kEncodeModes[0];
    return Emit(std::string(record->enable ? "1" : "0") + "::" + mode, buffer, bufferSize, written);
}

int32_t ParseEnableText(const char* text, int32_t length, EnableRecord* record) {
    if (!text || length <= 0 || !record) return -1;
    const std::string bounded(text, strnlen(text, static_cast<size_t>(length)));
    // Without "::", the whole text is the enable field.
    const std::string enable = bounded.substr(0, bounded.find("::"));
    if (enable.size() > kMaxFieldLength) return -1;
    record->enable = atoi(enable.c_str()) != 0 ? 1 : 0;
    return 0;
}

int32_t FormatEnableText(const EnableRecord* record, char* buffer, uint32_t bufferSize, uint32_t* written) {
    if (!record) return -1;
    return Emit(record->enable ? "1" : "0", buffer, bufferSize, written);
}
