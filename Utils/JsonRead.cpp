/*
 * Reads values from a JsonCpp tree without throwing: each reader accepts a set of value types and
 * returns 0, false or an empty text for the rest. JsonMember and JsonElement return the shared
 * null value when the key or index is absent, so lookups can be chained. JsonParseAnswer parses an
 * answer text with a reader kept per thread.
 */
#include "JsonRead.h"

#include <json/reader.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Reads any number into the integer type, 0 when it lies outside the type's range.
template <class Integer>
Integer ReadInteger(const Json::Value& value) {
    using Limits = std::numeric_limits<Integer>;
    // A number outside the type's range gives 0, not a cut value: -1 read as uint32_t gives 0.
    switch (value.type()) {
    case Json::intValue: {
        const Json::Int64 v = value.asInt64();
        if constexpr (Limits::is_signed) {
            return v >= Json::Int64(Limits::min()) && v <= Json::Int64(Limits::max()) ? Integer(v) : 0;
        } else {
            return v >= 0 && Json::UInt64(v) <= Json::UInt64(Limits::max()) ? Integer(v) : 0;
        }
    }
    case Json::uintValue: {
        const Json::UInt64 v = value.asUInt64();
        return v <= Json::UInt64(Limits::max()) ? Integer(v) : 0;
    }
    case Json::realValue: {
        const double v = std::trunc(value.asDouble());
        // The bounds as doubles: max() + 1 is a power of two and exact, unlike max() itself.
        const double low = double(Limits::min());
        // For int32_t, max()/2 + 1 is 2^30, and doubled it is 2^31 exactly; 2147483647.9 truncates
        // to 2147483647 and is kept, while 2147483648.0 gives 0.
        const double high = 2.0 * double(Integer(Limits::max() / 2 + 1));
        return std::isfinite(v) && v >= low && v < high ? Integer(v) : 0;
    }
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        return 0;
    }
}

}  // namespace

int32_t JsonReadInt32(const Json::Value& value) { return ReadInteger<int32_t>(value); }
uint32_t JsonReadUInt32(const Json::Value& value) { return ReadInteger<uint32_t>(value); }
int64_t JsonReadInt64(const Json::Value& value) { return ReadInteger<int64_t>(value); }
uint64_t JsonReadUInt64(const Json::Value& value) { return ReadInteger<uint64_t>(value); }

double JsonReadDouble(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::booleanValue:
        return value.asDouble();
    default:
        return 0.0;
    }
}

bool JsonReadBool(const Json::Value& value) {
    switch (value.type()) {
    case Json::booleanValue:
        return value.asBool();
    case Json::intValue:
        return value.asInt64() != 0;
    case Json::uintValue:
        return value.asUInt64() != 0;
    case Json::realValue:
        return value.asDouble() != 0.0;
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        // Any non-empty string counts as true, "false" and "0" included.
        return value.getString(&begin, &end) && end != begin;
    }
    case Json::arrayValue:
    case Json::objectValue:
        return !value.empty();
    default:
        return false;
    }
}

std::string JsonReadString(const Json::Value& value) {
    switch (value.type()) {
    case Json::stringValue:
        return value.asString();
    case Json::booleanValue:
        return value.asBool() ? "true" : "false";
    default:
        // Numbers, null, arrays and objects give an empty text.
        return {};
    }
}

const Json::Value& JsonMember(const Json::Value& value, const char* key) {
    if (key == nullptr || !value.isObject()) return Json::Value::nullSingleton();
    // find searches for the key without adding a member.
    const Json::Value* member = value.find(key, key + std::strlen(key));
    return member ? *member : Json::Value::nullSingleton();
}

const Json::Value& JsonElement(const Json::Value& value, uint32_t index) {
    if (!value.isArray() || index >= value.size()) return Json::Value::nullSingleton();
    return value[Json::ArrayIndex(index)];
}

namespace {

std::unique_ptr<Json::CharReader> MakeAnswerReader() {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Comments, text after the root value, duplicate keys and a root of any type are accepted;
    // trailing commas and special floats (NaN, infinity) are not.
    builder["allowComments"] = true;
    builder["allowTrailingCommas"] = false;
    builder["strictRoot"] = false;
    builder["failIfExtra"] = false;
    builder["rejectDupKeys"] = false;
    builder["allowSpecialFloats"] = false;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

}  // namespace

JsonParseResult JsonParseAnswer(const char* text, size_t length, Json::Value& root) {
    root = Json::Value();
    if (!text) return JsonParseResult::Invalid;
    try {
        // Built once per thread on first use, so threads never share a reader.
        thread_local const std::unique_ptr<Json::CharReader> reader = MakeAnswerReader();
        // The text need not end in a zero, since the end pointer bounds it.
        if (reader->parse(text, text + length, &root, nullptr)) return JsonParseResult::Parsed;
        root = Json::Value();
        return JsonParseResult::Invalid;
    } catch (...) {
        root = Json::Value();
        return JsonParseResult::ReaderFailed;
    }
}
