// Base64 of the secure requests: the standard alphabet with "=" padding, no line breaks.
#pragma once

#include <string>

class CBase64Codec {
public:
    // True; false (logged) when the coder cannot be built.
    static bool Encode(const std::string& bytes, std::string& text);
    // Characters outside the alphabet are skipped. False (logged) when the coder cannot be
    // built; a text that yields no bytes at all is no Base64 either and gives false too.
    static bool Decode(const std::string& text, std::string& bytes);
};
