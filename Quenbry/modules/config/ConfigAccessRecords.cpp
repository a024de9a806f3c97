// One access-control record read by its record number: cards (also with their fingerprint
// templates), passwords, card-swipe records and holidays, each on a record updater made for the
// call and released after it.
#include <cstring>
#include <memory>

#include "modules/config/ConfigFunMdl.h"
#include "modules/config/ConfigGetterSteps.h"
#include "records/RecordTypeTable.h"
#include "recordUpdater/ReqRecordUpdaterGet.h"

// The method name is checked against the device first. The caller's bytes then seed a scratch
// record of the library's type, and that scratch is what the device request fills.
int32_t CConfigFunMdl::ReadAccessRecord(CDevice* device, int32_t recordType, void* record, size_t size,
                                        bool withAttachment, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    const char* method = withAttachment ? "RecordUpdater.getEx" : "RecordUpdater.get";
    if (const int32_t check = CheckMethod(device, method, timeout)) return check;
    // The answer is decoded into a copy, so that the caller's record changes only on success.
    std::unique_ptr<AnyRecord> scratch = NewRecord(recordType);
    // A size larger than AnyRecord is refused, since the memcpy into scratch would overrun it. A
    // null scratch from NewRecord is refused the same way.
    if (!scratch || size > sizeof(AnyRecord)) return QB_ERROR_INVALID_PARAM;
    std::memcpy(scratch.get(), record, size);

    // Obtain fills the instance id through CreateRecordUpdater, and a nonzero creation result is
    // returned before any get request is sent.
    CConfigInstance instance(this, device, &CConfigFunMdl::DestroyRecordUpdater, 0);
    if (const int32_t made = Obtain(instance, 0, [&](uint32_t* id) {
            return CreateRecordUpdater(device, recordType, id);
        }))
        return made;
    CReqRecordUpdaterGet request;
    request.SetParams(Envelope(device, instance.Id()),
                      RecordOperationParam{sizeof(RecordOperationParam), recordType, scratch.get(),
                                           static_cast<int32_t>(size)});
    // Only getEx renames the request and goes through SendRequestAndWaitEx; the plain get keeps
    // the request's own method name.
    if (withAttachment) request.SetMethodName(method);
    const int32_t result = withAttachment ? Devices()->SendRequestAndWaitEx(device, &request, timeout)
                                          : Devices()->SendRequestAndWait(device, &request, timeout);
    // The copy back is exactly size bytes, the same count copied in, so on failure the caller's
    // record is left as it was.
    if (result == 0) std::memcpy(record, scratch.get(), size);
    return result;
}

// Each overload fixes its type code and record size. Only GetAccessCardEx sets withAttachment.
int32_t CConfigFunMdl::GetAccessRecord(CDevice* device, RecordAccessControlCard& card, int32_t timeout) {
    return ReadAccessRecord(device, RECORD_TYPE_ACCESS_CONTROL_CARD, &card, sizeof card, false, timeout);
}

int32_t CConfigFunMdl::GetAccessRecord(CDevice* device, RecordAccessControlCustomPassword& password,
                                       int32_t timeout) {
    return ReadAccessRecord(device, RECORD_TYPE_ACCESS_CONTROL_CUSTOM_PASSWORD, &password, sizeof password, false,
                            timeout);
}

int32_t CConfigFunMdl::GetAccessRecord(CDevice* device, RecordAccessControlCardRec& cardRecord, int32_t timeout) {
    return ReadAccessRecord(device, RECORD_TYPE_ACCESS_CONTROL_CARD_REC, &cardRecord, sizeof cardRecord, false,
                            timeout);
}

int32_t CConfigFunMdl::GetAccessRecord(CDevice* device, RecordHoliday& holiday, int32_t timeout) {
    return ReadAccessRecord(device, RECORD_TYPE_HOLIDAY, &holiday, sizeof holiday, false, timeout);
}

int32_t CConfigFunMdl::GetAccessCardEx(CDevice* device, RecordAccessControlCard& card, int32_t timeout) {
    return ReadAccessRecord(device, RECORD_TYPE_ACCESS_CONTROL_CARD, &card, sizeof card, true, timeout);
}
