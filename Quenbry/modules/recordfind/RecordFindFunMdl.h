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
    // QB_ERROR_NOTHING_FOUND also when the device's pages go wrong: a page that repeats the
    // last one, a page whose files all start no later than those before it, more than
    // kMaxSpanRecords files, or paging beyond the host's wait for an answer.
    virtual int32_t FindAll(CDevice* device, const RecordFindCondition* condition, RecordList& list);
    // Far above any real span: a day of one-minute files is 1,440 a channel.
    static constexpr int64_t kMaxSpanRecords = 100000;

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
