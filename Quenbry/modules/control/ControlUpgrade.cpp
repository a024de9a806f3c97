// Firmware upgrade: the file check, the device's upgrader instance, the sending thread and the
// stop, which waits for that thread only so long.
#include <sys/stat.h>

#include <cstdio>
#include <limits>

#include "ControlRecords.h"
#include "OsWrappers.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "modules/control/ControlFunMdl.h"
#include "upgrader/ReqUpgrader.h"

namespace {

// The size of a regular file that can be read; otherwise a code for the caller.
int32_t FirmwareSize(const char* path, uint32_t& size) {
    // The file is opened first and fstat then runs on the open file, so the type and size checked
    // belong to the file that opened. A path that opens but is not a regular file, such as a
    // directory, gets the same code as one that does not open.
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return QB_ERROR_LOCAL_FILE_OPEN;
    struct stat info {};
    const bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    std::fclose(file);
    if (!regular) return QB_ERROR_LOCAL_FILE_OPEN;
    // The device is told the total as a signed 32-bit number.
    if (info.st_size <= 0 || info.st_size > std::numeric_limits<int32_t>::max()) return QB_ERROR_LOCAL_FILE_UNUSABLE;
    // The cast keeps the value, which was checked above to lie from 1 to 2147483647.
    size = static_cast<uint32_t>(info.st_size);
    return 0;
}

// Adapts a std::function reached through a void pointer to the plain function-pointer clock that
// StopAndWait takes. context must point to a std::function<uint32_t()> that holds a target.
uint32_t CallClock(void* context) { return (*static_cast<std::function<uint32_t()>*>(context))(); }

}  // namespace

CControlFunMdl::~CControlFunMdl() = default;

// A clock set here replaces the OS tick count in StopTask. An empty function brings the tick count
// back, because StopTask tests m_upgradeClock before using it.
void CControlFunMdl::SetUpgradeClock(std::function<uint32_t()> clock) {
    CCriticalSectionLockGuard guard(&m_upgradeLock);
    m_upgradeClock = std::move(clock);
}

// Steps run as: login handle, input, file check, upgrader instance, prepare, then a task record
// under a new handle. Once the instance exists, any later failure destroys it before returning a
// refused handle. The sending thread is not started here; ExecuteUpgrade starts it.
void* CControlFunMdl::StartUpgrade(CDevice* device, const void* input, void* /*reserved*/, int32_t waitMs) {
    const QB_HANDLE loginHandle = device ? Registry()->HandleOf(device) : nullptr;
    if (!loginHandle) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    if (!input) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    StartUpgradeParam local{sizeof(StartUpgradeParam), nullptr, nullptr, nullptr};
    ParamConvertStartUpgradeIn(static_cast<const StartUpgradeParam*>(input), &local);
    if (!local.szFile) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    uint32_t size = 0;
    if (const int32_t checked = FirmwareSize(local.szFile, size); checked != 0) return RefuseModuleHandle(checked);

    CReqUpgraderFactoryInstance instance;
    instance.SetEnvelope(Envelope(device, 0));
    // The instance is created with kDefaultWait. The caller's waitMs bounds only the prepare.
    int32_t result = Dispatch()->SendRequestAndWait(device, &instance, kDefaultWait);
    if (result != 0) return RefuseModuleHandle(result);
    const uint32_t objectId = instance.ObjectId();
    // Captures by reference and is used only within this call, to end the instance on a later
    // failure.
    auto destroy = [&] {
        CReqUpgraderDestroy request;
        request.SetEnvelope(Envelope(device, objectId));
        Dispatch()->SendRequestAndWait(device, &request, kReleaseWaitMs);
    };
    CReqUpgraderPrepare prepare;
    prepare.SetEnvelope(Envelope(device, objectId));
    result = Dispatch()->SendRequestAndWait(device, &prepare, waitMs);
    if (result != 0) {
        destroy();
        return RefuseModuleHandle(result);
    }

    auto task = CModuleHandleList<CUpgradeTask>::NewRecord();
    std::shared_ptr<UpgradeWork> work(new (std::nothrow) UpgradeWork{});
    if (!task || !work) {
        destroy();
        return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    }
    work->context = m_context;
    work->device = device;
    work->loginHandle = loginHandle;
    work->objectId = objectId;
    // Copies at most 259 characters of the path, stopping at the first NUL.
    work->path.assign(local.szFile, strnlen(local.szFile, 259));
    work->callback = local.pfnCallback;
    work->user = local.pUser;
    work->fileSize = size;
    work->handle = NewHandleId();
    task->device = device;
    task->work = work;
    m_upgrades.Add(std::move(task), work->handle);
    // Without a callback, Report returns at once and lastState stays 0. StopTask then treats the
    // upgrade as not stoppable and only destroys its instance.
    work->Report(0, UPGRADE_STATE_PREPARING, 0, 0);
    return work->handle;
}

int32_t CControlFunMdl::ExecuteUpgrade(void* handle) {
    // Executes and stops of any upgrade run one at a time under m_upgradeLock.
    CCriticalSectionLockGuard guard(&m_upgradeLock);
    CUpgradeTask* task = m_upgrades.Find(handle);
    if (!task) return QB_ERROR_INVALID_HANDLE;
    // One sending thread per upgrade: a second one would send the file twice.
    if (task->started) return -1;
    return task->Execute() ? 0 : -1;
}

// The device is looked up again by the task's login handle, with a reference. A device logged out
// in the meantime gives INVALID_HANDLE, and the reference is released after StopTask.
int32_t CControlFunMdl::StopUpgrade(void* handle) {
    CCriticalSectionLockGuard guard(&m_upgradeLock);
    CUpgradeTask* task = m_upgrades.Find(handle);
    if (!task || !task->device) return QB_ERROR_INVALID_HANDLE;
    CDevice* device = nullptr;
    if (Registry()->CheckDevice(task->work->loginHandle, 1, &device) != 0) return QB_ERROR_INVALID_HANDLE;
    const int32_t result = StopTask(*task, device);
    Registry()->ReleaseDevice(device);
    return result;
}

int32_t CControlFunMdl::StopTask(CUpgradeTask& task, CDevice* device) {
    UpgradeWork& work = *task.work;
    const int32_t last = work.lastState.load();
    auto destroy = [&] {
        CReqUpgraderDestroy request;
        request.SetEnvelope(Envelope(device, work.objectId));
        Dispatch()->SendRequestAndWait(device, &request, kReleaseWaitMs);
    };
    // Only a running upgrade is stopped. PREPARING counts only once the thread was started, while
    // DOWNLOADING and UPGRADING always count. Any other state, for example PREPARING before
    // Execute, SUCCEEDED, or 0 with no callback, only destroys the instance and returns -1.
    if (!((task.started && last == UPGRADE_STATE_PREPARING) || last == UPGRADE_STATE_DOWNLOADING ||
          last == UPGRADE_STATE_UPGRADING)) {
        destroy();
        return -1;
    }
    std::function<uint32_t()> clock = m_upgradeClock ? m_upgradeClock : [] { return OsGetTickCount(); };
    // The result of StopAndWait is not used: cancel and destroy are sent whether or not the thread
    // ended within the wait.
    task.StopAndWait(kUpgradeStopWaitMs, &CallClock, &clock);
    CReqUpgraderCancel cancel;
    cancel.SetEnvelope(Envelope(device, work.objectId));
    const int32_t result = Dispatch()->SendRequestAndWait(device, &cancel, kDefaultWait);
    // CANCELLED is reported only when the device accepts the cancel. The instance is destroyed in
    // either case.
    if (result == 0) work.Report(0, UPGRADE_STATE_CANCELLED, 0, 0);
    destroy();
    return result;
}
