/*
 * Moves text between JSON string values and caller-supplied char buffers, converting between UTF-8
 * and the local code page when asked. GetJsonString zeroes the buffer before any check on the
 * value, so a value that is not a string leaves an empty string. GetJsonAnsiString and
 * SetJsonAnsiString are the converting forms.
 */
#include "JsonString.h"

#include <cstring>
#include <string>
#include <vector>

#include "TextConvert.h"
#include "Utf8Cut.h"

bool GetJsonString(const Json::Value& value, char* buffer, int32_t bufferSize, bool convert) {
    if (!buffer || bufferSize < 1) return false;
    memset(buffer, 0, static_cast<size_t>(bufferSize));
    if (!value.isString()) return false;
    const char* begin = nullptr;
    const char* end = nullptr;
    value.getString(&begin, &end);
    // getString may give null pointers; they are read as empty text.
    const std::string text(begin ? begin : "", begin ? static_cast<size_t>(end - begin) : 0);
    if (convert) {
        if (!text.empty()) Utf8StringToAnsiBuffer(text, buffer, bufferSize);
    } else {
        // The bytes go over as they are, but a cut never splits a character.
        const size_t room = static_cast<size_t>(bufferSize) - 1;
        // The buffer is already zeroed, so the byte after the copy ends the text.
        memcpy(buffer, text.data(), Utf8CutLength(text.data(), text.size(), room));
    }
    return true;
}

void GetJsonAnsiString(const Json::Value& value, char* buffer, int32_t bufferSize) {
    // A null value leaves the buffer as it was, not zeroed.
    if (buffer && !value.isNull()) GetJsonString(value, buffer, bufferSize, true);
}

bool SetJsonString(Json::Value& value, const char* text, bool convert) {
    if (!text) return false;
    if (!convert) {
        value = Json::Value(text);
        return true;
    }
    // The converted text may be half as long again as the local text.
    const size_t length = strlen(text);
    std::vector<char> converted(length * 3 / 2 + 1, '\0');
    AnsiToUtf8Buffer(text, static_cast<int32_t>(length), converted.data(), static_cast<int32_t>(converted.size()));
    value = Json::Value(converted.data());
    return true;
}

bool SetJsonAnsiString(Json::Value& value, const char* text) { return SetJsonString(value, text, true); }
