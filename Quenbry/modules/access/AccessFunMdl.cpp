/*
 * Keeps record searches open on devices and sends the card-insert and anti-passback requests.
 * FindRecordSet makes a finder instance on the device and starts it. It then lists a heap record
 * whose address becomes the caller's handle. FindNextRecordSet and QueryRecordSetSize look that
 * address up under m_listLock and send requests on the record's finder id. FindCloseRecordSet
 * unlists the record, stops the finder and destroys it. Stop and OnDeviceGone only drop records
 * and tell the device nothing, so any handle they drop is refused afterwards as invalid.
 */
#include "modules/access/AccessFunMdl.h"

#include <new>
#include <vector>

#include "AccessRecords.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "exports/LastError.h"
#include "core/Manager.h"
#include "ParamConvert.h"
#include "records/RecordCodecs.h"
#include "core/RecordText.h"
#include "accessControlManager/ReqAccessControlManagerClearRepeatEnter.h"
#include "core/ReqGeneric.h"
#include "recordFinder/ReqRecordFinderDestroy.h"
#include "recordFinder/ReqRecordFinderDoFind.h"
#include "recordFinder/ReqRecordFinderFactoryCreate.h"
#include "recordFinder/ReqRecordFinderGetQuerySize.h"
#include "recordFinder/ReqRecordFinderStartFind.h"
#include "SdkLog.h"
#include "JsonRead.h"

namespace {

constexpr int32_t kReleaseWaitMs = 1;

// The first word of every caller record, read signed.
int32_t SizeOf(const void* record) { return static_cast<int32_t>(*static_cast<const uint32_t*>(record)); }

// Stores the code as the last error, logs the text with it and hands the code back. FindRecordSet
// returns null after it, so its caller learns the code only from the last error.
int32_t FailStart(int32_t code, const char* text) {
    SetSdkLastError(code);
    SDK_LOG(kLogError, static_cast<uint32_t>(code), "%s\n", text);
    return code;
}

}  // namespace

CAccessFunMdl::~CAccessFunMdl() { Stop(); }

int32_t CAccessFunMdl::Stop() {
    CCriticalSectionLockGuard guard(&m_listLock);
    m_handles.clear();
    return 0;
}

// Drops only this device's records and sends nothing; the pointer is compared, never read.
int32_t CAccessFunMdl::OnDeviceGone(CDevice* device) {
    CCriticalSectionLockGuard guard(&m_listLock);
    m_handles.remove_if([device](const std::unique_ptr<RecordSetFindHandle>& h) { return h->device == device; });
    return 0;
}

size_t CAccessFunMdl::HandleCount() {
    CCriticalSectionLockGuard guard(&m_listLock);
    return m_handles.size();
}

// Matches by address alone, so an unknown or already freed handle is refused without ever being
// read. The search is linear in the number of open searches.
RecordSetFindHandle* CAccessFunMdl::FindHandle(void* handle) {
    if (!handle) return nullptr;
    for (const auto& entry : m_handles)
        if (entry.get() == handle) return entry.get();
    return nullptr;
}

// Each request carries the device's session id and a fresh request id from the manager. An
// objectId of 0 names no instance, as for the factory and card requests.
CReqEnvelope CAccessFunMdl::Envelope(CDevice* device, uint32_t objectId) {
    return CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), objectId};
}

// On code 0 the id comes from the factory's answer. On any other code the id is 0, and the code is
// stored in *result when result is not null.
uint32_t CAccessFunMdl::CreateRecordFinder(CDevice* device, int32_t recordType, int32_t waitMs, int32_t* result) {
    CReqRecordFinderFactoryCreate create;
    create.SetParams(Envelope(device, 0), recordType);
    const int32_t code = m_manager->DeviceModule()->SendRequestAndWait(device, &create, waitMs);
    if (result) *result = code;
    return code == 0 ? create.ObjectId() : 0;
}

void CAccessFunMdl::DestroyRecordFinder(CDevice* device, uint32_t finderId) {
    CReqRecordFinderDestroy destroy;
    destroy.SetEnvelope(Envelope(device, finderId));
    m_manager->DeviceModule()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
}

void* CAccessFunMdl::FindRecordSet(CDevice* device, const void* input, void* output, int32_t waitMs) {
    CDeviceFunMdl* devices = m_manager->DeviceModule();
    // The steps run in a fixed order: device, records, method support, finder creation, start.
    // Each failure is logged and stored as the last error, and no later step runs.
    if (!device || !devices->IsListed(device)) {
        FailStart(QB_ERROR_INVALID_HANDLE, "RecordFinderStartFind Handle error!");
        return nullptr;
    }
    // A size word of 0x80000000 or more reads as negative through SizeOf and is refused like 0.
    if (!input || !output || SizeOf(input) <= 0 || SizeOf(output) <= 0) {
        FailStart(QB_ERROR_INVALID_PARAM, "RecordFinderStartFind param error!");
        return nullptr;
    }
    if (const int32_t check = devices->CheckMethod(device, "RecordFinder.startFind", waitMs)) {
        FailStart(check, "RecordFinderStartFind Method support failed!");
        return nullptr;
    }
    // Zeroed and stamped with the current size before the caller's record is converted in.
    RecordFinderStartParam start{sizeof(RecordFinderStartParam), 0, nullptr};
    ParamConvertRecordFinderStartFind(static_cast<const RecordFinderStartParam*>(input), &start);

    int32_t result = 0;
    const uint32_t finderId = CreateRecordFinder(device, start.RecordType, waitMs, &result);
    // A zero id with a zero code is stored as kReqOwnDecoderFailure, so the last error is never 0
    // on this path.
    if (finderId == 0) {
        FailStart(result != 0 ? result : kReqOwnDecoderFailure, "RecordFinderStartFind Instance failed!");
        return nullptr;
    }
    CReqRecordFinderStartFind find;
    find.SetParams(Envelope(device, finderId), start.RecordType, start.Condition);
    result = devices->SendRequestAndWait(device, &find, waitMs);
    // From here the finder exists on the device, so each later failure destroys it before
    // returning.
    if (result != 0) {
        FailStart(result, "RecordFinderStartFind failed!");
        DestroyRecordFinder(device, finderId);
        return nullptr;
    }
    // The handle is the record's address, taken before the move; moving the unique_ptr does not
    // move the record. The lock is taken only to list it, so the device requests above run
    // unlocked.
    std::unique_ptr<RecordSetFindHandle> record(new (std::nothrow) RecordSetFindHandle{
        device, finderId, static_cast<uint32_t>(start.RecordType)});
    if (!record) {
        DestroyRecordFinder(device, finderId);
        SetSdkLastError(QB_ERROR_CREATE_FAILED);
        return nullptr;
    }
    void* handle = record.get();
    CCriticalSectionLockGuard guard(&m_listLock);
    m_handles.push_back(std::move(record));
    return handle;
}

// The list lock is held across the device requests of a handle, so that a close cannot free
// the record while a request on it runs.
int32_t CAccessFunMdl::FindNextRecordSet(void* handle, int32_t* input, void* output, int32_t waitMs) {
    if (!input || !output || SizeOf(input) <= 0 || SizeOf(output) <= 0) return QB_ERROR_INVALID_PARAM;
    CDeviceFunMdl* devices = m_manager->DeviceModule();
    CCriticalSectionLockGuard guard(&m_listLock);
    RecordSetFindHandle* entry = FindHandle(handle);
    if (!entry || !devices->IsListed(entry->device)) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = devices->CheckMethod(entry->device, "RecordFinder.doFind", waitMs)) return check;

    RecordFinderNextParam next{sizeof(RecordFinderNextParam), 0};
    ParamConvertRecordFinderDoFind(reinterpret_cast<const RecordFinderNextParam*>(input), &next);
    CReqRecordFinderDoFind find;
    find.SetParams(Envelope(entry->device, entry->finderId), static_cast<int32_t>(entry->recordType), next.Count);
    const int32_t result = devices->SendRequestAndWait(entry->device, &find, 0);
    if (result == 0) {
        // The caller's record pointer and capacity are converted into local first, so GetResult
        // has them. The answer then goes back into the caller's layout. On failure the caller's
        // record is not written.
        RecordFinderNextResult local{sizeof(RecordFinderNextResult), nullptr, 0, 0};
        auto* caller = static_cast<RecordFinderNextResult*>(output);
        ParamConvertRecordFinderDoFindResult(caller, &local);
        find.GetResult(&local);
        ParamConvertRecordFinderDoFindResult(&local, caller);
    }
    return result;
}

int32_t CAccessFunMdl::QueryRecordSetSize(void* handle, void* /*reserved*/, int32_t* output, int32_t waitMs) {
    if (!output || SizeOf(output) == 0) return QB_ERROR_INVALID_PARAM;
    CDeviceFunMdl* devices = m_manager->DeviceModule();
    CCriticalSectionLockGuard guard(&m_listLock);
    RecordSetFindHandle* entry = FindHandle(handle);
    if (!entry || !devices->IsListed(entry->device)) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = devices->CheckMethod(entry->device, "RecordFinder.startFind", waitMs)) return check;

    CReqRecordFinderGetQuerySize query;
    query.SetEnvelope(Envelope(entry->device, entry->finderId));
    const int32_t result = devices->SendRequestAndWait(entry->device, &query, 0);
    if (result == 0) {
        const RecordFinderQuerySizeResult local{sizeof(RecordFinderQuerySizeResult), query.Count()};
        ParamConvertRecordFinderQuerySize(&local, reinterpret_cast<RecordFinderQuerySizeResult*>(output));
    }
    return result;
}

int32_t CAccessFunMdl::FindCloseRecordSet(void* handle) {
    if (!handle) return QB_ERROR_INVALID_HANDLE;
    CDeviceFunMdl* devices = m_manager->DeviceModule();
    CCriticalSectionLockGuard guard(&m_listLock);
    // The record leaves the list before any check or request. The handle is therefore invalid from
    // here on, whatever the device answers, and a second close returns QB_ERROR_INVALID_HANDLE.
    // entry frees the record on return.
    std::unique_ptr<RecordSetFindHandle> entry;
    for (auto it = m_handles.begin(); it != m_handles.end(); ++it) {
        if (it->get() == handle) {
            entry = std::move(*it);
            m_handles.erase(it);
            break;
        }
    }
    if (!entry) return QB_ERROR_INVALID_HANDLE;
    if (!devices->IsListed(entry->device)) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = devices->CheckMethod(entry->device, "RecordFinder.stopFind", 0)) return check;
    CReqRecordFinderStopFind stop;
    stop.SetEnvelope(Envelope(entry->device, entry->finderId));
    // This stopFind result is what the call returns. The finder is destroyed after it either way,
    // and the destroy answer is dropped.
    const int32_t result = devices->SendRequestAndWait(entry->device, &stop, 0);
    DestroyRecordFinder(entry->device, entry->finderId);
    return result;
}

// cardNo is read as a character string. Of the failures here, only the method check's is stored as
// the last error.
int32_t CAccessFunMdl::ClearRepeatEnter(CDevice* device, const void* cardNo, int32_t waitMs) {
    if (!cardNo) return QB_ERROR_INVALID_PARAM;
    CDeviceFunMdl* devices = m_manager->DeviceModule();
    if (!device || !devices->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = devices->CheckMethod(device, "accessControlManager.clearRepeatEnter", waitMs)) {
        SetSdkLastError(check);
        return check;
    }
    CReqAccessControlManagerClearRepeatEnter clear;
    clear.SetParams(Envelope(device, 0), static_cast<const char*>(cardNo));
    return devices->SendRequestAndWait(device, &clear, 0);
}

int32_t CAccessFunMdl::InsertAccessControlCards(CDevice* device, int32_t count, const void* cards, int32_t* recNos,
                                                int32_t waitMs) {
    // The operation reads count cards and writes count numbers: neither array may be missing.
    if (count < 0 || (count > 0 && (!cards || !recNos))) return QB_ERROR_INVALID_PARAM;
    const auto* card = static_cast<const RecordAccessControlCard*>(cards);
    Json::Value params;
    std::vector<uint8_t> attachment;
    // Each card becomes element i of params["record"]. The fingerprint bytes of cards with
    // FingerprintExtended set are appended in card order to one attachment. A card whose computed
    // length is not positive, or whose data is null, adds nothing. Example: three cards with 800
    // bytes, none and 400 bytes give length 1200.
    for (int32_t i = 0; i < count; ++i) {
        EncodeAccessControlCardRecord(params["record"][static_cast<Json::ArrayIndex>(i)], &card[i], false);
        if (card[i].FingerprintExtended == 0) continue;
        const int32_t bytes = FingerprintDataLength(card[i].Extended.Length, card[i].Extended.Count);
        if (bytes <= 0 || !card[i].Extended.data) continue;
        const auto* data = static_cast<const uint8_t*>(card[i].Extended.data);
        attachment.insert(attachment.end(), data, data + bytes);
    }
    // With count 0 no record element is made, length is 0 and no attachment is passed.
    params["length"] = Json::Value(Json::UInt(static_cast<uint32_t>(attachment.size())));

    CReqGeneric insert("AccessCardManager.insertCards");
    insert.SetEnvelope(Envelope(device, 0));
    insert.SetParams(params);
    const int32_t result = m_manager->DeviceModule()->SendRequestAndWait(
        device, &insert, waitMs, attachment.empty() ? nullptr : attachment.data(),
        static_cast<uint32_t>(attachment.size()));
    // Any non-negative result counts as success, and recNos[i] takes element i of the answer's
    // recno array.
    if (result >= 0) {
        const Json::Value& numbers = JsonMember(insert.GetResult(), "recno");
        for (int32_t i = 0; i < count; ++i) recNos[i] = JsonReadInt32(JsonElement(numbers, static_cast<uint32_t>(i)));
    }
    return result;
}
