/*
 * Implements a prepared statement that can be bound and run many times: the Bind calls set 1-based
 * parameters, ExecuteCommand steps once and resets for reuse, and RunQuery resets and steps before
 * handing out a query that borrows the statement. Moving transfers the statement, and Finalize or
 * the destructor finalizes it once.
 */
#include "storage/CppSQLite3Statement.h"

#include "storage/CppSQLite3Text.h"

#include <sqlite3.h>

using namespace cppsqlite3;

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : m_db(other.m_db), m_statement(other.m_statement) {
    // The source keeps no pointer, so only this object finalizes the statement.
    other.m_statement = nullptr;
}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept {
    if (this == &other) return *this;
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
    m_db = other.m_db;
    m_statement = other.m_statement;
    other.m_statement = nullptr;
    return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() {
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3Statement::CheckDatabase() const {
    if (!m_db) ThrowWrapper(L"Database not open");
}

void CppSQLite3Statement::CheckStatement() const {
    if (!m_statement) ThrowWrapper(L"Null Virtual Machine pointer");
}

void CppSQLite3Statement::CheckBind(int result, const wchar_t* detail) const {
    // The message carries the fixed detail, not SQLite's text: binding index 0, for example,
    // throws SQLITE_RANGE[25] with "Error binding int param".
    if (result != SQLITE_OK) throw CppSQLite3Exception(result, detail);
}

void CppSQLite3Statement::BindText(int index, const std::wstring& text) {
    CheckStatement();
    const std::string utf8 = ToUtf8(text);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed on
    // return; the length counts bytes, not characters.
    CheckBind(sqlite3_bind_text(m_statement, index, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT),
              L"Error binding string param");
}

void CppSQLite3Statement::BindInteger(int index, int32_t value) {
    CheckStatement();
    CheckBind(sqlite3_bind_int(m_statement, index, value), L"Error binding int param");
}

void CppSQLite3Statement::BindInteger64(int index, int64_t value) {
    CheckStatement();
    CheckBind(sqlite3_bind_int64(m_statement, index, value), L"Error binding int param");
}

void CppSQLite3Statement::BindReal(int index, double value) {
    CheckStatement();
    CheckBind(sqlite3_bind_double(m_statement, index, value), L"Error binding double param");
}

void CppSQLite3Statement::BindBlob(int index, const void* bytes, int length) {
    CheckStatement();
    // Copied as well, so the caller may free its buffer after the call.
    CheckBind(sqlite3_bind_blob(m_statement, index, bytes, length, SQLITE_TRANSIENT), L"Error binding blob param");
}

void CppSQLite3Statement::BindNull(int index) {
    CheckStatement();
    CheckBind(sqlite3_bind_null(m_statement, index), L"Error binding NULL param");
}

int CppSQLite3Statement::ExecuteCommand() {
    CheckDatabase();
    CheckStatement();
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_DONE) {
        // Read before the reset: the number of rows this run changed.
        const int changes = sqlite3_changes(m_db);
        const int reset = sqlite3_reset(m_statement);
        if (reset != SQLITE_OK) ThrowSqlite(m_db, reset);
        return changes;
    }
    // Any result other than DONE fails, SQLITE_ROW included, so a statement that returns rows
    // throws "SQLITE_ROW[100]"; under the v2 interface the reset reports the step's error, so its
    // code is preferred when it is set.
    const int reset = sqlite3_reset(m_statement);
    ThrowSqlite(m_db, reset != SQLITE_OK ? reset : result);
}

CppSQLite3Query CppSQLite3Statement::RunQuery() {
    CheckDatabase();
    CheckStatement();
    // A set made earlier may have left the statement mid-way; the bindings stay.
    sqlite3_reset(m_statement);
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_DONE || result == SQLITE_ROW) {
        // The query borrows the statement, so this object must outlive it, and the query's Next
        // continues this same run.
        return CppSQLite3Query(m_db, m_statement, result == SQLITE_DONE, false);
    }
    const int reset = sqlite3_reset(m_statement);
    ThrowSqlite(m_db, reset != SQLITE_OK ? reset : result);
}

void CppSQLite3Statement::Reset() {
    if (!m_statement) return;
    // Bindings survive a reset, so a rerun needs only the changed ones bound again.
    const int result = sqlite3_reset(m_statement);
    if (result != SQLITE_OK) ThrowSqlite(m_db, result);
}

void CppSQLite3Statement::Finalize() {
    if (!m_statement) return;
    const int result = sqlite3_finalize(m_statement);
    m_statement = nullptr;
    if (result != SQLITE_OK) ThrowSqlite(m_db, result);
}
