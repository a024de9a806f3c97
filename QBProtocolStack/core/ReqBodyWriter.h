// Writes a JSON value as the exact one-line text that goes on the wire as a request body.
// Devices compare these bodies byte for byte in places (digests, signatures), so the form is
// fixed here rather than left to the JSON library's writers.
#pragma once

#include <json/value.h>

#include <string>

class CReqBodyWriter {
public:
    explicit CReqBodyWriter(std::string& out) : m_out(out) {}

    // Replaces the output with the value's text and one line feed; always true.
    bool Write(const Json::Value& value);
    // Appends the text of one value, without the final line feed.
    void WriteValue(const Json::Value& value);

private:
    void WriteQuoted(const char* begin, const char* end);
    void WriteReal(double value);

    std::string& m_out;
};

// The body text of a value, line feed included.
std::string WriteReqBody(const Json::Value& value);
