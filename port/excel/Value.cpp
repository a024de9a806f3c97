/*
 * Value holds a tagged value: each factory sets the type and fills exactly one payload field
 * (text, number or flag), and the three conversions switch on that type. Empty and Error convert
 * to empty text, 0 and false.
 */
#include "excel.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <strings.h>

namespace excel {

Value Value::Text(std::string text) {
    Value v;
    v.m_type = Type::Text;
    v.m_text = std::move(text);
    return v;
}

Value Value::Number(double number) {
    Value v;
    v.m_type = Type::Number;
    v.m_number = number;
    return v;
}

Value Value::Boolean(bool flag) {
    Value v;
    v.m_type = Type::Boolean;
    v.m_flag = flag;
    return v;
}

Value Value::Error(std::string code) {
    Value v;
    v.m_type = Type::Error;
    v.m_text = std::move(code);
    return v;
}

std::string Value::ToText() const {
    switch (m_type) {
    case Type::Text:
        return m_text;
    case Type::Number: {
        // Shortest text that reads back as the same number: 123456 rather than 123456.0.
        char buf[64];
        // Without a format argument, to_chars gives the shortest text that reads back as the same
        // number. A failed conversion yields empty text rather than a partial buffer.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, m_number);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    case Type::Boolean:
        return m_flag ? "true" : "false";
    case Type::Empty:
    case Type::Error:
        break;
    }
    return {};
}

int32_t Value::ToInt() const {
    switch (m_type) {
    case Type::Number: {
        // NaN and both infinities give 0.
        if (!std::isfinite(m_number)) return 0;
        // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A result outside the
        // int32 range, such as 3e9, gives 0.
        const double r = std::round(m_number);
        if (r < static_cast<double>(INT32_MIN) || r > static_cast<double>(INT32_MAX)) return 0;
        return static_cast<int32_t>(r);
    }
    case Type::Text: {
        // Spaces and tabs are trimmed on both sides, so "  42 " reads as 42. Text that is all
        // blanks gives 0.
        size_t b = m_text.find_first_not_of(" \t");
        size_t e = m_text.find_last_not_of(" \t");
        if (b == std::string::npos) return 0;
        const char* first = m_text.data() + b;
        const char* last = m_text.data() + e + 1;
        // from_chars rejects a leading '+', so one is stepped over here: "+7" gives 7.
        if (*first == '+') ++first;
        int32_t value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        // The whole trimmed text must parse, so "12a", "3.5" and overflowing digits all give 0.
        return (ec == std::errc() && end == last) ? value : 0;
    }
    case Type::Boolean:
        return m_flag ? 1 : 0;
    case Type::Empty:
    case Type::Error:
        break;
    }
    return 0;
}

bool Value::ToBool() const {
    switch (m_type) {
    case Type::Number:
        return m_number != 0;
    case Type::Boolean:
        return m_flag;
    case Type::Text:
        // Only empty text, "0" and "false" in any letter case are false. "FALSE" is false, while "
        // 0" and "no" are true.
        return !(m_text.empty() || m_text == "0" || strcasecmp(m_text.c_str(), "false") == 0);
    case Type::Empty:
    case Type::Error:
        break;
    }
    return false;
}

}  // namespace excel
