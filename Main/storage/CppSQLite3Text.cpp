/*
 * Converts text between wide strings and SQLite's byte strings, and raises SQLite or wrapper
 * failures as CppSQLite3Exception.
 */
#include "storage/CppSQLite3Text.h"

#include <SFStreamConvert.h>

namespace cppsqlite3 {

std::string ToUtf8(const std::wstring& text) {
    SF_SOFT_BASE::CSFStreamConvert convert(text.c_str(), 65001);
    return convert.GetMultiByteString();
}

std::wstring FromUtf8(const char* text) {
    // A null pointer converts as empty text.
    SF_SOFT_BASE::CSFStreamConvert convert(text ? text : "", 65001);
    return convert.GetWideString();
}

void ThrowSqlite(sqlite3* db, int code) {
    // Without a connection, the message comes from the code alone.
    throw CppSQLite3Exception(code, db ? FromUtf8(sqlite3_errmsg(db)) : FromUtf8(sqlite3_errstr(code)));
}

void ThrowWrapper(const wchar_t* detail) { throw CppSQLite3Exception(kCppSQLiteError, detail); }

}  // namespace cppsqlite3
