/*
 * Implements the connection around one sqlite3 handle: Open, Close and SetBusyWait manage it, and
 * the other calls check that it is open first. Prepare compiles the SQL as UTF-8. PrepareStatement
 * wraps the result for binding, while RunQuery steps it once and gives it to a query that owns it,
 * on which QueryInteger builds.
 */
#include "storage/CppSQLite3DB.h"

#include "storage/CppSQLite3Text.h"

#include <sqlite3.h>

#include <climits>

using namespace cppsqlite3;

namespace {

// atoi's reading: leading blanks, an optional sign, digits up to the first other character;
// clamped instead of overflowing.
int ParseLeadingInteger(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // The value is held in 64 bits and capped at INT_MAX + 1 so that a minus sign still reaches
    // INT_MIN: "-2147483648" gives INT_MIN, while "99999999999" stops at 2147483648 and is cut to
    // INT_MAX.
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

CppSQLite3DB::~CppSQLite3DB() {
    try {
        Close();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3DB::CheckOpen() const {
    if (!m_db) ThrowWrapper(L"Database not open");
}

void CppSQLite3DB::Open(const std::wstring& path) {
    // Any open handle is released first, so a reopened connection does not keep the old file open.
    Close();
    sqlite3* db = nullptr;
    const int result =
        sqlite3_open_v2(ToUtf8(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite may hand back a handle even when opening fails; its message is used when there is
    // one, otherwise the code's generic text, and the handle is closed before throwing.
    if (result != SQLITE_OK) {
        const CppSQLite3Exception error(result, db ? FromUtf8(sqlite3_errmsg(db)) : FromUtf8(sqlite3_errstr(result)));
        sqlite3_close(db);
        throw error;
    }
    m_db = db;
    SetBusyWait(m_busyWaitMs);
}

void CppSQLite3DB::Close() {
    if (!m_db) return;
    const int result = sqlite3_close(m_db);
    // m_db is cleared only after a successful close; when sqlite3_close refuses, for example with
    // SQLITE_BUSY while statements are unfinalized, the handle stays for another try.
    if (result != SQLITE_OK) ThrowSqlite(m_db, result);
    m_db = nullptr;
}

void CppSQLite3DB::SetBusyWait(int milliseconds) {
    m_busyWaitMs = milliseconds;
    if (m_db) sqlite3_busy_timeout(m_db, milliseconds);
}

int64_t CppSQLite3DB::LastInsertId() const {
    CheckOpen();
    return sqlite3_last_insert_rowid(m_db);
}

sqlite3_stmt* CppSQLite3DB::Prepare(const std::wstring& sql) {
    CheckOpen();
    const std::string text = ToUtf8(sql);
    sqlite3_stmt* statement = nullptr;
    // With length -1 SQLite reads up to the NUL; any text after the first statement is ignored.
    const int result = sqlite3_prepare_v2(m_db, text.c_str(), -1, &statement, nullptr);
    if (result != SQLITE_OK) ThrowSqlite(m_db, result);
    if (!statement) ThrowWrapper(L"Null Virtual Machine pointer");  // empty text or only a comment
    return statement;
}

CppSQLite3Statement CppSQLite3DB::PrepareStatement(const std::wstring& sql) {
    CheckOpen();
    return CppSQLite3Statement(m_db, Prepare(sql));
}

int CppSQLite3DB::ExecuteCommand(const std::wstring& sql) {
    CppSQLite3Statement statement = PrepareStatement(sql);
    statement.ExecuteCommand();
    return 0;
}

CppSQLite3Query CppSQLite3DB::RunQuery(const std::wstring& sql) {
    sqlite3_stmt* statement = Prepare(sql);
    const int result = sqlite3_step(statement);
    if (result == SQLITE_DONE || result == SQLITE_ROW) {
        return CppSQLite3Query(m_db, statement, result == SQLITE_DONE, true);
    }
    const CppSQLite3Exception error(result, FromUtf8(sqlite3_errmsg(m_db)));
    sqlite3_finalize(statement);
    throw error;
}

int CppSQLite3DB::QueryInteger(const std::wstring& sql) {
    CppSQLite3Query query = RunQuery(sql);
    if (query.AtEnd() || query.ColumnCount() < 1) ThrowWrapper(L"Invalid scalar query");
    const std::optional<std::wstring> text = query.ColumnText(0);
    // Reading the column as text means a REAL 3.7 gives 3, "12abc" gives 12 and a NULL gives 0.
    return ParseLeadingInteger(text ? ToUtf8(*text).c_str() : nullptr);
}

bool CppSQLite3DB::HasTable(const std::wstring& name) {
    CppSQLite3Statement statement =
        PrepareStatement(L"select count(*) from sqlite_master where type='table' and name=?;");
    statement.BindText(1, name);
    CppSQLite3Query query = statement.RunQuery();
    if (query.AtEnd()) ThrowWrapper(L"Invalid scalar query");
    // count(*) always yields one row; the bound name cannot change the SQL, whatever quotes it
    // holds.
    return query.GetInteger(0, 0) > 0;
}
