/*
 * Owns one instance of each function module in a fixed slot and runs them as a unit. Startup and
 * Cleanup are counted: only the first start brings up the network, the modules and four worker
 * threads, and only the matching last cleanup stops the threads, then the modules, then the
 * network. The threads wait on shared events to serve disconnects and alarms, the periodic checks,
 * the release queue and the cached tick. The manager also hands out request ids and turns a
 * caller's log settings into the SDK log's.
 */
#include "core/Manager.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "modules/access/AccessFunMdl.h"
#include "modules/alarm/AlarmFunMdl.h"
#include "modules/backup/BackupFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "modules/control/ControlFunMdl.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "exports/LastError.h"
#include "modules/download/DownloadFunMdl.h"
#include "modules/files/FileManagerFunMdl.h"
#include "modules/log/LogFunMdl.h"
#include "modules/matrix/MatrixFunMdl.h"
#include "modules/ptz/PTZFunMdl.h"
#include "modules/playback/PlayBackFunMdl.h"
#include "modules/realplay/RealPlayFunMdl.h"
#include "modules/recordfind/RecordFindFunMdl.h"
#include "modules/renderpool/RenderPoolFunMdl.h"
#include "core/ReservedFunMdl.h"
#include "core/StreamingLogSink.h"
#include "SdkLog.h"
#include "modules/talk/TalkFunMdl.h"
#include "modules/user/UserFunMdl.h"

namespace {

constexpr int32_t kThreadStopWaitMs = 10000;
constexpr int32_t kEventWaitMs = 100;
constexpr int32_t kCheckIntervalMs = 500;
constexpr int32_t kTickIntervalMs = 5;
constexpr uint32_t kLogCodeManager = 0x90000001;
constexpr uint32_t kLogCodeLogSetup = 0x90040002;
constexpr uint32_t kLogOpenParamSize = 292;
const char* const kDefaultLogPath = "./sdk_log/sdk_log.log";

// These pin the caller's structure to its exported layout, so a change in its fields fails the
// build instead of shifting what LogOpen reads.
static_assert(sizeof(QB_LogOpenParam) == kLogOpenParamSize);
static_assert(offsetof(QB_LogOpenParam, bSetFileSize) == 268);
static_assert(offsetof(QB_LogOpenParam, nPrintStrategy) == 288);

}  // namespace

CManager::CManager() {
    InstallStreamingLogSink();
    m_modules[kSlotDevice] = std::make_unique<CDeviceFunMdl>(this);
    m_modules[kSlotConfig] = std::make_unique<CConfigFunMdl>(this);
    m_modules[kSlotReserved] = std::make_unique<CReservedFunMdl>(this);
    m_modules[kSlotRealPlay] = std::make_unique<CRealPlayFunMdl>(this);
    m_modules[kSlotPlayBack] = std::make_unique<CPlayBackFunMdl>(this);
    m_modules[kSlotMatrix] = std::make_unique<CMatrixFunMdl>(this);
    m_modules[kSlotPTZ] = std::make_unique<CPTZFunMdl>(this);
    m_modules[kSlotRecordFind] = std::make_unique<CRecordFindFunMdl>(this);
    m_modules[kSlotLog] = std::make_unique<CLogFunMdl>(this);
    m_modules[kSlotAlarm] = std::make_unique<CAlarmFunMdl>(this);
    m_modules[kSlotUser] = std::make_unique<CUserFunMdl>(this);
    m_modules[kSlotControl] = std::make_unique<CControlFunMdl>(this);
    m_modules[kSlotBackup] = std::make_unique<CBackupFunMdl>(this);
    m_modules[kSlotRenderPool] = std::make_unique<CRenderPoolFunMdl>(this);
    m_modules[kSlotTalk] = std::make_unique<CTalkFunMdl>(this);
    m_modules[kSlotDownload] = std::make_unique<CDownloadFunMdl>(this);
    m_modules[kSlotFileManager] = std::make_unique<CFileManagerFunMdl>(this);
    m_modules[kSlotAccess] = std::make_unique<CAccessFunMdl>(this);

    // The stop event is created with a different second argument from the others. StopThreads sets
    // it once for all four threads and resets it itself afterwards.
    if (OsCreateEvent(&m_disconnectEvent, 0, 0) != 0 || OsCreateEvent(&m_stopEvent, 1, 0) != 0 ||
        OsCreateEvent(&m_alarmEvent, 0, 0) != 0 || OsCreateEvent(&m_releaseEvent, 0, 0) != 0)
        throw std::runtime_error("the SDK manager's events cannot be created");
}

CManager::~CManager() {
    // A host that forgot QB_Cleanup still gets its threads stopped before the modules go.
    {
        std::lock_guard<std::mutex> lock(m_startStopLock);
        if (m_startCount.load() > 0) {
            // Forcing the count to 1 makes the decrement in CleanupLocked reach 0, so everything
            // stops however many Startup calls were left unmatched.
            m_startCount.store(1);
            CleanupLocked();
        }
    }
    // Modules are destroyed only after the threads that call them have stopped.
    for (auto& module : m_modules) module.reset();
}

int32_t CManager::GetStatiscFlux(void* handle, void* playHandle) {
    // A reference is held for the call, so that a logout meanwhile cannot free the device under it.
    const DeviceRef ref = DeviceModule()->Registry()->Acquire(handle);
    if (!ref) {
        SetSdkLastError(QB_ERROR_INVALID_HANDLE);
        return -1;
    }
    CDevice* device = ref.get();
    int32_t result = 0;
    if (playHandle) {
        result = static_cast<CRealPlayFunMdl*>(Module(kSlotRealPlay))->GetStatiscFlux(device, playHandle);
        // A play handle that live view does not know, reported as -1, is tried as a playback
        // handle.
        if (result == -1) result = static_cast<CPlayBackFunMdl*>(Module(kSlotPlayBack))->GetStatiscFlux(device, playHandle);
    } else {
        // Without a play handle, the bytes counted since the last call are returned and counting
        // is started again.
        result = static_cast<int32_t>(device->StopCountBytes());
        device->StartCountBytes();
    }
    return result;
}

CDeviceFunMdl* CManager::DeviceModule() const { return static_cast<CDeviceFunMdl*>(Module(kSlotDevice)); }
CAlarmFunMdl* CManager::AlarmModule() const { return static_cast<CAlarmFunMdl*>(Module(kSlotAlarm)); }
CLogFunMdl* CManager::LogModule() const { return static_cast<CLogFunMdl*>(Module(kSlotLog)); }

int32_t CManager::Startup(int32_t threadCount) {
    std::lock_guard<std::mutex> lock(m_startStopLock);
    // Only the first of nested starts does the work; later ones return 0 and only add to the count
    // that Cleanup undoes.
    if (OsInterlockedIncrement(&m_startCount) > 1) return 0;

    m_networkStarted = DeviceModule()->StartNetwork(threadCount);
    bool ok = m_networkStarted != 0;
    // A failed network start or module start skips the remaining starts, and then no thread is
    // created.
    for (int32_t slot = 0; ok && slot < kModuleCount; ++slot) ok = m_modules[slot]->Start() >= 0;

    OsThreadProc procedures[4] = {&CManager::EventThread, &CManager::CheckThread, &CManager::ReleaseThread,
                                  &CManager::TickThread};
    // procedures[i] runs on m_threads[i], and each thread gets the manager as its argument.
    for (size_t i = 0; ok && i < m_threads.size(); ++i)
        ok = OsCreateThread(&m_threads[i], 0, procedures[i], this, 0, nullptr) == 0;

    if (ok) return 0;
    // Undoing a failed start decrements the count back to 0, so the full cleanup runs; StopThreads
    // skips threads that were never created.
    CleanupLocked();
    return QB_ERROR_STARTUP_FAILED;
}

int32_t CManager::Cleanup() {
    std::lock_guard<std::mutex> lock(m_startStopLock);
    return CleanupLocked();
}

int32_t CManager::CleanupLocked() {
    const int32_t count = OsInterlockedDecrement(&m_startCount);
    // Positive means other starts are still outstanding. Negative means a cleanup came without a
    // start, so the count goes back to 0 and the next Startup counts from 1.
    if (count > 0) return 0;
    if (count < 0) {
        OsInterlockedExchange(&m_startCount, 0);
        return 0;
    }

    // Threads stop first, so that none calls into a module while the modules stop.
    StopThreads();

    bool failed = false;
    // Every module is stopped even after one fails, and any failure becomes
    // QB_ERROR_CLEANUP_FAILED.
    for (auto& module : m_modules) failed |= module->Stop() < 0;
    DeviceModule()->StopNetwork(m_networkStarted);
    m_networkStarted = 0;
    return failed ? QB_ERROR_CLEANUP_FAILED : 0;
}

void CManager::StopThreads() {
    OsSetEvent(&m_stopEvent);
    for (auto& thread : m_threads) {
        if (!thread.created) continue;
        // Each thread gets up to 10 seconds, and its handle is closed even when it has not ended.
        if (OsWaitThread(&thread, kThreadStopWaitMs) != kWaitObject0) {
            // A thread cannot be ended from outside safely: leave it to finish on its own.
            SDK_LOG(kLogError, kLogCodeManager, "A manager thread did not end within %d ms; detached",
                    kThreadStopWaitMs);
        }
        OsCloseThread(&thread);
    }
    // Reset so that the threads of a later Startup do not see the stop at once.
    OsResetEvent(&m_stopEvent);
}

int32_t CManager::OnDeviceGone(CDevice* device) {
    bool failed = false;
    for (auto& module : m_modules) failed |= module->OnDeviceGone(device) < 0;
    return failed ? QB_ERROR_CLEANUP_FAILED : 0;
}

uint32_t CManager::NextRequestId() {
    const uint32_t id = static_cast<uint32_t>(OsInterlockedIncrement(&m_requestId));
    // Past kLastRequestId the counter is set back to 1 and 1 is returned, so ids repeat from the
    // start.
    if (id > kLastRequestId) {
        OsInterlockedExchange(&m_requestId, 1);
        return 1;
    }
    return id;
}

uint32_t CManager::EventThread(void* argument) {
    auto* self = static_cast<CManager*>(argument);
    if (!self) return 0;
    COsEvent* events[3] = {&self->m_disconnectEvent, &self->m_stopEvent, &self->m_alarmEvent};
    self->m_eventThreadId.store(OsGetCurrentThreadId());
    for (;;) {
        // Wakes at least every 100 ms, and a timeout or any other result just waits again. Index 0
        // serves the disconnect queue, 1 is the stop, and 2 dispatches alarms.
        switch (OsWaitAnyEvent(events, 3, kEventWaitMs)) {
        case 0: self->DeviceModule()->ProcessDisconnectQueue(); break;
        case 1: return 0;
        case 2: self->AlarmModule()->DispatchEvent(); break;
        default: break;
        }
    }
}

uint32_t CManager::CheckThread(void* argument) {
    auto* self = static_cast<CManager*>(argument);
    if (!self) return 0;
    bool livenessTurn = true;
    while (OsWaitEvent(&self->m_stopEvent, kCheckIntervalMs) != kWaitObject0) {
        if (livenessTurn)
            self->DeviceModule()->CheckLiveness();
        else
            self->DeviceModule()->RunDeviceTask();
        // The thread wakes every 500 ms and alternates, so each of the two tasks runs about once a
        // second.
        livenessTurn = !livenessTurn;
    }
    return 0;
}

uint32_t CManager::ReleaseThread(void* argument) {
    auto* self = static_cast<CManager*>(argument);
    if (!self) return 0;
    COsEvent* events[2] = {&self->m_releaseEvent, &self->m_stopEvent};
    for (;;) {
        // No time limit: only the release event or the stop event wakes this thread.
        switch (OsWaitAnyEvent(events, 2, kInfinite)) {
        case 0: self->DeviceModule()->ProcessReleaseQueue(); break;
        case 1: return 0;
        default: break;
        }
    }
}

uint32_t CManager::TickThread(void* argument) {
    auto* self = static_cast<CManager*>(argument);
    if (!self) return 0;
    // The tick is updated once before the first wait, then every 5 ms until the stop.
    do {
        UpdateCachedTickCount();
    } while (OsWaitEvent(&self->m_stopEvent, kTickIntervalMs) != kWaitObject0);
    return 0;
}

int32_t CManager::LogOpen(const QB_LogOpenParam* param) {
    auto refuse = [](uint32_t code, const char* message) {
        SDK_LOG(kLogError, code, "%s", message);
        return QB_ERROR_INVALID_PARAM;
    };
    if (!param || param->dwSize == 0) return refuse(kLogCodeManager, "Invalid params!");

    LogOneSettings settings{};
    // dwSize must cover the whole 292-byte structure. The settings start zeroed, which also
    // terminates the copied path.
    if (param->dwSize < kLogOpenParamSize) return refuse(kLogCodeLogSetup, "Basic log info is null!");

    if (param->bSetFilePath == 1) {
        if (param->szLogFilePath[0] == '\0') return refuse(kLogCodeLogSetup, "Log path is null!");
        // The caller's text need not be terminated: copy at most 259 characters.
        memcpy(settings.path, param->szLogFilePath, strnlen(param->szLogFilePath, sizeof settings.path - 1));
    } else {
        memcpy(settings.path, kDefaultLogPath, strlen(kDefaultLogPath));
    }

    if (param->bSetFileNum == 1 && param->nFileNum == 0) return refuse(kLogCodeLogSetup, "Log file number is 0!");
    // Unless a count is set, 2 files are kept; a set count of 0 is refused above.
    settings.fileCount = param->bSetFileNum == 1 ? param->nFileNum : 2;

    if (param->bSetFileSize == 1 && param->nFileSizeKB == 0) return refuse(kLogCodeLogSetup, "Log file size is 0!");
    settings.maxSizeKB = param->bSetFileSize == 1 ? param->nFileSizeKB : 10240;

    settings.strategy = 1;
    // The caller's strategy 0 maps to the log's 1 and 1 maps to 2. When no strategy is set, 1 is
    // used, and any other value is refused.
    if (param->bSetPrintStrategy == 1) {
        if (param->nPrintStrategy == 0)
            settings.strategy = 1;
        else if (param->nPrintStrategy == 1)
            settings.strategy = 2;
        else
            return refuse(kLogCodeLogSetup, "Log print strategy error!");
    }

    const int32_t result = SdkLogOpen(&settings);
    if (result != 0) {
        // The log's own result is logged as the code before it becomes QB_ERROR_LOG_OPEN_FAILED.
        SDK_LOG(kLogError, static_cast<uint32_t>(result), "Failed to set log info file!");
        return QB_ERROR_LOG_OPEN_FAILED;
    }
    return 0;
}

int32_t CManager::LogClose() { return SdkLogClose(); }

// A function-local static, built on the first call with thread-safe construction under C++11. It
// is destroyed at process exit, when its destructor stops whatever a missed cleanup left running.
CManager& GetManager() {
    static CManager manager;
    return manager;
}
