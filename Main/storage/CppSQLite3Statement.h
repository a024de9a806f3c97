// A prepared statement of the SQLite wrapper. Values reach SQL only through its parameters
// (counted from 1), never as text pasted into the statement.
#pragma once

#include "storage/CppSQLite3Query.h"

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3Statement {
public:
    CppSQLite3Statement() = default;
    CppSQLite3Statement(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_statement(statement) {}
    CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
    // Finalizes the statement held before, then takes the source's over.
    CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;
    virtual ~CppSQLite3Statement();

    // Values are copied by SQLite.
    void BindText(int index, const std::wstring& text);
    void BindInteger(int index, int32_t value);
    void BindInteger64(int index, int64_t value);
    void BindReal(int index, double value);
    void BindBlob(int index, const void* bytes, int length);
    void BindNull(int index);

    // Runs the statement to completion; the number of rows it changed. The statement is reset
    // and keeps its bindings for the next run.
    int ExecuteCommand();
    // Runs the statement as a query. The set does not own the statement and is valid only
    // while this object holds it and until the next run.
    CppSQLite3Query RunQuery();
    void Reset();
    void Finalize();

private:
    void CheckDatabase() const;
    void CheckStatement() const;
    void CheckBind(int result, const wchar_t* detail) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};
