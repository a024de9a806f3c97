/*
 * Searches a device's recorded files. FindRecord creates a finder object on the device, sends it
 * the search condition, and keeps a handle holding the device, channel and finder id. FindNextPage
 * asks that finder for up to count files and converts the ones FillRecordFileInfo accepts into the
 * host's records. CloseFindRecord closes and destroys the finder. FindAll runs this whole cycle
 * under a deadline and a CRecordListingGuard, and it closes the handle it opened on every path.
 */
#include "modules/recordfind/RecordFindFunMdl.h"

#include <chrono>
#include <cstring>

#include "ParamConvert.h"
#include "SdkLog.h"
#include "VersionedCopy.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/NetworkValues.h"
#include "mediaFileFind/FillRecordFileInfo.h"
#include "mediaFileFind/ReqMediaFileFindClose.h"
#include "mediaFileFind/ReqMediaFileFindDestroy.h"
#include "mediaFileFind/ReqMediaFileFindFactoryCreate.h"
#include "mediaFileFind/ReqMediaFileFindFindFile.h"
#include "mediaFileFind/ReqMediaFileFindFindNextFile.h"
#include "modules/recordfind/RecordListingGuard.h"

namespace {

// FindAll's page size: a device page with fewer than 128 files ends the listing.
constexpr int32_t kFindAllPage = 128;

}  // namespace

// Its result is ignored. It runs on each failure after the finder has been created and again at
// close.
void CRecordFindFunMdl::DestroyFinder(CDevice* device, uint32_t finderId) {
    CReqMediaFileFindDestroy destroy;
    destroy.SetParams(Envelope(device, finderId));
    Dispatch()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
}

// The device must be in the registry. The finder is created before the condition is converted, so
// every later failure has to destroy it.
void* CRecordFindFunMdl::FindRecord(CDevice* device, const void* input) {
    if (device == nullptr || input == nullptr || !Registry()->IsListed(device))
        return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    CReqMediaFileFindFactoryCreate create;
    create.SetParams(Envelope(device));
    int32_t result = Dispatch()->SendRequestAndWait(device, &create, kDefaultWait);
    if (result != 0) return RefuseModuleHandle(result);
    const uint32_t finderId = create.ObjectId();

    RecordFindCondition condition{};
    // The sizes are set before conversion, so the converted condition is a full record with its
    // two nested time records.
    condition.dwSize = sizeof condition;
    condition.startTime.dwSize = sizeof(SdkTimeRecord);
    condition.endTime.dwSize = sizeof(SdkTimeRecord);
    ParamConvertFindRecordCondition(static_cast<const RecordFindCondition*>(input), &condition);

    auto record = CModuleHandleList<FindHandle>::NewRecord(device, condition.channel, finderId);
    if (!record) {
        DestroyFinder(device, finderId);
        return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    }
    const MediaFileFindCondition find{condition.channel, condition.startTime, condition.endTime, 0,
                                      condition.eventType};
    CReqMediaFileFindFindFile request;
    request.SetParams(Envelope(device, finderId), find);
    result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    // Success needs both a 0 result and the kAccepted state. A 0 result that is not accepted
    // counts as QB_ERROR_NOTHING_FOUND.
    if (result == 0 && request.GetFindState() == CReqMediaFileFindFindFile::kAccepted) return m_handles.Add(std::move(record));
    if (result == 0) result = QB_ERROR_NOTHING_FOUND;
    SDK_LOG(kLogError, 0, "mediaFileFind.findFile failed: 0x%x", static_cast<unsigned>(result));
    DestroyFinder(device, finderId);
    return RefuseModuleHandle(result);
}

// For the host, the device's own item count is dropped.
int32_t CRecordFindFunMdl::FindNextRecord(void* handle, int32_t count, void* records) {
    int32_t deviceItems = 0;
    return FindNextPage(handle, count, records, &deviceItems);
}

// Zeroed first, so every early return reports 0 device items.
int32_t CRecordFindFunMdl::FindNextPage(void* handle, int32_t count, void* records, int32_t* deviceItems) {
    *deviceItems = 0;
    if (records == nullptr || count < 0 || !HasRecord(records)) return QB_ERROR_INVALID_PARAM;
    FindHandle* find = m_handles.Find(handle);
    if (find == nullptr) return QB_ERROR_INVALID_HANDLE;
    CDevice* device = find->device;
    CReqMediaFileFindFindNextFile request;
    request.SetParams(Envelope(device, find->finderId), count);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result != 0) return result;
    *deviceItems = static_cast<int32_t>(request.ItemCount());
    int32_t written = 0;
    // Rejected items take no output slot. For example, 5 items with 2 rejected give 3 written and
    // *deviceItems 5. Output stops at count even if the device sent more.
    for (size_t i = 0; i < request.ItemCount() && written < count; ++i) {
        RecordFileInfo info{};
        if (!FillRecordFileInfo(request.Item(i), &info)) continue;
        ParamConvertRecordFileInfo(&info, HostListElement<RecordFileInfo>(records, static_cast<uint32_t>(written)));
        ++written;
    }
    return written;
}

// The handle is removed first, so a second close of it fails. The close result is ignored and the
// finder is always destroyed.
int32_t CRecordFindFunMdl::CloseFindRecord(void* handle) {
    auto find = m_handles.Remove(handle);
    if (!find) return QB_ERROR_INVALID_HANDLE;
    CReqMediaFileFindClose close;
    close.SetParams(Envelope(find->device, find->finderId));
    Dispatch()->SendRequestAndWait(find->device, &close, kDefaultWait);
    DestroyFinder(find->device, find->finderId);
    return 0;
}

int32_t CRecordFindFunMdl::FindAll(CDevice* device, const RecordFindCondition* condition, RecordList& list) {
    list.clear();
    void* handle = FindRecord(device, condition);
    // FindRecord's refusal gives a null handle, and its code is read back from the last error.
    if (handle == nullptr) return GetSdkLastError();
    // The whole listing gets the host's wait for an answer, like one request: a call that lists
    // a span must come back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SearchWaitMs());
    std::vector<RecordFileInfo> page(kFindAllPage);
    CRecordListingGuard guard;
    int32_t result = 0;
    for (;;) {
        // The page is reset each round, so the guard's byte comparison never sees stale records
        // from an earlier page.
        for (auto& record : page) record = EmptyRecordFileInfo();
        int32_t deviceItems = 0;
        const int32_t found = FindNextPage(handle, kFindAllPage, page.data(), &deviceItems);
        if (found < 0) {
            result = found;
            break;
        }
        if (const char* fault = guard.Check(page.data(), found, deviceItems)) {
            SDK_LOG(kLogError, static_cast<uint32_t>(QB_ERROR_NOTHING_FOUND), "record search stopped: %s", fault);
            result = QB_ERROR_NOTHING_FOUND;
            break;
        }
        for (int32_t i = 0; i < found; ++i) {
            // A failed copy sets result, and the check after this loop ends the paging.
            auto copy = std::unique_ptr<RecordFileInfo>(new (std::nothrow) RecordFileInfo(page[i]));
            if (!copy) {
                result = QB_ERROR_CREATE_FAILED;
                break;
            }
            list.push_back(std::move(copy));
        }
        // Files of other kinds are dropped from a page, so only the device's own count says
        // whether the search is over.
        if (result != 0 || deviceItems < kFindAllPage) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            SDK_LOG(kLogError, static_cast<uint32_t>(QB_ERROR_NOTHING_FOUND),
                    "record search stopped: still paging after %d ms", SearchWaitMs());
            result = QB_ERROR_NOTHING_FOUND;
            break;
        }
    }
    // The handle is always closed. Any failure empties the list, so the caller gets either every
    // record or none.
    CloseFindRecord(handle);
    if (result != 0) {
        list.clear();
        return result;
    }
    return static_cast<int32_t>(list.size());
}

// Uses the host's network wait time when it is positive, and CNetworkValues::kDefaultAnswerWaitMs
// otherwise.
int32_t CRecordFindFunMdl::SearchWaitMs() const {
    QB_NetworkParam network{};
    network.dwSize = sizeof network;
    Network()->Get(&network);
    return network.nWaitTime > 0 ? network.nWaitTime : CNetworkValues::kDefaultAnswerWaitMs;
}

int32_t CRecordFindFunMdl::Stop() {
    m_handles.TakeAll();
    return 0;
}

int32_t CRecordFindFunMdl::OnDeviceGone(CDevice* device) {
    m_handles.TakeDevice(device);
    return 0;
}
