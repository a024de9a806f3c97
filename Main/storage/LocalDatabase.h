// The tool's local device database: one SQLite file with the devices found, the event types,
// the logins and the log entries, with operations that add to it and readers that hand rows to
// a listener as fixed records. Every failure reaches the caller as CppSQLite3Exception; an
// operation that finds no matching device or login changes nothing.
//
// Values enter the statements only as bound parameters, so any text (quotes included) is
// stored as it is. Times are 64-bit seconds since 1970.
#pragma once

#include "storage/CppSQLite3DB.h"
#include "batch/DeviceDescription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One Login row with its device.
struct TABLE_DEVINFO {
    int32_t nDeviceID;
    int32_t nLoginRowID;
    char szIP[64];
    int32_t nPort;
    char szMac[40];
    char szDeviceType[32];
    char szSerialNo[48];
    char szTime[20];  // decimal seconds since 1970; 19 digits hold every 64-bit time
    int32_t nLoginType;
    int32_t nStatus;
    char szRemarks[52];
};

// One LogInfo row.
struct TABLE_LOGINFO {
    int32_t nLogID;
    int32_t nEventID;
    int32_t nChannel;
    char szTime[20];
    int32_t nStatus;
    char szRemarks[52];
};

struct DeviceAddressParam {
    std::wstring address;
    int32_t port = 0;
};

struct LoginParam {
    std::wstring address;
    std::wstring mac;
    double loginHandle = 0;
    int32_t type = 0;
    int32_t status = 0;
    std::wstring remarks;
};

struct LogInfoParam {
    std::wstring remarks;
    int32_t status = 0;
    std::wstring unused;
    int32_t eventId = 0;
    int32_t channel = 0;
    std::wstring address;
    std::wstring mac;
    double loginHandle = 0;
};

struct DatabaseInitParam {
    std::wstring path;
    std::vector<std::shared_ptr<DeviceDescription>> devices;
};

class ILocalDatabaseListener {
public:
    virtual ~ILocalDatabaseListener() = default;
    virtual void OnLoginsRead(std::shared_ptr<std::vector<TABLE_DEVINFO>> logins) = 0;
    virtual void OnLogInfoRead(int32_t deviceId, int32_t loginId, std::shared_ptr<std::vector<TABLE_LOGINFO>> logs) = 0;
    // deleted: an old database file was removed first.
    virtual void OnInitDone(bool deleted) = 0;
};

class LocalDatabase {
public:
    LocalDatabase();
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    // Not owned; null reports nothing.
    void SetListener(ILocalDatabaseListener* listener) { m_listener = listener; }
    // The clock of the Login and LogInfo times (seconds since 1970); tests set it.
    void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

    // Starts from an empty file at the path; when an old file was there, adds the devices.
    void Init(const DatabaseInitParam& param);
    void AddDevice(const DeviceAddressParam& param);
    void AddDeviceInfo(const DeviceDescription& device);
    void AddLogin(const LoginParam& param);
    void AddLogInfo(const LogInfoParam& param);
    void ReadLogins();
    void ReadLogInfo(int32_t deviceId, int32_t loginId);

    // The connection, for readers of the file beyond the listener (tests).
    CppSQLite3DB& Connection() { return m_db; }

private:
    void CreateTables(const std::wstring& path);
    // The DeviceInfo ID for the hardware address and address; false when there is none.
    bool FindDevice(const std::wstring& mac, const std::wstring& address, int32_t& deviceId);
    bool FindLogin(int32_t deviceId, double loginHandle, int32_t& loginRowId);

    CppSQLite3DB m_db;
    ILocalDatabaseListener* m_listener = nullptr;
    std::function<int64_t()> m_clock;
};

// The one database object, made on first use (GUI thread only).
LocalDatabase* GetLocalDatabase();
void ReleaseLocalDatabase();
