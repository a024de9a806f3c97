#include "batch/jobs/UpgradeJob.h"

#include "batch/DeviceSession.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr int32_t kUpgradeSlots = 3;
// A running device times out when the timer has counted more than this many periods.
constexpr uint32_t kUpgradeTicksAllowed = 2;
constexpr uint32_t kErrUpgradeFailedBeforeSent = 0x800001F9;
constexpr uint32_t kErrUpgradeFailedAfterSent = 0x800001FA;
constexpr uint32_t kErrTimedOutAfterSent = 0x800001F7;
constexpr uint32_t kErrTimedOutBeforeSent = 0x800001F8;

}  // namespace

void CUpgradeJob::Load(const std::vector<DEVICE_BATCHTEMPLATE>& records) {
    // The counters belong to this job alone: a finished count left from an earlier job would
    // end this one early.
    m_deviceTotal = static_cast<int32_t>(records.size());
    m_nextIndex = 0;
    m_finishedCount = 0;
    m_devices.clear();
    for (const DEVICE_BATCHTEMPLATE& row : records) {
        auto device = std::make_shared<DEVICE_BATCHTEMPLATE>();
        *device = DEVICE_BATCHTEMPLATE{};
        device->nPort = row.nPort;
        std::memcpy(device->szUserName, row.szUserName, sizeof device->szUserName);
        std::memcpy(device->szPassword, row.szPassword, sizeof device->szPassword);
        std::memcpy(device->szDeviceIP, row.szDeviceIP, sizeof device->szDeviceIP);
        std::memcpy(device->szExcelPath, row.szExcelPath, sizeof device->szExcelPath);
        std::memcpy(device->szFirmwarePath, row.szFirmwarePath, sizeof device->szFirmwarePath);
        m_devices.push_back(device);
    }
}

void CUpgradeJob::StartFirst() {
    while (m_nextIndex < m_deviceTotal && m_nextIndex < kUpgradeSlots) StartAt(m_nextIndex++);
}

void CUpgradeJob::StartAt(int32_t index) { m_runner.PostStartUpgrade(*m_devices.at(static_cast<size_t>(index)), index); }

void CUpgradeJob::OnStarted(int32_t started, uint32_t errorCode, uint32_t upgradeHandle, uint32_t loginHandle,
                            int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_devices.size()) return;
    DEVICE_BATCHTEMPLATE& d = *m_devices[static_cast<size_t>(index)];
    d.lLoginHandle = static_cast<int32_t>(loginHandle);
    d.lUpgradeHandle = static_cast<int32_t>(upgradeHandle);
    if (!started) d.bSuccess = 0;
    d.dwErrorCode = errorCode;
    if (!started && errorCode != 0) {
        d.bFinished = 1;
        ++m_finishedCount;
        if (m_nextIndex < m_deviceTotal) StartAt(m_nextIndex++);
    }
    // A start that failed without a code stays unfinished: the timer ends it.
    if (m_finishedCount == m_deviceTotal) m_runner.CompleteUpgrade();
}

void CUpgradeJob::OnProgress(uint32_t loginHandle, int32_t a, int32_t b) {
    // A device that has finished (timed out, say) is not changed by a report that was already
    // on its way: it would be counted as finished twice.
    DEVICE_BATCHTEMPLATE* d = nullptr;
    for (const auto& device : m_devices)
        if (device->lLoginHandle == static_cast<int32_t>(loginHandle) && !device->bFinished) {
            d = device.get();
            break;
        }
    if (!d || loginHandle == 0) return;
    if (a == 0 && b == -1) {
        qDebug("upgrade succeed Task_StopUpgrade = %ld-%ld", static_cast<long>(d->lUpgradeHandle),
               static_cast<long>(d->lLoginHandle));
        ONET_StopUpgrade(static_cast<uint32_t>(d->lUpgradeHandle));
        ONET_Logout(static_cast<uint32_t>(d->lLoginHandle));
        d->bFinished = 1;
        d->bSuccess = 1;
        d->bFileSent = 1;
        d->dwErrorCode = 0;
        d->lUpgradeHandle = 0;
        d->lLoginHandle = 0;
        ++m_finishedCount;
        Next();
    } else if (a == 0 && b == -2) {
        d->bSuccess = 0;
        d->dwErrorCode = d->bFileSent ? kErrUpgradeFailedAfterSent : kErrUpgradeFailedBeforeSent;
        d->bFinished = 1;
        ONET_StopUpgrade(static_cast<uint32_t>(d->lUpgradeHandle));
        ONET_Logout(static_cast<uint32_t>(d->lLoginHandle));
        ++m_finishedCount;
        Next();
    } else if (a == -1) {
        d->bFileSent = 1;
    }
}

void CUpgradeJob::Next() {
    if (m_nextIndex < m_deviceTotal) StartAt(m_nextIndex++);
    if (m_finishedCount == m_deviceTotal) m_runner.CompleteUpgrade();
}

void CUpgradeJob::Tick() {
    // Only started devices age: one waiting for a slot has nothing running to time out. A
    // device that a time-out of this pass starts counts its first period from the next tick.
    const int32_t started = m_nextIndex;
    for (int32_t i = 0; i < started && static_cast<size_t>(i) < m_devices.size(); ++i) {
        DEVICE_BATCHTEMPLATE& d = *m_devices[static_cast<size_t>(i)];
        if (d.bFinished) continue;
        if (++d.dwTickCount <= kUpgradeTicksAllowed) continue;
        d.dwErrorCode = d.bFileSent ? kErrTimedOutAfterSent : kErrTimedOutBeforeSent;
        ++m_finishedCount;
        d.bSuccess = 0;
        d.bFinished = 1;
        m_runner.PostStopUpgrade(static_cast<uint32_t>(d.lLoginHandle), static_cast<uint32_t>(d.lUpgradeHandle));
        Next();
    }
}

CUpgradeJob::StartResult CUpgradeJob::StartOnDevice(const std::string& address, const std::string& user,
                                                    const std::string& password, int32_t port,
                                                    const std::string& firmware, ONET_UpgradeCallback progress,
                                                    void* userValue) {
    // Firmware devices answer slowly while they take a file: longer waits than the defaults.
    ONET_NET_PARAM param{};
    param.nWaitTime = 25000;
    param.nLoginWaitTime = 7000;
    ONET_SetNetworkParam(&param);

    CDeviceSession session = CDeviceSession::Login(address, port, user, password);
    StartResult result;
    result.loginHandle = session.Handle();
    if (session) {
        result.upgradeHandle = ONET_StartUpgrade(session.Handle(), 1, firmware.c_str(), progress, userValue);
        if (result.upgradeHandle && ONET_SendUpgrade(result.upgradeHandle)) result.started = 1;
    }
    if (!result.started) {
        result.errorCode = ONET_GetLastError();
        if (result.errorCode != 0) {
            ONET_StopUpgrade(result.upgradeHandle);
            session.Logout();
        }
    }
    // A running upgrade keeps its login until it finishes or times out.
    session.Release();
    return result;
}

void CUpgradeJob::StopOnDevice(uint32_t loginHandle, uint32_t upgradeHandle) {
    ONET_StopUpgrade(upgradeHandle);
    ONET_Logout(loginHandle);
}
