// The firmware upgrade's scheduler on the GUI thread: at most three devices upgrade at a time;
// each device's progress comes from the network library's thread as a task on this loop; a
// timer counts periods against every running device and times out those that never finish.
// All bookkeeping happens here, on loop 1, so nothing is locked.
#include "batch/UpgradeUILogic.h"

#include "workbook/SaveToExcel.h"
#include "batch/UpgradeLogic.h"

#include <SFConcreteTask.h>
#include <SFMessageLoopManager.h>
#include "support/SFTimer.h"

#include <ostrynet.h>

#include <QDebug>

#include <cstring>

using QuivraBase::CreateTask;
using QuivraBase::CSFMessageLoopManager;
using QuivraBase::ML_MAIN;
using QuivraBase::ML_SDK;
using QuivraBase::SetTaskDebugInfo;

namespace {

constexpr int32_t kUpgradeSlots = 3;
// A running device times out when the timer has counted more than this many periods.
constexpr uint32_t kUpgradeTicksAllowed = 2;
constexpr uint32_t kErrUpgradeFailedBeforeSent = 0x800001F9;
constexpr uint32_t kErrUpgradeFailedAfterSent = 0x800001FA;
constexpr uint32_t kErrTimedOutAfterSent = 0x800001F7;
constexpr uint32_t kErrTimedOutBeforeSent = 0x800001F8;

template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

template <class Task>
void PostTo(int loopId, Task task, const char* caller, const char* name) {
    SetTaskDebugInfo(task, loopId, __FILE__, __LINE__, name, caller, 1);
    if (auto loop = CSFMessageLoopManager::GetInstance()->GetMessageLoop(loopId)) loop->PostTask(task);
}

}  // namespace

void CUpgradeUILogic::StartUpgrade(std::vector<DEVICE_BATCHTEMPLATE>& records) {
    // The counters belong to this job alone: a finished count left from an earlier job would
    // end this one early.
    m_deviceTotal = 0;
    m_nextIndex = 0;
    m_finishedCount = 0;
    m_upgradeDevices.clear();
    if (records.empty()) {
        // Nothing to wait for: the job ends at once instead of leaving the timer running.
        CompleteUpgrade();
        return;
    }
    // A timer left from an earlier job would keep counting: only the newest can be killed.
    m_timer->KillTimer();
    m_timer->StartTimer(m_upgradeTimerMs, &CUpgradeUILogic::OnTimer, this);
    m_deviceTotal = static_cast<int32_t>(records.size());
    for (const DEVICE_BATCHTEMPLATE& row : records) {
        auto device = std::make_shared<DEVICE_BATCHTEMPLATE>();
        *device = DEVICE_BATCHTEMPLATE{};
        device->nPort = row.nPort;
        std::memcpy(device->szUserName, row.szUserName, sizeof device->szUserName);
        std::memcpy(device->szPassword, row.szPassword, sizeof device->szPassword);
        std::memcpy(device->szDeviceIP, row.szDeviceIP, sizeof device->szDeviceIP);
        std::memcpy(device->szExcelPath, row.szExcelPath, sizeof device->szExcelPath);
        std::memcpy(device->szFirmwarePath, row.szFirmwarePath, sizeof device->szFirmwarePath);
        m_upgradeDevices.push_back(device);
    }
    while (m_nextIndex < m_deviceTotal && m_nextIndex < kUpgradeSlots) PostStartUpgrade(m_nextIndex++);
}

void CUpgradeUILogic::PostStartUpgrade(int32_t index) {
    const DEVICE_BATCHTEMPLATE& d = *m_upgradeDevices.at(static_cast<size_t>(index));
    auto task = CreateTask(&CUpgradeLogic::Task_StartUpgrade, m_logic, FieldText(d.szDeviceIP),
                           FieldText(d.szUserName), FieldText(d.szPassword), d.nPort, FieldText(d.szExcelPath),
                           FieldText(d.szFirmwarePath), index);
    PostTo(ML_SDK, task, "CUpgradeUILogic::UpgradeNext", "&CUpgradeLogic::Task_StartUpgrade");
}

void CUpgradeUILogic::Task_StartUpgrade_Ret(int32_t started, uint32_t errorCode, uint32_t upgradeHandle,
                                            uint32_t loginHandle, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_upgradeDevices.size()) return;
    DEVICE_BATCHTEMPLATE& d = *m_upgradeDevices[static_cast<size_t>(index)];
    d.lLoginHandle = static_cast<int32_t>(loginHandle);
    d.lUpgradeHandle = static_cast<int32_t>(upgradeHandle);
    if (!started) d.bSuccess = 0;
    d.dwErrorCode = errorCode;
    if (!started && errorCode != 0) {
        d.bFinished = 1;
        ++m_finishedCount;
        if (m_nextIndex < m_deviceTotal) PostStartUpgrade(m_nextIndex++);
    }
    // A start that failed without a code stays unfinished: the timer ends it.
    if (m_finishedCount == m_deviceTotal) CompleteUpgrade();
}

void CUpgradeUILogic::Task_UpgradeCallBack_Ret(uint32_t loginHandle, uint32_t upgradeHandle, int32_t a, int32_t b) {
    // A device that has finished (timed out, say) is not changed by a report that was already
    // on its way: it would be counted as finished twice.
    DEVICE_BATCHTEMPLATE* d = nullptr;
    for (const auto& device : m_upgradeDevices)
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
        UpgradeNext();
    } else if (a == 0 && b == -2) {
        d->bSuccess = 0;
        d->dwErrorCode = d->bFileSent ? kErrUpgradeFailedAfterSent : kErrUpgradeFailedBeforeSent;
        d->bFinished = 1;
        ONET_StopUpgrade(static_cast<uint32_t>(d->lUpgradeHandle));
        ONET_Logout(static_cast<uint32_t>(d->lLoginHandle));
        ++m_finishedCount;
        UpgradeNext();
    } else if (a == -1) {
        d->bFileSent = 1;
    }
    (void)upgradeHandle;
}

void CUpgradeUILogic::UpgradeNext() {
    if (m_nextIndex < m_deviceTotal) PostStartUpgrade(m_nextIndex++);
    if (m_finishedCount == m_deviceTotal) CompleteUpgrade();
}

void CUpgradeUILogic::OnTimer(int, void* user) {
    auto* self = static_cast<CUpgradeUILogic*>(user);
    if (!self) return;
    auto task = CreateTask(&CUpgradeUILogic::SetTime, self->shared_from_this());
    PostTo(ML_MAIN, task, "CUpgradeUILogic::OnTimer", "&CUpgradeUILogic::SetTime");
}

void CUpgradeUILogic::SetTime() {
    // Only started devices age: one waiting for a slot has nothing running to time out. A
    // device that a time-out of this pass starts counts its first period from the next tick.
    const int32_t started = m_nextIndex;
    for (int32_t i = 0; i < started && static_cast<size_t>(i) < m_upgradeDevices.size(); ++i) {
        DEVICE_BATCHTEMPLATE& d = *m_upgradeDevices[static_cast<size_t>(i)];
        if (d.bFinished) continue;
        if (++d.dwTickCount <= kUpgradeTicksAllowed) continue;
        d.dwErrorCode = d.bFileSent ? kErrTimedOutAfterSent : kErrTimedOutBeforeSent;
        ++m_finishedCount;
        d.bSuccess = 0;
        d.bFinished = 1;
        auto task = CreateTask(&CUpgradeLogic::Task_StopUpgrade, m_logic, static_cast<uint32_t>(d.lLoginHandle),
                               static_cast<uint32_t>(d.lUpgradeHandle), int32_t{1});
        PostTo(ML_SDK, task, "CUpgradeUILogic::SetTime", "&CUpgradeLogic::Task_StopUpgrade");
        UpgradeNext();
    }
}

void CUpgradeUILogic::CompleteUpgrade() {
    m_timer->KillTimer();
    std::optional<std::string> workbook;
    if (!m_upgradeDevices.empty()) workbook = FieldText(m_upgradeDevices.front()->szExcelPath);
    m_finishedCount = 0;
    CompleteJob(workbook, [this](CSaveToExcel& excel) { excel.WriteUpgradeResult(m_upgradeDevices); },
                L"upgread done,please check excel.");
}
