/*
 * Runs a firmware upgrade's sending thread. The thread reads the file in kPieceSize pieces, sends
 * each as an append request on the device, reports progress through Report, and once all pieces
 * are sent asks the device to execute. The thread holds its own shared_ptr to the UpgradeWork, so
 * the work outlives the CUpgradeTask when a stop gives up waiting. StopAndWait sets the stop flag,
 * which the thread reads before each piece and report, and then polls the thread. If the wait runs
 * out, HoldDeviceForThread takes a device reference that ThreadEnded gives back.
 */
#include "modules/control/UpgradeTask.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "SdkLog.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "upgrader/ReqUpgrader.h"

namespace {

// Each wait on the thread lasts at most 10 ms, so the clock is read at about that rate.
constexpr int32_t kPollMs = 10;

// Sends one request on the device; a device no longer listed (logged out) ends the transfer.
// No reference is taken, which would hold a logout back for the whole transfer: the device
// object lives on while the module's stop waits for this thread, and past that wait through
// the reference HoldDeviceForThread takes.
int32_t SendOnDevice(UpgradeWork& work, CReqBase& request, uint32_t objectId, const uint8_t* data, uint32_t length) {
    CDeviceFunMdl* devices = work.context->DeviceModule();
    if (!devices->Registry()->IsListed(work.device)) return QB_ERROR_INVALID_HANDLE;
    request.SetEnvelope(CReqEnvelope{work.device->SessionId(), work.context->NextRequestId(), objectId});
    return devices->Dispatch()->SendRequestAndWait(work.device, &request, 0, data, length);
}

uint32_t SendFile(UpgradeWork& work);

uint32_t SendingThread(void* argument) {
    // Takes ownership of the heap shared_ptr that Execute allocated, so the thread's share of the
    // work is dropped when it returns.
    std::unique_ptr<std::shared_ptr<UpgradeWork>> owned(static_cast<std::shared_ptr<UpgradeWork>*>(argument));
    const uint32_t result = SendFile(**owned);
    (*owned)->ThreadEnded();
    return result;
}

uint32_t SendFile(UpgradeWork& work) {
    if (!work.device || !work.loginHandle || work.objectId == 0) return static_cast<uint32_t>(QB_ERROR_INVALID_PARAM);
    std::FILE* file = std::fopen(work.path.c_str(), "rb");
    // A file that no longer opens ends the thread with 0 and sends no report.
    if (!file) return 0;

    uint8_t piece[UpgradeWork::kPieceSize];
    uint64_t sent = 0;
    int32_t outcome = UPGRADE_STATE_SUCCEEDED;
    for (;;) {
        if (work.stop.load()) {
            outcome = UPGRADE_STATE_CANCELLED;
            break;
        }
        const size_t read = std::fread(piece, 1, sizeof piece, file);
        if (read == 0) break;
        CReqUpgraderAppendData append;
        // Each append carries its piece length and the file's total. For example, a 40000-byte
        // file goes as pieces of 16384, 16384 and 7232.
        append.SetParams({}, static_cast<int32_t>(read), static_cast<int32_t>(work.fileSize));
        const int32_t result = SendOnDevice(work, append, work.objectId, piece, static_cast<uint32_t>(read));
        if (result != 0) {
            // A failure that follows a stop is not reported, so the stop's cancel report remains
            // the last one.
            if (!work.stop.load())
                work.Report(0, UPGRADE_STATE_FAILED, work.Percent(sent), static_cast<uint32_t>(sent));
            outcome = UPGRADE_STATE_FAILED;
            break;
        }
        std::memset(piece, 0, sizeof piece);
        sent += read;
        // Progress reports carry size sizeof(QB_UpgradeState), while the state reports carry size
        // 0.
        if (!work.stop.load())
            work.Report(sizeof(QB_UpgradeState), UPGRADE_STATE_DOWNLOADING, work.Percent(sent),
                        static_cast<uint32_t>(sent));
    }
    std::fclose(file);
    // A cancelled or failed transfer ends here, and execute is not sent.
    if (outcome != UPGRADE_STATE_SUCCEEDED) return 0;

    CReqUpgraderExecute execute;
    const bool installed = SendOnDevice(work, execute, work.objectId, nullptr, 0) == 0;
    // An accepted execute reports SUCCEEDED with 100; a refused one reports INVALID with 0.
    work.Report(0, installed ? UPGRADE_STATE_SUCCEEDED : UPGRADE_STATE_INVALID, installed ? 100 : 0,
                static_cast<uint32_t>(sent));
    return 0;
}

}  // namespace

void UpgradeWork::HoldDeviceForThread() {
    std::lock_guard<std::mutex> guard(m_endLock);
    // Takes at most one reference, and none once the thread has ended, since ThreadEnded has
    // already run and would not give it back.
    if (m_ended || m_heldDevice || !device) return;
    device->AddRef();
    m_heldDevice = device;
}

void UpgradeWork::ThreadEnded() {
    CDevice* held = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_endLock);
        m_ended = true;
        held = m_heldDevice;
        m_heldDevice = nullptr;
    }
    // The reference is released outside m_endLock.
    if (held) context->DeviceModule()->Registry()->ReleaseDevice(held);
}

void UpgradeWork::Report(uint32_t size, int32_t state, int32_t percent, uint32_t sent) {
    if (!callback) return;
    QB_UpgradeState record{};
    record.dwSize = size;
    record.nState = state;
    record.nPercent = percent;
    record.nTotal = fileSize;
    record.nSent = sent;
    record.hUpgrade = handle;
    callback(loginHandle, &record, user);
    // lastState is stored only after the callback returns, and only when there is a callback.
    lastState.store(record.nState);
}

int32_t UpgradeWork::Percent(uint64_t sent) const {
    if (fileSize == 0) return 0;
    const double percent = static_cast<double>(sent) * 100.0 / static_cast<double>(fileSize);
    // Capped at 99 so that only the installed report shows 100. For example, 16384 of 40000 bytes
    // gives 40.96, reported as 40.
    return static_cast<int32_t>(std::min(percent, 99.0));
}

bool CUpgradeTask::Execute() {
    // The thread gets its own share of work through a heap copy of the shared_ptr. SendingThread
    // frees that copy, and this method frees it only when the thread cannot be created.
    auto* argument = new (std::nothrow) std::shared_ptr<UpgradeWork>(work);
    if (!argument) return false;
    if (OsCreateThread(&thread, 0, &SendingThread, argument, 0, nullptr) != 0) {
        delete argument;
        return false;
    }
    started = true;
    return true;
}

bool CUpgradeTask::StopAndWait(uint32_t waitMs, uint32_t (*clock)(void*), void* clockContext) {
    work->stop.store(true);
    // stop is set even when no thread runs, so a thread started afterwards stops before its first
    // piece.
    if (!started || !thread.created) return true;
    const uint32_t begin = clock(clockContext);
    while (OsWaitThread(&thread, kPollMs) != 0) {
        // Unsigned subtraction measures correctly across a wrap of the clock. For example, begin
        // 4294967290 and now 10 gives 16.
        if (clock(clockContext) - begin >= waitMs) {
            SDK_LOG(kLogWarning, 0, "Upgrade thread did not end within %u ms; left to end by itself", waitMs);
            // The thread keeps its own share of the upgrade's state and the device, and ends
            // after its request.
            work->HoldDeviceForThread();
            OsCloseThread(&thread);
            return false;
        }
    }
    OsCloseThread(&thread);
    return true;
}
