// The module getters the login asks right after a device is accepted: video inputs, device
// class and type, remote decode channels, video outputs and alarm slots.
#include <cstring>

#include "modules/alarm/AlarmFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "Utf8Cut.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "modules/matrix/MatrixFunMdl.h"
#include "alarm/ReqAlarmInstance.h"
#include "alarm/ReqAlarmSlots.h"
#include "core/ReqFactoryGetCollect.h"
#include "magicBox/ReqMagicBoxGetDeviceClass.h"
#include "magicBox/ReqMagicBoxGetDeviceType.h"
#include "magicBox/ReqMagicBoxGetProductDefinition.h"

namespace {

constexpr int32_t kDefaultWait = 0;      // below 1: the device module's answer wait time
constexpr int32_t kDestroyWaitMs = 1;    // the instance's release is not waited for

// Every request gets a fresh request id from the manager and the device's session id; requests not
// sent to an instance pass objectId 0, while the alarm slot queries pass the instance's id.
CReqEnvelope EnvelopeFor(CManager* manager, CDevice* device, uint32_t objectId) {
    return {device->SessionId(), manager->NextRequestId(), objectId};
}

}  // namespace

int32_t CConfigFunMdl::GetVideoInputCount(CDevice* device, int32_t* count, int32_t timeout) {
    if (!device || !count) return -1;
    CReqDevVideoInputFactoryGetCollect request;
    request.SetEnvelope(EnvelopeFor(m_manager, device, 0));
    const int32_t result = m_manager->DeviceModule()->SendRequestAndWait(device, &request, timeout);
    // The count is written only on success; otherwise it keeps the caller's value and the send's
    // result is returned.
    if (result == 0) *count = request.ChannelCount();
    return result;
}

int32_t CConfigFunMdl::GetDeviceClass(CDevice* device, uint32_t* deviceClass, char* deviceType, int32_t size,
                                      int32_t timeout) {
    // A null deviceClass is allowed, but a null or empty type buffer is not.
    if (!device || !deviceType || size <= 0) return -1;
    CDeviceFunMdl* devices = m_manager->DeviceModule();
    CReqMagicBoxGetDeviceClass classRequest;
    classRequest.SetEnvelope(EnvelopeFor(m_manager, device, 0));
    // The class query's result is what the call returns; the type query that follows runs whatever
    // that result was.
    const int32_t result = devices->SendRequestAndWait(device, &classRequest, timeout);
    if (result == 0 && deviceClass) *deviceClass = classRequest.DeviceClass();
    CReqMagicBoxGetDeviceType typeRequest;
    typeRequest.SetEnvelope(EnvelopeFor(m_manager, device, 0));
    if (devices->SendRequestAndWait(device, &typeRequest, timeout) == 0) {
        const std::string type = typeRequest.GetResult();
        // A type too long for the caller's buffer loses its end, never half a character.
        const size_t n = Utf8CutLength(type.data(), type.size(), static_cast<size_t>(size - 1));
        std::memcpy(deviceType, type.data(), n);
        deviceType[n] = '\0';
    }
    return result;
}

int32_t CMatrixFunMdl::GetRemoteDecodeChannels(CDevice* device, int32_t* count) {
    // The count is zeroed first, so a failed or refused query reports 0 channels.
    if (count) *count = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqProductDefinitionRemoteDecodeChannels request;
    request.SetEnvelope(EnvelopeFor(m_manager, device, 0));
    const int32_t result = m_manager->DeviceModule()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0 && count) *count = request.Value();
    return result;
}

int32_t CMatrixFunMdl::GetVideoOutputCount(CDevice* device, int32_t* count) {
    if (count) *count = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqDevVideoOutputFactoryGetCollect request;
    request.SetEnvelope(EnvelopeFor(m_manager, device, 0));
    const int32_t result = m_manager->DeviceModule()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0 && count) *count = request.ChannelCount();
    return result;
}

int32_t CAlarmFunMdl::GetAlarmSlots(CDevice* device, int32_t* inputs, int32_t* outputs) {
    // Returns 1 or 0 rather than an error number: 0 for no device, a failed instance request or
    // unread outputs; 1 when the device gives no instance (id 0) or the outputs were read.
    if (!device) return 0;
    CDeviceFunMdl* devices = m_manager->DeviceModule();
    CReqAlarmFactoryInstance instance;
    instance.SetEnvelope(EnvelopeFor(m_manager, device, 0));
    if (devices->SendRequestAndWait(device, &instance, kDefaultWait) != 0) return 0;
    const uint32_t objectId = instance.ObjectId();
    if (objectId == 0) return 1;

    CReqAlarmGetInSlots in;
    in.SetEnvelope(EnvelopeFor(m_manager, device, objectId));
    // An input count that cannot be read leaves *inputs as it was and does not change the return
    // value.
    if (devices->SendRequestAndWait(device, &in, kDefaultWait) == 0 && inputs) *inputs = in.InputCount();
    CReqAlarmGetOutSlots out;
    out.SetEnvelope(EnvelopeFor(m_manager, device, objectId));
    const bool outputsRead = devices->SendRequestAndWait(device, &out, kDefaultWait) == 0;
    if (outputsRead && outputs) *outputs = out.OutputCount();

    CReqAlarmDestroy destroy;
    destroy.SetEnvelope(EnvelopeFor(m_manager, device, objectId));
    // The release's result is ignored, and the return depends only on the outputs query.
    devices->SendRequestAndWait(device, &destroy, kDestroyWaitMs);
    return outputsRead ? 1 : 0;
}
