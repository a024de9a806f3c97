// Text fields of requests and answers: every converter reads and writes JSON strings here.
#pragma once

#include <json/value.h>

#include <cstdint>

// Zeroes the buffer, then copies a JSON string into it (at most size-1 bytes), converting from
// UTF-8 to the local code page when asked. False when the value is not a string.
bool GetJsonString(const Json::Value& value, char* buffer, int32_t bufferSize, bool convert);
// GetJsonString with conversion, skipped for a null buffer or a null value.
void GetJsonAnsiString(const Json::Value& value, char* buffer, int32_t bufferSize);
// Replaces the value with a JSON string of the text; false for a null text.
bool SetJsonString(Json::Value& value, const char* text, bool convert);
bool SetJsonAnsiString(Json::Value& value, const char* text);
