/*
 * Implements the result set over one prepared statement: the constructor caches the column count,
 * Next steps the statement and tracks the end, and each getter checks the statement and the column
 * index before reading the current row. Ownership decides cleanup: an owned statement (from
 * CppSQLite3DB::RunQuery) is finalized here, and a borrowed one (from
 * CppSQLite3Statement::RunQuery) is left to its statement object, which must outlive the set.
 */
#include "storage/CppSQLite3Query.h"

#include "storage/CppSQLite3Text.h"

#include <sqlite3.h>

using namespace cppsqlite3;

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool atEnd, bool owns)
    : m_db(db), m_statement(statement), m_atEnd(atEnd), m_columns(sqlite3_column_count(statement)), m_owns(owns) {}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_db(other.m_db), m_statement(other.m_statement), m_atEnd(other.m_atEnd), m_columns(other.m_columns),
      m_owns(other.m_owns) {
    // With the source's pointer cleared, its destructor and Finalize return early, so the
    // statement is finalized once.
    other.m_statement = nullptr;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
    if (this == &other) return *this;
    try {
        // The current statement is released first; errors are dropped because the operator is
        // noexcept.
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
    m_db = other.m_db;
    m_statement = other.m_statement;
    m_atEnd = other.m_atEnd;
    m_columns = other.m_columns;
    m_owns = other.m_owns;
    other.m_statement = nullptr;
    return *this;
}

// A destructor must not throw, so a failing finalize is swallowed; call Finalize to see it.
CppSQLite3Query::~CppSQLite3Query() {
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3Query::CheckStatement() const {
    if (!m_statement) ThrowWrapper(L"Null Virtual Machine pointer");
}

void CppSQLite3Query::CheckColumn(int column) const {
    CheckStatement();
    // m_columns was cached at construction; an index of -1 or of m_columns throws.
    if (column < 0 || column >= m_columns) ThrowWrapper(L"Invalid field index requested");
}

int CppSQLite3Query::ColumnCount() const {
    CheckStatement();
    return m_columns;
}

int CppSQLite3Query::ColumnIndex(const std::wstring& name) const {
    CheckStatement();
    // Linear and exact; when names repeat, the first matching column wins.
    for (int i = 0; i < m_columns; ++i) {
        if (FromUtf8(sqlite3_column_name(m_statement, i)) == name) return i;
    }
    ThrowWrapper(L"Invalid field name requested");
}

std::wstring CppSQLite3Query::ColumnName(int column) const {
    CheckColumn(column);
    return FromUtf8(sqlite3_column_name(m_statement, column));
}

std::wstring CppSQLite3Query::ColumnDeclaredType(int column) const {
    CheckColumn(column);
    return FromUtf8(sqlite3_column_decltype(m_statement, column));
}

int CppSQLite3Query::ColumnType(int column) const {
    CheckColumn(column);
    // SQLite types values per row, so this is the type of the value in the current row, which can
    // differ between rows of one column.
    return sqlite3_column_type(m_statement, column);
}

std::optional<std::wstring> CppSQLite3Query::ColumnText(int column) const {
    CheckColumn(column);
    // Checked first so that a NULL is told apart from an empty string.
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL) return std::nullopt;
    return FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)));
}

std::optional<std::wstring> CppSQLite3Query::ColumnText(const std::wstring& name) const {
    return ColumnText(ColumnIndex(name));
}

int32_t CppSQLite3Query::GetInteger(int column, int32_t nullValue) const {
    // IsNull also checks the column, so the read below only runs on a valid index; SQLite converts
    // a text or real value, so "42" gives 42.
    if (IsNull(column)) return nullValue;
    return sqlite3_column_int(m_statement, column);
}

int32_t CppSQLite3Query::GetInteger(const std::wstring& name, int32_t nullValue) const {
    return GetInteger(ColumnIndex(name), nullValue);
}

int64_t CppSQLite3Query::GetInteger64(int column, int64_t nullValue) const {
    if (IsNull(column)) return nullValue;
    return sqlite3_column_int64(m_statement, column);
}

int64_t CppSQLite3Query::GetInteger64(const std::wstring& name, int64_t nullValue) const {
    return GetInteger64(ColumnIndex(name), nullValue);
}

double CppSQLite3Query::GetReal(int column, double nullValue) const {
    if (IsNull(column)) return nullValue;
    return sqlite3_column_double(m_statement, column);
}

double CppSQLite3Query::GetReal(const std::wstring& name, double nullValue) const {
    return GetReal(ColumnIndex(name), nullValue);
}

std::wstring CppSQLite3Query::GetText(int column, const std::wstring& nullValue) const {
    std::optional<std::wstring> text = ColumnText(column);
    return text ? *text : nullValue;
}

std::wstring CppSQLite3Query::GetText(const std::wstring& name, const std::wstring& nullValue) const {
    return GetText(ColumnIndex(name), nullValue);
}

const unsigned char* CppSQLite3Query::GetBlob(int column, int& length) const {
    CheckColumn(column);
    // The count must be taken after the bytes and in the same form: asking for another form
    // converts the value and frees the bytes already handed out.
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(m_statement, column));
    length = sqlite3_column_bytes(m_statement, column);
    return bytes;
}

const unsigned char* CppSQLite3Query::GetBlob(const std::wstring& name, int& length) const {
    return GetBlob(ColumnIndex(name), length);
}

bool CppSQLite3Query::IsNull(int column) const {
    CheckColumn(column);
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

bool CppSQLite3Query::IsNull(const std::wstring& name) const { return IsNull(ColumnIndex(name)); }

bool CppSQLite3Query::AtEnd() const {
    CheckStatement();
    return m_atEnd;
}

void CppSQLite3Query::Next() {
    CheckStatement();
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_DONE) {
        m_atEnd = true;
    } else if (result == SQLITE_ROW) {
        m_atEnd = false;
    } else {
        // The statement is finished either way; an owner that is not this set resets it.
        if (m_owns) {
            sqlite3_finalize(m_statement);
        } else {
            sqlite3_reset(m_statement);
        }
        // Leaving the set without a statement makes every later call throw "Null Virtual Machine
        // pointer" instead of touching a finished statement.
        m_statement = nullptr;
        ThrowSqlite(m_db, result);
    }
}

void CppSQLite3Query::Finalize() {
    // A borrowed statement is left untouched, pointer included; its owner finalizes it.
    if (!m_statement || !m_owns) return;
    const int result = sqlite3_finalize(m_statement);
    // Cleared before the check so that the destructor does not finalize it again after a failure.
    m_statement = nullptr;
    if (result != SQLITE_OK) ThrowSqlite(m_db, result);
}
