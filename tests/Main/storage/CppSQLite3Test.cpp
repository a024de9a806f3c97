// The SQLite wrapper on real database files in a temporary folder.
#include "storage/CppSQLite3DB.h"

#include "port/excel/WorkbookFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <functional>
#include <string>

using workbook_test::TempDir;

namespace {

// Each char becomes one wchar_t of the same value, so only ASCII text such as these temporary
// paths converts correctly; bytes are not decoded as UTF-8.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Runs the call and gives the exception's code and message; fails when nothing is thrown.
std::pair<int32_t, std::wstring> Thrown(const std::function<void()>& call) {
    // Only CppSQLite3Exception is caught here; any other exception leaves this helper and gtest
    // fails the test on it.
    try {
        call();
    } catch (const CppSQLite3Exception& e) {
        return {e.Code(), e.Message()};
    }
    // Reached only when the call returned normally; the {0, L""} result then also fails the
    // caller's comparison against the expected code or message.
    ADD_FAILURE() << "no exception";
    return {0, L""};
}

class SQLite : public ::testing::Test {
protected:
    void SetUp() override {
        // m_dir is a member, so each test gets a new temporary folder and database file, and rows
        // never carry over between tests.
        m_path = Wide(m_dir.path() + "/test.db");
        m_db.Open(m_path);
        // ID is declared integer primary key, which makes it the rowid; that is why the first
        // insert reports LastInsertId 1.
        m_db.ExecuteCommand(L"create table T(ID integer primary key, Name text, N int, R double, B blob);");
    }
    TempDir m_dir;
    std::wstring m_path;
    CppSQLite3DB m_db;
};

TEST_F(SQLite, BoundValuesRoundTripVerbatim) {
    // Quotes, a statement separator, a comment marker and non-ASCII letters: as a bound parameter
    // the text must come back unchanged and the DROP must never run.
    const std::wstring hostile = L"O'Brien\"; DROP TABLE T; -- ünïcödé";
    CppSQLite3Statement insert = m_db.PrepareStatement(L"insert into T (Name, N, R, B) values (?, ?, ?, ?);");
    insert.BindText(1, hostile);
    insert.BindInteger(2, -7);
    insert.BindReal(3, 2.5);
    // Zero bytes at both ends and 0xFF check that the blob is stored by its length and not cut at
    // the first zero.
    const unsigned char bytes[] = {0, 1, 0xFF, 0};
    insert.BindBlob(4, bytes, sizeof bytes);
    EXPECT_EQ(insert.ExecuteCommand(), 1);
    EXPECT_EQ(m_db.LastInsertId(), 1);
    // The statement is ready for new bindings.
    insert.BindText(1, L"second");
    // Row 2 gets only a Name; N, R and B are NULL, which the read-back below relies on.
    insert.BindNull(2);
    insert.BindNull(3);
    insert.BindNull(4);
    EXPECT_EQ(insert.ExecuteCommand(), 1);

    EXPECT_TRUE(m_db.HasTable(L"T"));
    CppSQLite3Query q = m_db.RunQuery(L"select ID, Name, N, R, B from T order by ID;");
    ASSERT_FALSE(q.AtEnd());
    EXPECT_EQ(q.ColumnCount(), 5);
    EXPECT_EQ(q.ColumnName(1), L"Name");
    // SQLite keeps the declared type as written in the create statement; lowering it makes the
    // check independent of letter case.
    std::wstring declared = q.ColumnDeclaredType(2);
    for (wchar_t& c : declared) c = static_cast<wchar_t>(std::towlower(c));
    EXPECT_EQ(declared, L"int");
    // 3 is SQLite's column type code for text.
    EXPECT_EQ(q.ColumnType(1), 3);
    // Values are read both by column name and by index, so both lookups are covered.
    EXPECT_EQ(q.GetText(L"Name", L""), hostile);
    EXPECT_EQ(q.GetInteger(2, 0), -7);
    EXPECT_EQ(q.GetReal(L"R", 0), 2.5);
    int length = 0;
    const unsigned char* blob = q.GetBlob(4, length);
    ASSERT_EQ(length, 4);
    // The string is built with an explicit length of 4 so the embedded zero bytes take part in the
    // comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob), 4), std::string("\0\1\xFF\0", 4));
    q.Next();
    ASSERT_FALSE(q.AtEnd());
    EXPECT_TRUE(q.IsNull(2));
    // On a NULL column the getters return the caller's default, here -1 and 9.0, instead of a
    // converted 0.
    EXPECT_EQ(q.GetInteger(2, -1), -1);
    EXPECT_EQ(q.GetReal(3, 9.0), 9.0);
    // NULL gives an empty optional, which is distinct from an empty string.
    EXPECT_FALSE(q.ColumnText(3).has_value());
    q.Next();
    EXPECT_TRUE(q.AtEnd());
    EXPECT_EQ(m_db.QueryInteger(L"select count(*) from T;"), 2);
}

TEST_F(SQLite, UpdateAndDeleteCountChangedRows) {
    // All three rows get N = 1, so the update below matches each of them.
    for (int i = 0; i < 3; ++i) m_db.ExecuteCommand(L"insert into T (Name, N) values ('x', 1);");
    CppSQLite3Statement update = m_db.PrepareStatement(L"update T set Name = ? where N = ?;");
    update.BindText(1, L"a'b");
    update.BindInteger(2, 1);
    // ExecuteCommand returns the number of changed rows: 3 for the update, then 1 for the delete.
    EXPECT_EQ(update.ExecuteCommand(), 3);
    CppSQLite3Statement remove = m_db.PrepareStatement(L"delete from T where ID = ?;");
    remove.BindInteger(1, 2);
    EXPECT_EQ(remove.ExecuteCommand(), 1);
    CppSQLite3Statement select = m_db.PrepareStatement(L"select Name from T where Name = ?;");
    select.BindText(1, L"a'b");
    int rows = 0;
    // After deleting ID 2, rows 1 and 3 still have Name a'b, so the loop counts 2.
    for (CppSQLite3Query q = select.RunQuery(); !q.AtEnd(); q.Next()) ++rows;
    EXPECT_EQ(rows, 2);
}

TEST_F(SQLite, TimesAfter2038KeepAllTheirBits) {
    // 2147483648 is 2^31, one past the largest 32-bit signed value; the next two are far beyond it
    // and -1 checks that the sign survives.
    const int64_t times[] = {INT64_C(2147483648), INT64_C(4102444800), INT64_C(32503680000), -1};
    CppSQLite3Statement insert = m_db.PrepareStatement(L"insert into T (ID, R) values (?, ?);");
    for (size_t i = 0; i < std::size(times); ++i) {
        insert.BindInteger(1, static_cast<int32_t>(i + 1));
        insert.BindInteger64(2, times[i]);  // into a double column, as the tool stores times
        insert.ExecuteCommand();
    }
    CppSQLite3Query q = m_db.RunQuery(L"select R from T order by ID;");
    for (int64_t t : times) {
        ASSERT_FALSE(q.AtEnd());
        // R has REAL affinity, so each integer is stored as a double; every value here is below
        // 2^53, so it is exact and converts back to the same 64-bit integer.
        EXPECT_EQ(q.GetInteger64(0, 0), t);
        q.Next();
    }
}

TEST_F(SQLite, FailuresThrowTheirCodeAndMessage) {
    // The misspelled keyword makes preparation fail with SQLITE_ERROR, code 1.
    auto [code, message] = Thrown([&] { m_db.ExecuteCommand(L"create tabel X(a);"); });
    EXPECT_EQ(code, 1);
    // rfind(prefix, 0) == 0 means the message starts with the code's name and number.
    EXPECT_EQ(message.rfind(L"SQLITE_ERROR[1]: ", 0), 0u) << std::string(message.begin(), message.end());
    EXPECT_NE(message.find(L"syntax error"), std::wstring::npos);

    // A constraint failure is not taken for success.
    m_db.ExecuteCommand(L"insert into T (ID) values (1);");
    // A second row with ID 1 breaks the primary key, giving SQLITE_CONSTRAINT, code 19.
    std::tie(code, message) = Thrown([&] { m_db.ExecuteCommand(L"insert into T (ID) values (1);"); });
    EXPECT_EQ(code, 19);
    CppSQLite3Statement dup = m_db.PrepareStatement(L"insert into T (ID) values (?);");
    dup.BindInteger(1, 1);
    EXPECT_EQ(Thrown([&] { dup.ExecuteCommand(); }).first, 19);
    // The statement has one parameter, so binding parameter 9 fails at bind time with
    // SQLITE_RANGE, code 25.
    EXPECT_EQ(Thrown([&] { dup.BindInteger(9, 1); }),
              std::make_pair(int32_t{25}, std::wstring(L"SQLITE_RANGE[25]: Error binding int param")));

    CppSQLite3Query q = m_db.RunQuery(L"select ID, Name, N from T;");
    // The wrapper's own checks use code 1000; an index outside 0..2 is rejected for this
    // three-column query.
    EXPECT_EQ(Thrown([&] { q.GetInteger(7, 0); }).second, L"CPPSQLITE_ERROR[1000]: Invalid field index requested");
    EXPECT_EQ(Thrown([&] { q.GetInteger(-1, 0); }).second, L"CPPSQLITE_ERROR[1000]: Invalid field index requested");
    // Column names are matched by case: "name" does not find the column Name.
    EXPECT_EQ(Thrown([&] { q.ColumnIndex(L"name"); }).second, L"CPPSQLITE_ERROR[1000]: Invalid field name requested");
    q.Finalize();
    // After Finalize the query has no statement, so even AtEnd throws.
    EXPECT_EQ(Thrown([&] { q.AtEnd(); }).second, L"CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");

    EXPECT_EQ(m_db.QueryInteger(L"select count(*) from T where ID = 99;"), 0);
    // count(*) always yields one row, but a scalar query that returns no row throws instead of
    // giving 0.
    EXPECT_EQ(Thrown([&] { m_db.QueryInteger(L"select ID from T where ID = 99;"); }).second,
              L"CPPSQLITE_ERROR[1000]: Invalid scalar query");
    EXPECT_FALSE(m_db.HasTable(L"t"));
    // Both lookups find nothing: a lowercase name, and a name that carries a quote and an
    // always-true clause.
    EXPECT_FALSE(m_db.HasTable(L"T' or '1'='1"));

    // The prefix comes from the code: 26 and negative codes fall back to UNKNOWN_ERROR, while 101
    // is named SQLITE_DONE.
    EXPECT_EQ(CppSQLite3Exception(26, L"x").Message(), L"UNKNOWN_ERROR[26]: x");
    EXPECT_EQ(CppSQLite3Exception(101, L"x").Message(), L"SQLITE_DONE[101]: x");
    EXPECT_EQ(CppSQLite3Exception(-1, L"x").Message(), L"UNKNOWN_ERROR[-1]: x");
}

TEST_F(SQLite, ClosedConnection) {
    m_db.Close();
    m_db.Close();  // nothing the second time
    const std::wstring notOpen = L"CPPSQLITE_ERROR[1000]: Database not open";
    // Each entry point checks for an open connection first and throws the same code 1000 message.
    EXPECT_EQ(Thrown([&] { m_db.ExecuteCommand(L"select 1;"); }).second, notOpen);
    EXPECT_EQ(Thrown([&] { m_db.RunQuery(L"select 1;"); }).second, notOpen);
    EXPECT_EQ(Thrown([&] { m_db.HasTable(L"T"); }).second, notOpen);
    EXPECT_EQ(Thrown([&] { m_db.PrepareStatement(L"select 1;"); }).second, notOpen);
    // The file kept what was written.
    m_db.Open(m_path);
    EXPECT_TRUE(m_db.HasTable(L"T"));
    // A database cannot be created in a folder that does not exist: Open throws SQLITE_CANTOPEN,
    // code 14.
    EXPECT_EQ(Thrown([&] { CppSQLite3DB().Open(Wide(m_dir.path() + "/missing/x.db")); }).first, 14);
}

}  // namespace
