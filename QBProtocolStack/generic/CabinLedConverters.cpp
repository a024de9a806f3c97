/*
 * Converts cabin LED requests and answers. A schedule entry's seven numbers are written as one
 * text with kEntryWrite and read back with kEntryRead. Content fields are copied member by member,
 * and the encoding is a single number. On reading, at most kEntries schedule entries are taken.
 */
#include "generic/CabinLedConverters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "JsonRead.h"
#include "Utf8Cut.h"

namespace {

constexpr const char* kScheduleMember = "TimeSection";
// Writing pads to two digits, so {1,8,0,0,17,30,0} gives "1 08:00:00-17:30:00". The read format
// uses plain %d, so it accepts padded and unpadded times alike.
constexpr const char* kEntryWrite = "%d %02d:%02d:%02d-%02d:%02d:%02d";
constexpr const char* kEntryRead = "%d %d:%d:%d-%d:%d:%d";
constexpr uint32_t kEntries = 8;

}  // namespace

bool EncodeCabinLedSetTimeScheduleParams(const QB_CabinLedScheduleSetting& input, Json::Value& params) {
    params["index"] = input.nIndex;
    for (const QB_CabinLedScheduleEntry& entry : input.stuEntries) {
        // An entry whose first number is 0 or less is left out, so the array holds only the
        // enabled entries in their order; with none enabled, the member is not written at all.
        if (entry.nValues[0] <= 0) continue;
        const int32_t* v = entry.nValues;
        char text[128];
        std::snprintf(text, sizeof text, kEntryWrite, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        params[kScheduleMember].append(text);
    }
    return true;
}

bool EncodeCabinLedGetTimeScheduleParams(const QB_CabinLedIndexQuery& input, Json::Value& params) {
    params["index"] = input.nIndex;
    return true;
}

bool DecodeCabinLedGetTimeScheduleResult(const Json::Value& result, QB_CabinLedSchedule& output) {
    const Json::Value& list = JsonMember(result, kScheduleMember);
    if (!list.isArray()) return false;
    // Entries past the eighth are ignored, and no count is written to the output here.
    const uint32_t count = std::min(list.size(), kEntries);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t* v = output.stuEntries[i].nValues;
        const std::string text = JsonReadString(JsonElement(list, i));
        if (std::sscanf(text.c_str(), kEntryRead, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) != 7) return false;
    }
    return true;
}

bool EncodeCabinLedGetContentParams(const QB_CabinLedContentQuery& input, Json::Value& params) {
    // The content selector goes out under the same "index" key that the schedule calls use for
    // their index.
    params["index"] = input.nSelector;
    return true;
}

bool DecodeCabinLedGetContentResult(const Json::Value& result, QB_CabinLedContentInfo& output) {
    const Json::Value& content = JsonMember(result, "content");
    output.nMsgId = JsonReadInt32(JsonMember(content, "MsgId"));
    output.nEffect = JsonReadInt32(JsonMember(content, "Effect"));
    output.nSpeed = JsonReadInt32(JsonMember(content, "Speed"));
    output.nDuration = JsonReadInt32(JsonMember(content, "Duration"));
    // Zeroing first gives an empty, terminated text when "Text" is missing or not a string. It
    // also keeps a terminator after a cut copy.
    std::memset(output.szText, 0, sizeof output.szText);
    const Json::Value& text = JsonMember(content, "Text");
    if (text.isString()) {
        const std::string value = JsonReadString(text);
        // A text longer than the field loses its end, never half a character.
        std::memcpy(output.szText, value.data(), Utf8CutLength(value.data(), value.size(), sizeof output.szText - 1));
    }
    return true;
}

bool DecodeCabinLedGetCharacterEncodingResult(const Json::Value& result, QB_CabinLedCharacterEncoding& output) {
    output.nEncoding = JsonReadInt32(JsonMember(result, "encoding"));
    return true;
}
