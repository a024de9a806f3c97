// A connection of the SQLite wrapper: one database file, opened read-write (created when
// missing), waiting up to its busy time-out for a locked file. Every failure is thrown as
// CppSQLite3Exception; an operation on a closed connection throws "Database not open".
//
// The text forms (ExecuteCommand, RunQuery, QueryInteger) take fixed SQL only; anything that
// comes from outside goes through PrepareStatement and its bound parameters.
#pragma once

#include "storage/CppSQLite3Query.h"
#include "storage/CppSQLite3Statement.h"

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3DB {
public:
    static constexpr int kDefaultBusyWaitMs = 60000;

    CppSQLite3DB() = default;
    // One owner per connection: copying would close it twice.
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    // A failure to close is swallowed here; call Close to see it.
    virtual ~CppSQLite3DB();

    void Open(const std::wstring& path);
    // Nothing when closed.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    // 0 or less: no waiting. Kept for the next Open when closed.
    void SetBusyWait(int milliseconds);
    int64_t LastInsertId() const;

    CppSQLite3Statement PrepareStatement(const std::wstring& sql);
    // Runs one statement to completion; 0.
    int ExecuteCommand(const std::wstring& sql);
    // A result set that owns its statement.
    CppSQLite3Query RunQuery(const std::wstring& sql);
    // The first column of the first row, read as a decimal integer the way atoi does.
    int QueryInteger(const std::wstring& sql);
    // True when a table of exactly this name exists.
    bool HasTable(const std::wstring& name);

private:
    void CheckOpen() const;
    sqlite3_stmt* Prepare(const std::wstring& sql);

    sqlite3* m_db = nullptr;
    int m_busyWaitMs = kDefaultBusyWaitMs;
};
