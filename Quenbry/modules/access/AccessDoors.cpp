// Door commands and queries on a door instance, the lock's version, the cabin LED sign and the
// speaker's capabilities.
#include <cstring>

#include "ControlRecords.h"
#include "DoorRecords.h"
#include "ParamConvert.h"
#include "CabinLed/ReqCabinLed.h"
#include "accessControl/ReqAccessControlCaptureFingerprint.h"
#include "accessControl/ReqAccessControlCloseDoor.h"
#include "accessControl/ReqAccessControlDestroy.h"
#include "accessControl/ReqAccessControlFactoryInstance.h"
#include "accessControl/ReqAccessControlGetDoorStatus.h"
#include "accessControl/ReqAccessControlGetDoorWorkMode.h"
#include "accessControl/ReqAccessControlGetLockVersion.h"
#include "accessControl/ReqAccessControlSetDoorWorkMode.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "modules/access/AccessFunMdl.h"
#include "speak/ReqSpeak.h"

namespace {

// Takes a record's first four bytes as its size; the checks below reject a record whose size reads
// as 0 or, for the setters, below 4.
int32_t SizeOf(const void* record) { return static_cast<int32_t>(*static_cast<const uint32_t*>(record)); }

}  // namespace

// Returns the new instance's object id, or 0 when the request failed; *result, when given, gets
// the send's result either way.
uint32_t CAccessFunMdl::CreateAccessControlInstance(CDevice* device, int32_t channel, int32_t* result) {
    CReqAccessControlFactoryInstance request;
    request.SetParams(Envelope(device, 0), channel);
    const int32_t sent = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result) *result = sent;
    return sent == 0 ? request.ObjectId() : 0;
}

// Id 0 means no instance and is skipped; the release waits only kReleaseWaitMs and its result is
// dropped.
void CAccessFunMdl::DestroyAccessControlInstance(CDevice* device, uint32_t instanceId) {
    if (instanceId == 0) return;
    CReqAccessControlDestroy request;
    request.SetEnvelope(Envelope(device, instanceId));
    Dispatch()->SendRequestAndWait(device, &request, kReleaseWaitMs);
}

// Like CreateAccessControlInstance, but waits the caller's waitMs and carries no channel.
uint32_t CAccessFunMdl::CreateSpeakInstance(CDevice* device, int32_t waitMs, int32_t* result) {
    CReqSpeakFactoryInstance request;
    request.SetEnvelope(Envelope(device, 0));
    const int32_t sent = Dispatch()->SendRequestAndWait(device, &request, waitMs);
    if (result) *result = sent;
    return sent == 0 ? request.ObjectId() : 0;
}

void CAccessFunMdl::DestroySpeakInstance(CDevice* device, uint32_t instanceId) {
    if (instanceId == 0) return;
    CReqSpeakDestroy request;
    request.SetEnvelope(Envelope(device, instanceId));
    Dispatch()->SendRequestAndWait(device, &request, kReleaseWaitMs);
}

// Runs the request on the caller's instance or on one made for the door and ended afterwards,
// whatever the request's result.
template <class Send>
int32_t CAccessFunMdl::OnDoorInstance(CDevice* device, int32_t channel, uint32_t instanceId, Send&& send) {
    // A caller's instance is used as it is and left alive; only an instance made here is destroyed
    // afterwards.
    if (instanceId != 0) return send(instanceId);
    int32_t created = 0;
    const uint32_t made = CreateAccessControlInstance(device, channel, &created);
    // A failed creation is returned at once, with nothing sent.
    if (created != 0) return created;
    const int32_t result = send(made);
    DestroyAccessControlInstance(device, made);
    return result;
}

int32_t CAccessFunMdl::CloseDoor(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    // Any nonzero result of CheckMethod is returned as this call's result.
    if (const int32_t supported = CheckMethod(device, "accessControl.closeDoor", waitMs)) return supported;
    // The caller's record is converted into a local one of this build's size, whose channel then
    // picks the door instance.
    CloseDoorParam local{sizeof(CloseDoorParam), 0};
    ParamConvertCloseDoor(static_cast<const CloseDoorParam*>(record), &local);
    return OnDoorInstance(device, local.channel, instanceId, [&](uint32_t id) {
        CReqAccessControlCloseDoor request;
        request.SetParams(Envelope(device, id));
        // The close request waits kDefaultWait, not the caller's waitMs, which here only bounds
        // the method check.
        return Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    });
}

int32_t CAccessFunMdl::CaptureFingerprint(CDevice* device, const void* record, uint32_t instanceId, int32_t waitMs) {
    // Unlike CloseDoor, the device must also be in the registry's list.
    if (!device || !Registry()->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    if (const int32_t supported = CheckMethod(device, "accessControl.captureFingerprint", waitMs)) return supported;
    CaptureFingerprintParam local{};
    local.dwSize = sizeof local;
    ParamConvertCaptureFingerprint(static_cast<const CaptureFingerprintParam*>(record), &local);
    return OnDoorInstance(device, local.channel, instanceId, [&](uint32_t id) {
        CReqAccessControlCaptureFingerprint request;
        request.SetParams(Envelope(device, id), local);
        return Dispatch()->SendRequestAndWait(device, &request, waitMs);
    });
}

int32_t CAccessFunMdl::GetDoorStatus(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device || !Registry()->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    if (const int32_t supported = CheckMethod(device, "accessControl.getDoorStatus", waitMs)) return supported;
    // The record goes in for its channel and comes back with the status, copied into the caller's
    // record only when the query succeeded; on failure the caller's record is left as it was.
    DoorStatusInfo local{sizeof(DoorStatusInfo), 0, 0};
    ParamConvertDoorStatus(static_cast<const DoorStatusInfo*>(record), &local);
    return OnDoorInstance(device, local.channel, instanceId, [&](uint32_t id) {
        CReqAccessControlGetDoorStatus request;
        request.SetParams(Envelope(device, id));
        const int32_t result = Dispatch()->SendRequestAndWait(device, &request, waitMs);
        if (result == 0) {
            local.status = request.Result().status;
            ParamConvertDoorStatus(&local, static_cast<DoorStatusInfo*>(record));
        }
        return result;
    });
}

int32_t CAccessFunMdl::GetDoorWorkMode(CDevice* device, void* record, uint32_t instanceId, int32_t waitMs) {
    if (!device || !Registry()->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    // No method check is made here, unlike GetDoorStatus.
    if (!record || SizeOf(record) <= 0) return QB_ERROR_INVALID_PARAM;
    DoorWorkModeInfo local{sizeof(DoorWorkModeInfo), 0, 0};
    ParamConvertDoorWorkMode(static_cast<const DoorWorkModeInfo*>(record), &local);
    return OnDoorInstance(device, local.channel, instanceId, [&](uint32_t id) {
        CReqAccessControlGetDoorWorkMode request;
        request.SetParams(Envelope(device, id));
        const int32_t result = Dispatch()->SendRequestAndWait(device, &request, waitMs);
        if (result == 0) {
            local.mode = request.Result().mode;
            ParamConvertDoorWorkMode(&local, static_cast<DoorWorkModeInfo*>(record));
        }
        return result;
    });
}

int32_t CAccessFunMdl::SetDoorWorkMode(CDevice* device, const void* record, int32_t /*waitMs*/) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // A record must declare a size of at least 4 bytes.
    if (!record || SizeOf(record) < 4) return QB_ERROR_INVALID_PARAM;
    SetDoorWorkModeParam local{sizeof(SetDoorWorkModeParam), 0};
    ParamConvertSetDoorWorkMode(static_cast<const SetDoorWorkModeParam*>(record), &local);
    // The mode is set through an instance for no particular door.
    int32_t created = 0;
    // The creation result is not consulted: the request is sent on whatever id came back, and
    // DestroyAccessControlInstance skips an id of 0.
    const uint32_t id = CreateAccessControlInstance(device, -1, &created);
    CReqAccessControlSetDoorWorkMode request;
    request.SetParams(Envelope(device, id), &local);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    DestroyAccessControlInstance(device, id);
    return result;
}

int32_t CAccessFunMdl::GetLockVersion(CDevice* device, const void* input, void* output, int32_t /*reserved*/) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output || SizeOf(input) < 4 || SizeOf(output) < 4) return QB_ERROR_INVALID_PARAM;
    LockVersionQuery query{sizeof(LockVersionQuery), 0};
    // The channel is read only when the input declares 8 bytes, its size and the channel; a 4-byte
    // input queries channel 0.
    if (SizeOf(input) >= 8) query.channel = static_cast<const LockVersionQuery*>(input)->channel;
    // Passing instance 0 makes a fresh door instance on every call, destroyed once the version is
    // read.
    return OnDoorInstance(device, query.channel, 0, [&](uint32_t id) {
        CReqAccessControlGetLockVersion request;
        request.SetParams(Envelope(device, id));
        const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
        // The whole record is written: the caller's must hold all 68 bytes.
        if (result == 0) std::memcpy(output, &request.Result(), sizeof(LockVersionInfo));
        return result;
    });
}

int32_t CAccessFunMdl::CabinLedSyncTime(CDevice* device, const void* record, int32_t /*waitMs*/) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!record || SizeOf(record) < 4) return QB_ERROR_INVALID_PARAM;
    CReqCabinLedSyncTime request;
    // The caller's record goes to the request as given, with no conversion into a local copy.
    request.SetParams(Envelope(device, 0), record);
    return Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
}

int32_t CAccessFunMdl::CabinLedPlayControl(CDevice* device, const void* record, int32_t /*waitMs*/) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!record || SizeOf(record) < 4) return QB_ERROR_INVALID_PARAM;
    CabinLedPlayControlParam local{sizeof(CabinLedPlayControlParam), 0};
    // Converted into a local record of this build's size before it is sent.
    ParamConvertCabinLedPlayControl(static_cast<const CabinLedPlayControlParam*>(record), &local);
    CReqCabinLedPlayControl request;
    request.SetParams(Envelope(device, 0), &local);
    return Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
}

int32_t CAccessFunMdl::CabinLedModifyContent(CDevice* device, const void* record, int32_t /*waitMs*/) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!record || SizeOf(record) < 4) return QB_ERROR_INVALID_PARAM;
    // Zero-initialized, so any field the conversion does not fill goes out as zero.
    CabinLedContent local{};
    local.dwSize = sizeof local;
    ParamConvertCabinLedContent(static_cast<const CabinLedContent*>(record), &local);
    CReqCabinLedModifyContent request;
    request.SetParams(Envelope(device, 0), &local);
    return Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
}

int32_t CAccessFunMdl::GetSpeakCaps(CDevice* device, void* record, int32_t waitMs) {
    // A null device is reported as QB_ERROR_INVALID_PARAM here, not QB_ERROR_INVALID_HANDLE as in
    // the other calls.
    if (!device || !record || SizeOf(record) == 0) return QB_ERROR_INVALID_PARAM;
    if (const int32_t supported = CheckMethod(device, "speak.getCaps", waitMs)) return supported;
    int32_t created = 0;
    const uint32_t id = CreateSpeakInstance(device, waitMs, &created);
    if (created != 0) return created;
    // A successful creation that names no instance ends the call with 0, without a query.
    if (id == 0) return 0;
    CReqSpeakGetCaps request;
    request.SetEnvelope(Envelope(device, id));
    // The query waits kDefaultWait; the caller's waitMs bounds only the method check and the
    // instance creation.
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    // The instance stays with the device after a query that succeeded, as other clients expect;
    // one that served nothing is ended.
    if (result == 0)
        ParamConvertSpeakCaps(&request.GetResult(), static_cast<SpeakCaps*>(record));
    else
        DestroySpeakInstance(device, id);
    return result;
}
