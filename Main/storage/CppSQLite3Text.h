// Text and error plumbing shared by the SQLite wrapper's classes. The wrapper's callers speak
// wide text; SQLite is spoken to in UTF-8, which holds the same characters.
#pragma once

#include "storage/CppSQLite3Exception.h"

#include <sqlite3.h>

#include <string>

namespace cppsqlite3 {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const char* text);

// Throws the code with the connection's current error message.
[[noreturn]] void ThrowSqlite(sqlite3* db, int code);
// Throws one of the wrapper's own errors (code 1000).
[[noreturn]] void ThrowWrapper(const wchar_t* detail);

}  // namespace cppsqlite3
