/*
 * Turns a JSON value into one line of body text by walking it recursively. Scalars are printed
 * directly. Strings are escaped and cut at their first zero byte. Arrays come out as "[ a, b ]"
 * and objects as "{ "k" : v }", with members in byte order of their names, so equal values always
 * give equal bytes. Reals get 16 significant digits and an exponent of at least three digits.
 * Write clears the caller's string and ends with a line feed, while WriteValue only appends, so it
 * can also write a value nested in a larger text.
 */
#include "core/ReqBodyWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    // 24 characters hold any 64-bit integer, since the longest, the signed minimum, takes 20;
    // to_chars writes no NUL, so result.ptr marks where the digits end.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, result.ptr);
}

// Names are ordered by their bytes taken unsigned; a name that is a prefix of another comes first.
bool NameLess(std::string_view a, std::string_view b) {
    // memcmp compares the bytes as unsigned; over the shared length "ab" and "abc" give 0, so the
    // shorter name comes first.
    const size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common);
    return order != 0 ? order < 0 : a.size() < b.size();
}

// Text ends at its first zero byte, as the devices read it.
std::string_view UpToNul(const char* begin, const char* end) {
    // A name such as "a\0b" is cut to "a"; without a zero byte the whole range is kept.
    const void* nul = std::memchr(begin, '\0', static_cast<size_t>(end - begin));
    return {begin, nul ? static_cast<const char*>(nul) - begin : static_cast<size_t>(end - begin)};
}

}  // namespace

bool CReqBodyWriter::Write(const Json::Value& value) {
    m_out.clear();
    WriteValue(value);
    m_out.push_back('\n');
    return true;
}

void CReqBodyWriter::WriteValue(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
        m_out.append("null");
        break;
    case Json::intValue:
        AppendInteger(m_out, value.asLargestInt());
        break;
    case Json::uintValue:
        AppendInteger(m_out, value.asLargestUInt());
        break;
    case Json::realValue:
        WriteReal(value.asDouble());
        break;
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (value.getString(&begin, &end)) {
            WriteQuoted(begin, end);
        } else {
            // When getString yields no text, the value is still written, as the empty string.
            m_out.append("\"\"");
        }
        break;
    }
    case Json::booleanValue:
        m_out.append(value.asBool() ? "true" : "false");
        break;
    case Json::arrayValue: {
        m_out.append("[ ");
        const Json::ArrayIndex size = value.size();
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            if (i != 0) m_out.append(", ");
            WriteValue(value[i]);  // an index never set reads as null
        }
        m_out.append(" ]");
        break;
    }
    case Json::objectValue: {
        // The views point into the value's own name storage and stay valid only while the value is
        // not changed.
        std::vector<std::pair<std::string_view, const Json::Value*>> members;
        members.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it) {
            const char* nameEnd = nullptr;
            const char* name = it.memberName(&nameEnd);
            members.emplace_back(UpToNul(name, nameEnd), &*it);
        }
        // A stable sort keeps the original order for names that are equal after the cut at a zero
        // byte, and both such members are written.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
        m_out.append("{ ");
        bool first = true;
        for (const auto& [name, member] : members) {
            if (!first) m_out.append(", ");
            first = false;
            WriteQuoted(name.data(), name.data() + name.size());
            m_out.append(" : ");
            WriteValue(*member);
        }
        m_out.append(" }");
        break;
    }
    }
}

void CReqBodyWriter::WriteQuoted(const char* begin, const char* end) {
    const std::string_view text = UpToNul(begin, end);
    m_out.push_back('"');
    for (const char c : text) {
        switch (c) {
        case '"': m_out.append("\\\""); break;
        case '\\': m_out.append("\\\\"); break;
        case '/': m_out.append("\\/"); break;
        case '\b': m_out.append("\\b"); break;
        case '\f': m_out.append("\\f"); break;
        case '\n': m_out.append("\\n"); break;
        case '\r': m_out.append("\\r"); break;
        case '\t': m_out.append("\\t"); break;
        default: m_out.push_back(c); break;
        }
    }
    m_out.push_back('"');
}

// "%#.16g" as the devices' peers print it: the exponent always has at least three digits
// (1.000000000000000e+016), where the C library here prints two.
void CReqBodyWriter::WriteReal(double value) {
    char text[40];
    // The '#' flag keeps the point and trailing zeros, so 1.0 prints as 1.000000000000000.
    const int length = std::snprintf(text, sizeof(text), "%#.16g", value);
    // A negative length is an output error; nothing is appended for the value then.
    if (length <= 0) return;
    // The clamp keeps the view inside the buffer should snprintf report more than it wrote; the
    // widest double, -1.797693134862316e+308, takes 23 characters.
    std::string_view printed(text, static_cast<size_t>(std::min<int>(length, sizeof(text) - 1)));
    const size_t e = printed.find('e');
    // Text with no 'e' (inf, nan, 123.4567890123456) or with 'e' as its last character is copied
    // as printed.
    if (e == std::string_view::npos || e + 2 > printed.size()) {
        m_out.append(printed);
        return;
    }
    m_out.append(printed.substr(0, e + 2));  // mantissa, 'e' and the sign
    const std::string_view digits = printed.substr(e + 2);
    // 1.000000000000000e+16 has the digits "16", so one '0' is added to give e+016; e+308 is left
    // as it is.
    for (size_t n = digits.size(); n < 3; ++n) m_out.push_back('0');
    m_out.append(digits);
}

std::string WriteReqBody(const Json::Value& value) {
    std::string body;
    // The temporary writer only refers to body, which outlives it and is returned.
    CReqBodyWriter(body).Write(value);
    return body;
}
