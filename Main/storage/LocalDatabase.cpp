/*
 * Keeps the device database in one SQLite connection, m_db, which only Init opens, so Init must
 * run before any other operation. Init removes the old file, creates the missing tables, seeds the
 * event types and may re-add devices. The add operations first find the device by hardware address
 * and address, then the login by device and login handle, and insert or update rows through bound
 * parameters. The readers turn rows into fixed records by column position and pass a shared vector
 * to the listener. A single lazily made object is reached through GetLocalDatabase.
 */
#include "storage/LocalDatabase.h"

#include "storage/CppSQLite3Text.h"
#include "batch/FieldText.h"

#include <SFLocalTime.h>

#include <QDebug>
#include <QFile>
#include <QString>

#include <cinttypes>
#include <cstdio>

using cppsqlite3::FromUtf8;
using cppsqlite3::ToUtf8;

namespace {

// Pairs of table name and create statement. CreateTables skips a table whose name already exists,
// so a reopened file keeps its rows.
const wchar_t* const kCreateTables[][2] = {
    {L"DeviceInfo",
     L"create table DeviceInfo(ID integer primary key, IP char(20), Port int, Mac char(20), Type char(20),SN char(20));"},
    {L"EventType", L"create table EventType(ID int, Name char(20));"},
    {L"LogInfo",
     L"create table LogInfo(ID integer primary key, DeviceID int, EventID int, LoginID int, Chn int, Time double, "
     L"Status int, Remarks char(50));"},
    {L"Login",
     L"create table Login(ID integer primary key, DeviceID int, LoginID double, Time double, Type int, Status int, "
     L"Remarks char(50));"},
};

// Run only right after EventType is created, so each file gets these rows once.
const wchar_t* const kEventTypes[] = {
    L"insert into EventType values (0, 'CodeConfig');",  L"insert into EventType values (1, 'VideoConfig');",
    L"insert into EventType values (2, 'BLCConfig');",   L"insert into EventType values (3, 'TimeConfig');",
    L"insert into EventType values (4, 'ClearConfig');", L"insert into EventType values (5, 'ModifyIP');",
    L"insert into EventType values (6, 'Upgrade');",     L"insert into EventType values (7, 'Day/NightConfig');",
};

// The lookups match on exact column values. Login rows are found by DeviceID and the LoginID
// column, which holds the login handle as a double.
const wchar_t kSelectDevice[] = L"select ID from DeviceInfo where Mac = ? and IP = ?;";
const wchar_t kSelectLogin[] = L"select ID from Login where DeviceID = ? and LoginID = ?;";
const wchar_t kUpdateRemarks[] = L"update Login set Remarks = ? where DeviceID = ? and LoginID = ?;";
const wchar_t kUpdateStatus[] = L"update Login set Status = ? where DeviceID = ? and LoginID = ?;";

// Logs only the statement text; bound values do not appear.
void Debug(const wchar_t* sql) { qDebug().noquote() << QString::fromWCharArray(sql); }

// A null column gives an empty string.
std::string ColumnUtf8(const CppSQLite3Query& query, int column) {
    const std::optional<std::wstring> text = query.ColumnText(column);
    return text ? ToUtf8(*text) : std::string();
}

// snprintf cuts to N - 1 characters and always ends the text with a terminator; for example, 86400
// becomes "86400".
template <size_t N>
void FormatTime(char (&field)[N], int64_t seconds) {
    std::snprintf(field, N, "%" PRId64, seconds);
}

// Made by GetLocalDatabase; ReleaseLocalDatabase destroys it and closes the connection.
std::unique_ptr<LocalDatabase> g_database;

}  // namespace

LocalDatabase::LocalDatabase() : m_clock([] { return SF_SOFT_BASE::CSFLocalTime::GetCurrentLocalTime().GetTime(); }) {}

// A close error is swallowed because an exception that escaped the destructor would end the
// program.
LocalDatabase::~LocalDatabase() {
    try {
        m_db.Close();
    } catch (const CppSQLite3Exception&) {
    }
}

// The connection is closed first so that the file can be removed. The devices are re-added only
// when a file was removed; on a first run, or when removal fails, none are added. In the second
// case the old file is reopened with its rows.
void LocalDatabase::Init(const DatabaseInitParam& param) {
    m_db.Close();
    const bool deleted = QFile::remove(QString::fromStdWString(param.path));
    CreateTables(param.path);
    if (deleted) {
        for (const auto& device : param.devices) {
            if (device) AddDeviceInfo(*device);
        }
    }
    if (m_listener) m_listener->OnInitDone(deleted);
}

// The busy wait is set before any statement runs, so every later statement waits on a locked file
// instead of failing at once.
void LocalDatabase::CreateTables(const std::wstring& path) {
    m_db.Open(path);
    m_db.SetBusyWait(CppSQLite3DB::kDefaultBusyWaitMs);
    for (const auto& table : kCreateTables) {
        if (m_db.HasTable(table[0])) continue;
        m_db.ExecuteCommand(table[1]);
        if (std::wstring(table[0]) == L"EventType") {
            for (const wchar_t* insert : kEventTypes) m_db.ExecuteCommand(insert);
        }
    }
}

// The text 'NULL' in Mac, not an SQL null, marks a device known only by address and port. A second
// call with the same address and port adds nothing.
void LocalDatabase::AddDevice(const DeviceAddressParam& param) {
    CppSQLite3Statement select =
        m_db.PrepareStatement(L"select ID from DeviceInfo where Mac = 'NULL' and IP = ? and Port = ?;");
    select.BindText(1, param.address);
    select.BindInteger(2, param.port);
    if (!select.RunQuery().AtEnd()) return;
    CppSQLite3Statement insert = m_db.PrepareStatement(L"insert into DeviceInfo (IP, Port, Mac)values (?, ?, 'NULL');");
    insert.BindText(1, param.address);
    insert.BindInteger(2, param.port);
    insert.ExecuteCommand();
}

// Duplicates are judged by Mac and IP only, so the same device on another port is not added again.
void LocalDatabase::AddDeviceInfo(const DeviceDescription& device) {
    const std::wstring mac = FromUtf8(FieldText(device.szMac).c_str());
    const std::wstring address = FromUtf8(FieldText(device.szIP).c_str());
    CppSQLite3Statement select = m_db.PrepareStatement(kSelectDevice);
    select.BindText(1, mac);
    select.BindText(2, address);
    if (!select.RunQuery().AtEnd()) return;
    CppSQLite3Statement insert =
        m_db.PrepareStatement(L"insert into DeviceInfo (IP , Port , Mac , Type, SN)values (?, ?, ?, ?, ?);");
    insert.BindText(1, address);
    insert.BindInteger(2, device.nPort);
    insert.BindText(3, mac);
    insert.BindText(4, FromUtf8(FieldText(device.szDeviceType).c_str()));
    insert.BindText(5, FromUtf8(FieldText(device.szSerialNo).c_str()));
    insert.ExecuteCommand();
}

// Only the first matching row is read when several share the Mac and IP.
bool LocalDatabase::FindDevice(const std::wstring& mac, const std::wstring& address, int32_t& deviceId) {
    Debug(kSelectDevice);
    CppSQLite3Statement select = m_db.PrepareStatement(kSelectDevice);
    select.BindText(1, mac);
    select.BindText(2, address);
    CppSQLite3Query row = select.RunQuery();
    if (row.AtEnd()) return false;
    deviceId = row.GetInteger(0, 0);
    return true;
}

bool LocalDatabase::FindLogin(int32_t deviceId, double loginHandle, int32_t& loginRowId) {
    Debug(kSelectLogin);
    CppSQLite3Statement select = m_db.PrepareStatement(kSelectLogin);
    select.BindInteger(1, deviceId);
    select.BindReal(2, loginHandle);
    CppSQLite3Query row = select.RunQuery();
    if (row.AtEnd()) return false;
    loginRowId = row.GetInteger(0, 0);
    return true;
}

// A new login gets the clock's time and its type. An existing login keeps its first Time and Type;
// only Remarks and then Status are overwritten, in two separate statements.
void LocalDatabase::AddLogin(const LoginParam& param) {
    int32_t deviceId = 0;
    if (!FindDevice(param.mac, param.address, deviceId)) return;
    int32_t loginRowId = 0;
    if (!FindLogin(deviceId, param.loginHandle, loginRowId)) {
        const wchar_t sql[] =
            L"insert into Login (DeviceID, LoginID, Time,Type,Status, Remarks) values (?, ?, ?, ?, ?, ?);";
        Debug(sql);
        CppSQLite3Statement insert = m_db.PrepareStatement(sql);
        insert.BindInteger(1, deviceId);
        insert.BindReal(2, param.loginHandle);
        insert.BindInteger64(3, m_clock());
        insert.BindInteger(4, param.type);
        insert.BindInteger(5, param.status);
        insert.BindText(6, param.remarks);
        insert.ExecuteCommand();
        return;
    }
    Debug(kUpdateRemarks);
    CppSQLite3Statement remarks = m_db.PrepareStatement(kUpdateRemarks);
    remarks.BindText(1, param.remarks);
    remarks.BindInteger(2, deviceId);
    remarks.BindReal(3, param.loginHandle);
    remarks.ExecuteCommand();
    Debug(kUpdateStatus);
    CppSQLite3Statement status = m_db.PrepareStatement(kUpdateStatus);
    status.BindInteger(1, param.status);
    status.BindInteger(2, deviceId);
    status.BindReal(3, param.loginHandle);
    status.ExecuteCommand();
}

// LogInfo.LoginID stores the Login row ID, not the handle, so ReadLogInfo must be given that row
// ID. A status of 0 also copies the remarks onto the login row.
void LocalDatabase::AddLogInfo(const LogInfoParam& param) {
    int32_t deviceId = 0;
    if (!FindDevice(param.mac, param.address, deviceId)) return;
    int32_t loginRowId = 0;
    if (!FindLogin(deviceId, param.loginHandle, loginRowId)) return;
    if (param.status == 0) {
        CppSQLite3Statement remarks = m_db.PrepareStatement(kUpdateRemarks);
        remarks.BindText(1, param.remarks);
        remarks.BindInteger(2, deviceId);
        remarks.BindReal(3, param.loginHandle);
        remarks.ExecuteCommand();
    }
    CppSQLite3Statement insert = m_db.PrepareStatement(
        L"insert into LogInfo (DeviceID, EventID, LoginID, Chn , Time, Status, Remarks) values (?, ?, ?, ?, ?, ?, ?);");
    insert.BindInteger(1, deviceId);
    insert.BindInteger(2, param.eventId);
    insert.BindInteger(3, loginRowId);
    insert.BindInteger(4, param.channel);
    insert.BindInteger64(5, m_clock());
    insert.BindInteger(6, param.status);
    insert.BindText(7, param.remarks);
    insert.ExecuteCommand();
}

// Login columns by position: 0 ID, 1 DeviceID, 3 Time, 4 Type, 5 Status, 6 Remarks; column 2, the
// handle, is not read. The listener gets a vector even when it is empty.
void LocalDatabase::ReadLogins() {
    auto logins = std::make_shared<std::vector<TABLE_DEVINFO>>();
    CppSQLite3Query rows = m_db.RunQuery(L"select * from Login order by 1;");
    CppSQLite3Statement device = m_db.PrepareStatement(L"select * from DeviceInfo where ID = ?;");
    for (; !rows.AtEnd(); rows.Next()) {
        TABLE_DEVINFO r{};
        r.nLoginRowID = rows.GetInteger(0, 0);
        r.nDeviceID = rows.GetInteger(1, 0);
        if (!rows.IsNull(3)) FormatTime(r.szTime, rows.GetInteger64(3, 0));
        r.nLoginType = rows.GetInteger(4, 0);
        r.nStatus = rows.GetInteger(5, 0);
        CopyText(r.szRemarks, ColumnUtf8(rows, 6));
        // Rebinding replaces the last row's value. The previous info set ended with the last loop
        // pass, before this run.
        device.BindInteger(1, r.nDeviceID);
        CppSQLite3Query info = device.RunQuery();
        // A login whose device row is gone keeps zeroed device fields.
        if (!info.AtEnd()) {
            CopyText(r.szIP, ColumnUtf8(info, 1));
            r.nPort = info.GetInteger(2, 0);
            CopyText(r.szMac, ColumnUtf8(info, 3));
            CopyText(r.szDeviceType, ColumnUtf8(info, 4));
            CopyText(r.szSerialNo, ColumnUtf8(info, 5));
        }
        logins->push_back(r);
    }
    if (m_listener) m_listener->OnLoginsRead(logins);
}

// LogInfo columns by position: 0 ID, 2 EventID, 4 Chn, 5 Time, 6 Status, 7 Remarks.
void LocalDatabase::ReadLogInfo(int32_t deviceId, int32_t loginId) {
    auto logs = std::make_shared<std::vector<TABLE_LOGINFO>>();
    CppSQLite3Statement select = m_db.PrepareStatement(L"select * from LogInfo where DeviceID = ? and LoginID = ?;");
    select.BindInteger(1, deviceId);
    select.BindInteger(2, loginId);
    for (CppSQLite3Query rows = select.RunQuery(); !rows.AtEnd(); rows.Next()) {
        TABLE_LOGINFO r{};
        r.nLogID = rows.GetInteger(0, 0);
        r.nEventID = rows.GetInteger(2, 0);
        r.nChannel = rows.GetInteger(4, 0);
        if (!rows.IsNull(5)) FormatTime(r.szTime, rows.GetInteger64(5, 0));
        r.nStatus = rows.GetInteger(6, 0);
        CopyText(r.szRemarks, ColumnUtf8(rows, 7));
        logs->push_back(r);
    }
    if (m_listener) m_listener->OnLogInfoRead(deviceId, loginId, logs);
}

LocalDatabase* GetLocalDatabase() {
    if (!g_database) g_database = std::make_unique<LocalDatabase>();
    return g_database.get();
}

// The next GetLocalDatabase makes a new object, which needs Init again.
void ReleaseLocalDatabase() { g_database.reset(); }
