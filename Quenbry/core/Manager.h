// The SDK's one manager: the module table, the start count of QB_Startup / QB_Cleanup, the
// four background threads, the request-id counter and the log set-up.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/FunMdlBase.h"
#include "OsWrappers.h"
#include "quenbry/quenbry.h"

class CDeviceFunMdl;
class CAlarmFunMdl;
class CLogFunMdl;

enum ModuleSlot : int32_t {
    kSlotDevice = 0,
    kSlotConfig,
    kSlotReserved,
    kSlotRealPlay,
    kSlotPlayBack,
    kSlotMatrix,
    kSlotPTZ,
    kSlotRecordFind,
    kSlotLog,
    kSlotAlarm,
    kSlotUser,
    kSlotControl,
    kSlotBackup,
    kSlotRenderPool,
    kSlotTalk,
    kSlotDownload,
    kSlotFileManager,
    kSlotAccess,
    kModuleCount
};

constexpr uint32_t kSdkVersion = 0x03040000;
constexpr uint32_t kLastRequestId = 0x7FFFFFF0;

class CManager {
public:
    CManager();
    virtual ~CManager();
    CManager(const CManager&) = delete;
    CManager& operator=(const CManager&) = delete;

    // 0, or QB_ERROR_STARTUP_FAILED after undoing what was started.
    int32_t Startup(int32_t threadCount);
    // 0, or QB_ERROR_CLEANUP_FAILED when a module failed to stop.
    int32_t Cleanup();
    // Tells every module that the device is going; QB_ERROR_CLEANUP_FAILED when any failed.
    virtual int32_t OnDeviceGone(CDevice* device);

    // Bytes received by the device (play handle null) or by a stream since the previous call;
    // -1 with QB_ERROR_INVALID_HANDLE stored for a device that is not logged in.
    int32_t GetStatiscFlux(void* loginHandle, void* playHandle);

    // Ids run 1 .. 0x7FFFFFF0 and then start again at 1; never 0.
    uint32_t NextRequestId();

    // 0 when the listed device names the configuration in its member names (compared whole
    // and case-sensitive), else QB_ERROR_NOT_SUPPORTED. The list is fetched when the device
    // holds none yet and kept even when empty (then it is asked for again); a fetch that got
    // no answer (time-out, connection down) keeps nothing and gives its own failure, any other
    // failed fetch keeps nothing and gives QB_ERROR_NOT_SUPPORTED.
    int32_t CheckConfigName(CDevice* device, const char* name, int32_t timeoutMs);
    // "configManager.getMemberNames" without a name: 0 with the names in their order, else the
    // send's code; QB_ERROR_NOT_SUPPORTED when the device does not offer the method, the
    // failure of the method check when the device's method list did not come.
    int32_t FetchConfigMemberNames(CDevice* device, std::vector<std::string>& names, int32_t timeoutMs);
    // Asks the named list method ("<service>.listMethod") afresh whether it lists the method
    // (compared whole). False with QB_ERROR_INVALID_PARAM stored for a null argument, with
    // QB_ERROR_NOT_SUPPORTED stored when the list lacks the method, and with the last error
    // left alone when the request fails.
    bool IsMethodInList(CDevice* device, const char* listMethod, const char* method, int32_t timeoutMs);

    int32_t LogOpen(const QB_LogOpenParam* param);
    int32_t LogClose();

    CFunMdlBase* Module(ModuleSlot slot) const { return m_modules[slot].get(); }
    // Lets tests put a module of their own into a slot (not the device module's); gives back
    // the one it replaces.
    std::unique_ptr<CFunMdlBase> ReplaceModule(ModuleSlot slot, std::unique_ptr<CFunMdlBase> module) {
        m_modules[slot].swap(module);
        return module;
    }
    CDeviceFunMdl* DeviceModule() const;
    CAlarmFunMdl* AlarmModule() const;
    CLogFunMdl* LogModule() const;

    int32_t StartCount() const { return m_startCount.load(); }
    // The thread id of the event thread (disconnect reports and device events); 0 before it ran.
    uint32_t EventThreadId() const { return m_eventThreadId.load(); }
    // Lets tests start the request-id counter near its wrap.
    void SetRequestIdCounter(int32_t value) { m_requestId.store(value); }

    // Values the host registers for rendering; renders opened afterwards take them.
    void* drawCallback = nullptr;
    void* drawUser = nullptr;
    void* decodeCallback = nullptr;
    void* decodeUser = nullptr;
    void* decodeReserved = nullptr;

private:
    static uint32_t EventThread(void* manager);
    static uint32_t CheckThread(void* manager);
    static uint32_t ReleaseThread(void* manager);
    static uint32_t TickThread(void* manager);

    int32_t CleanupLocked();
    void StopThreads();

    std::array<std::unique_ptr<CFunMdlBase>, kModuleCount> m_modules;
    COsEvent m_disconnectEvent;
    COsEvent m_stopEvent;
    COsEvent m_alarmEvent;
    COsEvent m_releaseEvent;
    std::array<COsThread, 4> m_threads;
    // Start-up and clean-up run one at a time, so that a second QB_Startup returns only
    // once the library is really started.
    std::mutex m_startStopLock;
    std::atomic<int32_t> m_startCount{0};
    std::atomic<int32_t> m_requestId{0};
    std::atomic<uint32_t> m_eventThreadId{0};
    int32_t m_networkStarted = 0;

public:
    // Set by the device module when it queues a disconnect record or a release request, and
    // by the alarm module when it queues an event.
    COsEvent* DisconnectEvent() { return &m_disconnectEvent; }
    COsEvent* AlarmEvent() { return &m_alarmEvent; }
    COsEvent* ReleaseEvent() { return &m_releaseEvent; }
};

// The library's manager, built when the library is loaded.
CManager& GetManager();
