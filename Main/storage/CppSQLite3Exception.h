// Every failure of the SQLite wrapper: SQLite's result code (or 1000 for the wrapper's own
// errors) and the message "<code name>[<code>]: <detail>".
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kCppSQLiteError = 1000;

class CppSQLite3Exception {
public:
    CppSQLite3Exception(int32_t code, const std::wstring& detail);
    virtual ~CppSQLite3Exception() = default;

    int32_t Code() const { return m_code; }
    const std::wstring& Message() const { return m_message; }

    // "SQLITE_OK" .. "SQLITE_RANGE" for 0 to 25, "SQLITE_ROW", "SQLITE_DONE",
    // "CPPSQLITE_ERROR" for 1000, "UNKNOWN_ERROR" for any other code.
    static const wchar_t* CodeName(int32_t code);

private:
    int32_t m_code;
    std::wstring m_message;
};
