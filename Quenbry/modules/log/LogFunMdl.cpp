/*
 * Runs log searches and log maintenance on a device. QueryLog opens a search, on the caller's log
 * instance or on one it creates for id 0, and lists a LogQuery holding the search token and
 * instance id. The record's address is the handle that GetNextLog pages through, QueryLogCount
 * counts and StopQueryLog ends; StopQueryLog sends the stop and destroys the instance. Stop and
 * OnDeviceGone only drop the records and send nothing to the device. ClearLog and GetLogCaps are
 * one-off requests on an instance obtained through CServiceInstance.
 */
#include "modules/log/LogFunMdl.h"

#include <algorithm>
#include <cstring>

#include "LogRecords.h"
#include "VersionedCopy.h"
#include "core/Manager.h"
#include "core/ModuleDefaults.h"
#include "device/DeviceFunMdl.h"
#include "device/ServiceInstance.h"
#include "exports/LastError.h"
#include "log/ReqLogDoFind.h"
#include "log/ReqLogGetCaps.h"
#include "log/ReqLogInstance.h"
#include "log/ReqLogSearchSteps.h"
#include "log/ReqLogStartFind.h"
#include "quenbry/quenbry.h"

namespace {

int32_t SizeOf(const void* record) {
    uint32_t size = 0;
    std::memcpy(&size, record, sizeof size);
    return static_cast<int32_t>(size);
}

}  // namespace

int32_t CLogFunMdl::Stop() {
    m_queries.TakeAll();
    return 0;
}

int32_t CLogFunMdl::OnDeviceGone(CDevice* device) {
    m_queries.TakeDevice(device);
    return 0;
}

// Every request of this module goes through here, so each one waits on the device module's
// SendRequestAndWait.
int32_t CLogFunMdl::Send(CDevice* device, CReqBase& request, int32_t waitMs) const {
    return Devices()->SendRequestAndWait(device, &request, waitMs);
}

int32_t CLogFunMdl::CreateLogInstance(CDevice* device, uint32_t& instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqLogFactoryInstance request;
    request.SetEnvelope(Envelope(device));
    const int32_t result = Send(device, request, kDefaultWait);
    // On failure the caller's instanceId is left as it was.
    if (result == 0) instanceId = request.ObjectId();
    return result;
}

int32_t CLogFunMdl::DestroyLogInstance(CDevice* device, uint32_t instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // Id 0 names no instance, so the result is -1 and no request is sent.
    if (instanceId == 0) return -1;
    CReqLogDestroy request;
    request.SetEnvelope(Envelope(device, instanceId));
    return Send(device, request, kReleaseWaitMs);
}

void* CLogFunMdl::QueryLog(CDevice* device, const void* condition, void* /*reserved*/, uint32_t instanceId,
                           int32_t waitMs) {
    // Unlike the file module, this call also requires the device to still be listed by the device
    // module.
    if (!device || !Devices()->IsListed(device)) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    if (!condition || SizeOf(condition) <= 0) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    // The record is made before any instance, so an allocation failure sends nothing to the
    // device.
    auto query = CModuleHandleList<LogQuery>::NewRecord(device);
    if (!query) return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    const bool ownInstance = instanceId == 0;
    if (ownInstance) {
        const int32_t created = CreateLogInstance(device, instanceId);
        if (created != 0) return RefuseModuleHandle(created);
    }
    LogQueryCondition local{};
    local.dwSize = sizeof local;
    local.stuStartTime.dwSize = sizeof local.stuStartTime;
    local.stuEndTime.dwSize = sizeof local.stuEndTime;
    ParamConvertLogQueryCondition(static_cast<const LogQueryCondition*>(condition), &local);
    CReqLogStartFind start;
    start.SetParams(Envelope(device, instanceId), local);
    const int32_t result = Send(device, start, waitMs);
    if (result != 0) {
        // Only an instance this call created is destroyed; a caller's instance is left alive.
        if (ownInstance) DestroyLogInstance(device, instanceId);
        return RefuseModuleHandle(result);
    }
    query->token = start.Token();
    // StopQueryLog destroys the stored id however it was obtained, a caller's instance included.
    query->instanceId = instanceId;
    return m_queries.Add(std::move(query));
}

int32_t CLogFunMdl::GetNextLog(void* handle, const void* input, void* output, int32_t waitMs) {
    // The lambda gives every exit a single path, so each negative result is stored as the last
    // error exactly once.
    const int32_t result = [&]() -> int32_t {
        if (!input || SizeOf(input) <= 0) return QB_ERROR_INVALID_PARAM;
        LogPageRequest request{sizeof request, 0};
        // At most sizeof request bytes are copied, and never more than the caller declared. A
        // shorter record is refused on the next line.
        std::memcpy(&request, input, std::min<size_t>(sizeof request, static_cast<size_t>(SizeOf(input))));
        if (static_cast<size_t>(SizeOf(input)) < sizeof request || request.nCount <= 0) return QB_ERROR_INVALID_PARAM;
        if (!output || SizeOf(output) <= 0) return QB_ERROR_INVALID_PARAM;
        auto* page = static_cast<LogPageResult*>(output);
        if (static_cast<size_t>(SizeOf(output)) < sizeof(LogPageResult)) return QB_ERROR_INVALID_PARAM;
        // The page must have room for the requested count; for example, nCount 20 against
        // nCapacity 16 is refused.
        if (page->nCapacity <= 0 || request.nCount > page->nCapacity || !page->pItems) return QB_ERROR_INVALID_PARAM;
        // Each item slot that may be written needs a non-zero size, and this is checked before any
        // request goes out.
        for (int32_t i = 0; i < request.nCount; ++i)
            if (HostListElement<LogItem>(page->pItems, static_cast<uint32_t>(i))->dwSize < 1)
                return QB_ERROR_INVALID_PARAM;
        // The handle is looked up after the parameters, so bad parameters with a bad handle report
        // QB_ERROR_INVALID_PARAM.
        LogQuery* query = m_queries.Find(handle);
        if (!query) return QB_ERROR_INVALID_HANDLE;
        CReqLogDoFind find;
        find.SetParams(Envelope(query->device, query->instanceId), query->token, request.nCount);
        const int32_t sent = Send(query->device, find, waitMs);
        if (sent != 0) return sent;
        int32_t copied = 0;
        for (const LogItem& item : find.Items()) {
            // Extra items in the answer are dropped. With nCount 5, seven items give nReturned 5,
            // and three items give 3.
            if (copied >= request.nCount) break;
            ParamConvertLogItem(&item, HostListElement<LogItem>(page->pItems, static_cast<uint32_t>(copied)));
            ++copied;
        }
        page->nReturned = copied;
        return 0;
    }();
    if (result < 0) SetSdkLastError(result);
    return result;
}

int32_t CLogFunMdl::QueryLogCount(void* handle, void* /*reserved*/, void* count, int32_t waitMs) {
    const int32_t result = [&]() -> int32_t {
        if (!count || SizeOf(count) < 1) return QB_ERROR_INVALID_PARAM;
        LogQuery* query = m_queries.Find(handle);
        if (!query) return QB_ERROR_INVALID_HANDLE;
        CReqLogGetCount request;
        request.SetParams(Envelope(query->device, query->instanceId), query->token);
        const int32_t sent = Send(query->device, request, waitMs);
        if (sent != 0) return sent;
        // The count is put into a record of this build's size, then converted into the caller's
        // record.
        const LogCount found{sizeof(LogCount), request.Count()};
        ParamConvertLogCount(&found, static_cast<LogCount*>(count));
        return 0;
    }();
    if (result < 0) SetSdkLastError(result);
    return result;
}

int32_t CLogFunMdl::StopQueryLog(void* handle, int32_t waitMs) {
    // Unlisted first, so that a second stop of the same handle finds nothing.
    const auto query = m_queries.Remove(handle);
    if (!query) return QB_ERROR_INVALID_HANDLE;
    CReqLogStopFind stop;
    stop.SetParams(Envelope(query->device, query->instanceId), query->token);
    // The stop's result is what gets returned. The instance is destroyed even if the stop failed,
    // and the destroy's own result is dropped.
    const int32_t result = Send(query->device, stop, waitMs);
    DestroyLogInstance(query->device, query->instanceId);
    return result;
}

int32_t CLogFunMdl::ClearLog(CDevice* device, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = Devices()->CheckMethod(device, "log.clear", waitMs)) return check;
    // CServiceInstance supplies the instance for the given id; if it fails, the call ends with
    // that result.
    CServiceInstance instance(m_manager, device, "log", instanceId);
    if (instance.Result() != 0) return instance.Result();
    CReqLogClear clear;
    clear.SetEnvelope(Envelope(device, instance.Id()));
    return Send(device, clear, waitMs);
}

int32_t CLogFunMdl::GetLogCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    if (const int32_t check = Devices()->CheckMethod(device, "log.getCaps", waitMs)) return check;
    CServiceInstance instance(m_manager, device, "log", instanceId);
    if (instance.Result() != 0) return instance.Result();
    CReqLogGetCaps caps;
    caps.SetEnvelope(Envelope(device, instance.Id()));
    const int32_t result = Send(device, caps, waitMs);
    // The caller's record is written only when the request succeeded.
    if (result == 0) ParamConvertLogCaps(&caps.GetResult(), static_cast<LogCaps*>(record));
    return result;
}
