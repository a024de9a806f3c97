/*
 * Builds each exception's message from the code's name, the code in brackets and the detail, so
 * code 5 with detail "database is locked" reads "SQLITE_BUSY[5]: database is locked".
 */
#include "storage/CppSQLite3Exception.h"

CppSQLite3Exception::CppSQLite3Exception(int32_t code, const std::wstring& detail)
    : m_code(code), m_message(std::wstring(CodeName(code)) + L"[" + std::to_wstring(code) + L"]: " + detail) {}

const wchar_t* CppSQLite3Exception::CodeName(int32_t code) {
    static const wchar_t* const names[] = {
        L"SQLITE_OK",       L"SQLITE_ERROR",    L"SQLITE_INTERNAL", L"SQLITE_PERM",     L"SQLITE_ABORT",
        L"SQLITE_BUSY",     L"SQLITE_LOCKED",   L"SQLITE_NOMEM",    L"SQLITE_READONLY", L"SQLITE_INTERRUPT",
        L"SQLITE_IOERR",    L"SQLITE_CORRUPT",  L"SQLITE_NOTFOUND", L"SQLITE_FULL",     L"SQLITE_CANTOPEN",
        L"SQLITE_PROTOCOL", L"SQLITE_EMPTY",    L"SQLITE_SCHEMA",   L"SQLITE_TOOBIG",   L"SQLITE_CONSTRAINT",
        L"SQLITE_MISMATCH", L"SQLITE_MISUSE",   L"SQLITE_NOLFS",    L"SQLITE_AUTH",     L"SQLITE_FORMAT",
        L"SQLITE_RANGE",
    };
    // The table covers only the primary result codes 0 to 25; extended codes, which are 256 or
    // more, fall through to "UNKNOWN_ERROR".
    if (code >= 0 && code <= 25) return names[code];
    if (code == 100) return L"SQLITE_ROW";
    if (code == 101) return L"SQLITE_DONE";
    if (code == kCppSQLiteError) return L"CPPSQLITE_ERROR";
    return L"UNKNOWN_ERROR";
}
