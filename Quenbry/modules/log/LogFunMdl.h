// The function module for the device's operation log: paged searches (each on a log instance
// of its own, named by the token the device gives), the count of matches, the log's
// capabilities and clearing the log.
#pragma once

#include <cstdint>

#include "core/FunMdlBase.h"
#include "core/ModuleHandleList.h"

class CReqBase;

// One search, named by a query handle.
struct LogQuery {
    CDevice* device = nullptr;  // first, as every handle record
    uint32_t token = 0;
    uint32_t instanceId = 0;
};

class CLogFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // Stop and OnDeviceGone free the library's records only: nothing is sent to the device.
    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

    // (device, condition record, unused, log instance or 0 for one of its own, wait): the query
    // handle, or null with the last error stored.
    virtual void* QueryLog(CDevice* device, const void* condition, void* reserved, uint32_t instanceId,
                           int32_t waitMs);
    // (query, page request, page result, wait): 0 or the error, which is stored too.
    virtual int32_t GetNextLog(void* query, const void* input, void* output, int32_t waitMs);
    virtual int32_t QueryLogCount(void* query, void* reserved, void* count, int32_t waitMs);
    // Ends the search on the device and frees the handle whatever the device answers.
    virtual int32_t StopQueryLog(void* query, int32_t waitMs);

    int32_t ClearLog(CDevice* device, uint32_t instanceId, int32_t waitMs);
    int32_t GetLogCaps(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs);

private:
    // "log.factory.instance" with the default wait: 0 and the id, or the error.
    int32_t CreateLogInstance(CDevice* device, uint32_t& instanceId);
    // "log.destroy" without waiting for the answer; -1 for id 0.
    int32_t DestroyLogInstance(CDevice* device, uint32_t instanceId);
    int32_t Send(CDevice* device, CReqBase& request, int32_t waitMs) const;

    CModuleHandleList<LogQuery> m_queries;
};
