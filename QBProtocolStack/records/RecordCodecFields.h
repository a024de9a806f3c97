// Member readers and writers shared by the record codecs: presence rules, text conversion and
// the arrays of numbers.
#pragma once

#include <json/value.h>

#include <cstdint>

#include "JsonRead.h"
#include "JsonString.h"
#include "records/RecordCodecs.h"
#include "core/RecordText.h"

namespace recordcodec {

inline const Json::Value& Member(const Json::Value& object, const char* key) { return JsonMember(object, key); }
inline bool Present(const Json::Value& object, const char* key) { return !Member(object, key).isNull(); }

inline void ReadInt(const Json::Value& object, const char* key, int32_t& field) {
    const Json::Value& value = Member(object, key);
    if (!value.isNull()) field = JsonReadInt32(value);
}

inline void ReadBool(const Json::Value& object, const char* key, int32_t& field) {
    const Json::Value& value = Member(object, key);
    if (!value.isNull()) field = JsonReadBool(value) ? 1 : 0;
}

// Read even when missing: a missing member clears the field.
template <size_t N>
void ReadText(const Json::Value& object, const char* key, char (&field)[N]) {
    GetJsonString(Member(object, key), field, static_cast<int32_t>(N), true);
}

template <size_t N>
void ReadTextWhenPresent(const Json::Value& object, const char* key, char (&field)[N]) {
    if (Present(object, key)) ReadText(object, key, field);
}

inline void ReadSeconds(const Json::Value& object, const char* key, SdkTimeRecord& time) {
    const Json::Value& value = Member(object, key);
    if (!value.isNull()) SecondsToUtcTime(JsonReadInt64(value), &time);
}

inline void ReadCompactTime(const Json::Value& object, const char* key, SdkTimeRecord& time) {
    const Json::Value& value = Member(object, key);
    if (!value.isString()) return;
    CompactTextToTime(JsonReadString(value).c_str(), &time);
}

inline void ReadIntArray(const Json::Value& object, const char* key, int32_t& count, int32_t (&items)[kRecordArrayMax]) {
    const Json::Value& value = Member(object, key);
    if (!value.isArray()) return;
    const uint32_t n = value.size() < kRecordArrayMax ? value.size() : kRecordArrayMax;
    count = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) items[i] = JsonReadInt32(JsonElement(value, i));
}

template <size_t N>
void WriteText(Json::Value& object, const char* key, const char (&field)[N], bool convert) {
    SetJsonString(object[key], FixedText(field).c_str(), convert);
}

inline void WriteInt(Json::Value& object, const char* key, int32_t value) { object[key] = Json::Value(Json::Int(value)); }
inline void WriteBool(Json::Value& object, const char* key, int32_t value) { object[key] = Json::Value(value != 0); }

inline void WriteSeconds(Json::Value& object, const char* key, const SdkTimeRecord& time) {
    object[key] = Json::Value(Json::UInt(static_cast<uint32_t>(LocalTimeToSeconds(time))));
}

inline void WriteCompactTime(Json::Value& object, const char* key, const SdkTimeRecord& time) {
    object[key] = Json::Value(TimeToCompactText(time));
}

// Left out altogether when the count is 0 or less; never more than the array holds.
inline void WriteIntArray(Json::Value& object, const char* key, int32_t count, const int32_t (&items)[kRecordArrayMax]) {
    if (count <= 0) return;
    const int32_t n = count < kRecordArrayMax ? count : kRecordArrayMax;
    Json::Value& array = object[key];
    for (int32_t i = 0; i < n; ++i) array.append(Json::Value(Json::Int(items[i])));
}

}  // namespace recordcodec
