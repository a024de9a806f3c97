// A forward-only result set of the SQLite wrapper, positioned on its first row (or at end)
// when made. Columns are counted from 0; a column named by text is looked up exactly, letter
// case included. Every failure is thrown as CppSQLite3Exception.
#pragma once

#include "storage/CppSQLite3Exception.h"

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    // owns: the set finalizes the statement; otherwise the statement's owner does.
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool atEnd, bool owns);
    // Moving takes the statement over; the source is left without one.
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    virtual ~CppSQLite3Query();

    int ColumnCount() const;
    int ColumnIndex(const std::wstring& name) const;
    std::wstring ColumnName(int column) const;
    std::wstring ColumnDeclaredType(int column) const;
    // 1 integer, 2 float, 3 text, 4 blob, 5 NULL.
    int ColumnType(int column) const;

    // Nothing for NULL.
    std::optional<std::wstring> ColumnText(int column) const;
    std::optional<std::wstring> ColumnText(const std::wstring& name) const;
    int32_t GetInteger(int column, int32_t nullValue) const;
    int32_t GetInteger(const std::wstring& name, int32_t nullValue) const;
    // Times are stored as 64-bit seconds, so that dates after 2038 keep.
    int64_t GetInteger64(int column, int64_t nullValue) const;
    int64_t GetInteger64(const std::wstring& name, int64_t nullValue) const;
    double GetReal(int column, double nullValue) const;
    double GetReal(const std::wstring& name, double nullValue) const;
    std::wstring GetText(int column, const std::wstring& nullValue) const;
    std::wstring GetText(const std::wstring& name, const std::wstring& nullValue) const;
    // The value's bytes and their count; valid until the next call on this set.
    const unsigned char* GetBlob(int column, int& length) const;
    const unsigned char* GetBlob(const std::wstring& name, int& length) const;
    bool IsNull(int column) const;
    bool IsNull(const std::wstring& name) const;

    bool AtEnd() const;
    void Next();
    void Finalize();

private:
    void CheckStatement() const;
    void CheckColumn(int column) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_atEnd = true;
    int m_columns = 0;
    bool m_owns = false;
};
