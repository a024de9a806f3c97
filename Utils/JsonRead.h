// Lenient reads of JSON values: reading a value as another type never fails and never throws.
// - a text or container read as a number gives 0, and so does a number outside the target's
//   range (a boolean reads as 1 or 0, a fractional number in range is cut toward zero);
// - a number or container read as text gives "", a boolean gives "true" or "false";
// - a boolean read from a number, text or container is true when non-zero or non-empty;
// - a member of a non-object, or an element of a non-array or past its end, is null.
// SDK code never calls the library's as*() or operator[] on a value it has not checked: it reads
// answers through these.
#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

int32_t JsonReadInt32(const Json::Value& value);
uint32_t JsonReadUInt32(const Json::Value& value);
int64_t JsonReadInt64(const Json::Value& value);
uint64_t JsonReadUInt64(const Json::Value& value);
double JsonReadDouble(const Json::Value& value);
bool JsonReadBool(const Json::Value& value);
std::string JsonReadString(const Json::Value& value);

// The member's value, or the shared null value when the value is not an object, the key is null
// or the member is absent.
const Json::Value& JsonMember(const Json::Value& value, const char* key);
// The element's value, or the shared null value when the value is not an array or the index is past its end.
const Json::Value& JsonElement(const Json::Value& value, uint32_t index);

enum class JsonParseResult { Parsed, Invalid, ReaderFailed };
// Parses a device's JSON text as all answers and packets are read: comments allowed and
// dropped, any value at the root, nothing after the first value looked at, no trailing
// commas. The root is null unless the text parsed; ReaderFailed means the reader gave up
// (nesting too deep, memory exhausted) rather than finding the text invalid.
JsonParseResult JsonParseAnswer(const char* text, size_t length, Json::Value& root);
