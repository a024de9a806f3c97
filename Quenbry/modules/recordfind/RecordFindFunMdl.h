// The function module for recorded-file search: a finder instance on the device per search,
// pages of found files handed to the host as RecordFileInfo records (recordings only), and the
// whole list of a span at once for playback and download by time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "RecordFileRecords.h"
#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"
#include "core/ModuleHandleList.h"

class CRecordFindFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    using RecordList = std::vector<std::unique_ptr<RecordFileInfo>>;

    virtual void* FindRecord(CDevice* device, const void* condition);
    // The number of records written, or a negative code.
    virtual int32_t FindNextRecord(void* handle, int32_t count, void* records);
    virtual int32_t CloseFindRecord(void* handle);
    // Every recording of the span, in the device's order: their number, or a negative code.
    // QB_ERROR_NOTHING_FOUND also when the device's pages go wrong (CRecordListingGuard) or it
    // is still paging when the host's wait for an answer is over.
    virtual int32_t FindAll(CDevice* device, const RecordFindCondition* condition, RecordList& list);

    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

private:
    struct FindHandle {
        CDevice* device;
        int32_t channel;
        uint32_t finderId;
    };

    // One page: the records written, or a negative code; *deviceItems the number of files the
    // device sent, the ones the host does not see included.
    int32_t FindNextPage(void* handle, int32_t count, void* records, int32_t* deviceItems);
    void DestroyFinder(CDevice* device, uint32_t finderId);
    int32_t SearchWaitMs() const;

    CModuleHandleList<FindHandle> m_handles;
};
