/*
 * Implements the PTZ module's commands on the device-side "ptz" instances. StartPTZ opens an
 * instance for a channel through the factory request and lists the device and object id as a
 * handle. ControlPTZ finds that handle and holds a reference on its device for the length of the
 * command. It then converts the caller's input into a local record and hands it to RunCommand.
 * StopPTZ, Stop and OnDeviceGone take handles out of the list before destroying their instances.
 * The public entry points report failures through the last error, while the lower-level calls
 * return the code itself.
 */
#include "modules/ptz/PTZFunMdl.h"

#include "core/ModuleContext.h"
#include "core/ModuleDefaults.h"
#include <cstring>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "exports/LastError.h"
#include "ptz/ReqPtzDestroy.h"
#include "ptz/ReqPtzFactoryInstance.h"
#include "ptz/ReqPtzGetCurrentProtocolCaps.h"

namespace {

// A reference on a listed device for the length of one command, so that a logout meanwhile
// cannot free it under the request.
class CListedDevice {
public:
    // Only a device whose login handle is found and whose CheckDevice call returns 0 is held;
    // otherwise get() returns null, and the destructor has nothing to release.
    CListedDevice(CDeviceFunMdl* devices, CDevice* device) : m_devices(devices) {
        LoginHandle handle = device ? devices->Registry()->HandleOf(device) : nullptr;
        if (handle && devices->Registry()->CheckDevice(handle, 1, &m_device) != 0) m_device = nullptr;
    }
    ~CListedDevice() {
        if (m_device) m_devices->Registry()->ReleaseDevice(m_device);
    }
    // Copying is deleted so that the single ReleaseDevice in the destructor matches the one
    // CheckDevice.
    CListedDevice(const CListedDevice&) = delete;
    CListedDevice& operator=(const CListedDevice&) = delete;
    CDevice* get() const { return m_device; }

private:
    CDeviceFunMdl* m_devices;
    CDevice* m_device = nullptr;
};

// Returns the size as signed, so a declared size above INT32_MAX reads as negative under the usual
// two's-complement conversion. ControlPTZ's `<= 0` test then refuses it. For example, 0x80000000
// becomes a negative number.
int32_t SizeOf(const void* record) {
    uint32_t size = 0;
    std::memcpy(&size, record, sizeof size);
    return static_cast<int32_t>(size);
}

// Returns 0, ControlPTZ's failure value, so that a failing path can store its code and return in a
// single statement.
int32_t Fail(int32_t code) {
    SetSdkLastError(code);
    return 0;
}

}  // namespace

// The records taken here are dropped without any "ptz.destroy" being sent; only Stop and
// OnDeviceGone send it.
CPTZFunMdl::~CPTZFunMdl() {
    // Nothing can be sent any more: the manager stopped the module before it goes.
    m_handles.TakeAll();
}

int32_t CPTZFunMdl::Stop() {
    // TakeAll empties the list before any request goes out, so a handle being destroyed can no
    // longer be found by ControlPTZ or StopPTZ. The results of DestroyInstance are ignored.
    for (const auto& handle : m_handles.TakeAll()) DestroyInstance(handle->device, handle->objectId);
    return 0;
}

int32_t CPTZFunMdl::OnDeviceGone(CDevice* device) {
    for (const auto& handle : m_handles.TakeDevice(device)) DestroyInstance(handle->device, handle->objectId);
    return 0;
}

// *result receives the dispatch code even on success (0). The object id is read from the request
// only when that code is 0.
uint32_t CPTZFunMdl::CreateInstance(CDevice* device, int32_t channel, int32_t* result) {
    CReqPtzFactoryInstance open;
    const CReqEnvelope envelope = Envelope(device);
    open.SetParams(envelope.sessionId, envelope.requestId, channel);
    const int32_t code = Dispatch()->SendRequestAndWait(device, &open, kDefaultWait);
    if (result) *result = code;
    return code == 0 ? open.ObjectId() : 0;
}

int32_t CPTZFunMdl::DestroyInstance(CDevice* device, uint32_t objectId) {
    if (!device || objectId == 0) return -1;
    const CReqEnvelope envelope = Envelope(device, objectId);
    CReqPtzDestroy destroy(objectId, envelope.sessionId, envelope.requestId);
    return Dispatch()->SendRequestAndWait(device, &destroy, kReleaseWaitMs);
}

void* CPTZFunMdl::StartPTZ(CDevice* device, int32_t channel) {
    if (!device || !Registry()->IsListed(device)) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    int32_t result = 0;
    const uint32_t objectId = CreateInstance(device, channel, &result);
    // A reply of 0 that still carries object id 0 has no code of its own, so QB_ERROR_NO_INSTANCE
    // is reported for it.
    if (objectId == 0) return RefuseModuleHandle(result != 0 ? result : QB_ERROR_NO_INSTANCE);
    auto record = CModuleHandleList<PtzHandle>::NewRecord(device, objectId);
    if (!record) {
        // The instance already exists on the device, so it is destroyed before the failure is
        // returned. Otherwise nothing would be left to close it.
        DestroyInstance(device, objectId);
        return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    }
    return m_handles.Add(std::move(record));
}

int32_t CPTZFunMdl::ControlPTZ(void* handle, const void* input) {
    if (!input || SizeOf(input) <= 0) return Fail(QB_ERROR_INVALID_PARAM);
    const PtzHandle* record = m_handles.Find(handle);
    if (!record || !record->device) return Fail(QB_ERROR_INVALID_HANDLE);
    // The command works from this copy of the device and object id rather than through a pointer
    // into the list.
    const PtzHandle entry = *record;
    CListedDevice device(m_context->DeviceModule(), entry.device);
    if (!device.get()) return Fail(QB_ERROR_INVALID_HANDLE);

    // The local record starts with this library's own size. Fields that the conversion does not
    // fill keep the zero defaults.
    PtzControlInput local{sizeof(PtzControlInput), 0, nullptr, 0};
    ParamConvertPtzControl(static_cast<const PtzControlInput*>(input), &local);
    if (!local.pParam) return Fail(QB_ERROR_INVALID_PARAM);
    const int32_t result = RunCommand(device.get(), entry.objectId, local.nCommand, local.pParam, local.nWaitMs);
    return result == 0 ? 1 : Fail(result);
}

int32_t CPTZFunMdl::StopPTZ(void* handle) {
    // The handle is removed first, so it is closed even when its device is no longer listed. In
    // that case no destroy request is sent.
    const auto record = m_handles.Remove(handle);
    if (!record) {
        SetSdkLastError(QB_ERROR_INVALID_HANDLE);
        return -1;
    }
    // The handle is closed here. The device's answer to the instance's end is not waited for,
    // so it cannot turn a closed handle into a reported failure.
    CListedDevice device(m_context->DeviceModule(), record->device);
    if (device.get()) DestroyInstance(device.get(), record->objectId);
    return 0;
}

template <class Request>
int32_t CPTZFunMdl::GetList(CDevice* device, std::vector<PtzListEntry>& list, uint32_t objectId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (objectId == 0) return QB_ERROR_INVALID_PARAM;
    Request query;
    query.SetParams(Envelope(device, objectId));
    const int32_t result = Dispatch()->SendRequestAndWait(device, &query, waitMs);
    if (result == 0) list = query.Entries();
    return result;
}

int32_t CPTZFunMdl::GetPresets(CDevice* device, std::vector<PtzListEntry>& list, uint32_t objectId, int32_t waitMs) {
    return GetList<CReqPtzGetPresets>(device, list, objectId, waitMs);
}

int32_t CPTZFunMdl::GetTours(CDevice* device, std::vector<PtzListEntry>& list, uint32_t objectId, int32_t waitMs) {
    return GetList<CReqPtzGetTours>(device, list, objectId, waitMs);
}

int32_t CPTZFunMdl::GetPatterns(CDevice* device, std::vector<PtzListEntry>& list, uint32_t objectId, int32_t waitMs) {
    return GetList<CReqPtzGetPatterns>(device, list, objectId, waitMs);
}

int32_t CPTZFunMdl::GetProtocolCaps(CDevice* device, PtzProtocolCaps* caps, uint32_t objectId, int32_t waitMs) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (objectId == 0) return QB_ERROR_INVALID_PARAM;
    CReqPtzGetCurrentProtocolCaps query;
    query.SetParams(Envelope(device, objectId));
    const int32_t result = Dispatch()->SendRequestAndWait(device, &query, waitMs);
    // As with the lists, the caller's record is written only on a 0 result.
    if (result == 0) ParamConvertPtzProtocolCaps(&query.Caps(), caps);
    return result;
}
