/*
 * Asks for the next batch of found files and decodes each element of "params"."items" into a
 * heap-allocated MediaFileItem owned by the request. ReadItem copies numbers and texts, and the
 * time, flag and summary helpers turn the device's words and time strings into the item's binary
 * fields. Items are cleared at the start of every decode, so pointers from Item() stop pointing at
 * live items once DecodeResult runs again, even when that answer is refused.
 */
#include "mediaFileFind/ReqMediaFileFindFindNextFile.h"

#include <cstring>
#include <new>

#include "JsonRead.h"
#include "JsonString.h"
#include "vocab/ProtocolConverters.h"

namespace {

// The index of each word is its bit number, matching E_RECORD_FILE_FLAG; "Event" is index 3, so it
// sets 1u << 3 = 8.
const char* const kFlagWords[] = {"Timing", "Manual", "Marked", "Event", "Mosaic",
                                  "Cutout", "LeaveWord", "TalkbackLocalSide", "TalkbackRemoteSide"};

// A missing key leaves the time as it was, which on a fresh item is zero apart from its dwSize.
void ReadTime(const Json::Value& item, const char* key, SdkTimeRecord& time) {
    const Json::Value& value = JsonMember(item, key);
    if (value.isNull()) return;
    StringToTime(JsonReadString(value).c_str(), &time);
}

// ["Timing","Event"] gives 1 | 8 = 9. Unknown words are ignored, and a non-array gives 0.
uint32_t ReadFlags(const Json::Value& list) {
    uint32_t flags = 0;
    if (!list.isArray()) return flags;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string word = JsonReadString(JsonElement(list, i));
        for (uint32_t bit = 0; bit < std::size(kFlagWords); ++bit)
            if (word == kFlagWords[bit]) flags |= 1u << bit;
    }
    return flags;
}

// Only entries whose "Key" is "User" count. Each element of their "Value" array becomes one
// summary, stored at index userSummaryCount. Copying stops once the count reaches 10, even when
// the summaries are spread over several entries.
void ReadUserSummaries(const Json::Value& summaries, MediaFileItem& item) {
    if (!summaries.isArray() || summaries.empty()) return;
    for (Json::ArrayIndex i = 0; i < summaries.size(); ++i) {
        const Json::Value& entry = JsonElement(summaries, i);
        if (JsonReadString(JsonMember(entry, "Key")) != "User") continue;
        const Json::Value& values = JsonMember(entry, "Value");
        if (!values.isArray()) continue;
        for (Json::ArrayIndex v = 0; v < values.size() && item.userSummaryCount < 10; ++v) {
            const Json::Value& value = JsonElement(values, v);
            MediaFileUserSummary& summary = item.userSummaries[item.userSummaryCount];
            // dwSize is set before the times are read, so a summary without times still carries
            // its size.
            summary.startTime.dwSize = sizeof(SdkTimeRecord);
            summary.endTime.dwSize = sizeof(SdkTimeRecord);
            ReadTime(value, "StartTime", summary.startTime);
            ReadTime(value, "EndTime", summary.endTime);
            const Json::Value& user = JsonMember(value, "UserInfo");
            GetJsonString(JsonMember(user, "Name"), summary.name, sizeof summary.name, true);
            GetJsonString(JsonMember(user, "Memo"), summary.memo, sizeof summary.memo, true);
            ++item.userSummaryCount;
        }
    }
}

void ReadItem(const Json::Value& element, MediaFileItem& item) {
    item.channel = JsonReadInt32(JsonMember(element, "Channel"));
    item.length = JsonReadUInt32(JsonMember(element, "Length"));
    ReadTime(element, "StartTime", item.startTime);
    ReadTime(element, "EndTime", item.endTime);
    item.duration = JsonReadUInt32(JsonMember(element, "Duration"));
    GetJsonString(JsonMember(element, "Type"), item.type, sizeof item.type, false);
    item.flags = ReadFlags(JsonMember(element, "Flags"));
    const Json::Value& events = JsonMember(element, "Events");
    // Events past the 32nd are dropped. Slots beyond the list's length stay zero from the item's
    // value-initialisation.
    if (events.isArray())
        for (Json::ArrayIndex i = 0; i < events.size() && i < 32; ++i)
            GetJsonString(JsonElement(events, i), item.events[i], sizeof item.events[i], false);
    item.summaryOffset = JsonReadUInt32(JsonMember(element, "SummaryOffset"));
    item.repeat = JsonReadInt32(JsonMember(element, "Repeat"));
    GetJsonString(JsonMember(element, "WorkDir"), item.workDir, sizeof item.workDir, true);
    item.workDirSN = JsonReadInt32(JsonMember(element, "WorkDirSN"));
    item.overwrites = JsonReadInt32(JsonMember(element, "Overwrites"));
    item.disk = JsonReadInt32(JsonMember(element, "Disk"));
    item.partition = JsonReadInt32(JsonMember(element, "Partition"));
    item.cluster = JsonReadInt32(JsonMember(element, "Cluster"));
    GetJsonString(JsonMember(element, "FilePath"), item.filePath, sizeof item.filePath, true);
    item.compressed = JsonReadInt32(JsonMember(element, "Compressed"));
    item.redundant = JsonReadInt32(JsonMember(element, "Redundant"));
    ReadUserSummaries(JsonMember(element, "SummaryNew"), item);
}

}  // namespace

int32_t CReqMediaFileFindFindNextFile::EncodeParams(Json::Value& root) {
    // Sends m_count as given, with no range check here.
    root["params"]["count"] = Json::Value(Json::Int(m_count));
    return 1;
}

int32_t CReqMediaFileFindFindNextFile::DecodeResult(const Json::Value& root) {
    // The list is cleared before the result check, so a refused answer leaves no items from the
    // previous batch.
    m_items.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& items = JsonMember(JsonMember(root, "params"), "items");
    if (!items.isArray()) return 0;
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        // With the nothrow form, a failed allocation skips that element instead of throwing, so
        // ItemCount can be smaller than the answer's list.
        auto item = std::unique_ptr<MediaFileItem>(new (std::nothrow) MediaFileItem());
        if (!item) continue;
        // Both times get dwSize before ReadItem, because ReadTime may leave them unwritten.
        item->startTime.dwSize = sizeof(SdkTimeRecord);
        item->endTime.dwSize = sizeof(SdkTimeRecord);
        ReadItem(JsonElement(items, i), *item);
        m_items.push_back(std::move(item));
    }
    return 0;
}
