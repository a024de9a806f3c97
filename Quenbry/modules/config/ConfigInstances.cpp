// The service instances the configuration module's getters run on: made with the default
// wait, released without waiting for the answer.
#include "modules/config/ConfigFunMdl.h"

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "devAudioEncode/ReqDevAudioEncodeInstance.h"
#include "magicBox/ReqMagicBoxInstance.h"
#include "netApp/ReqNetAppInstance.h"
#include "recordManager/ReqRecordManagerInstance.h"
#include "recordUpdater/ReqRecordUpdaterFactoryInstance.h"
#include "workDirectory/ReqWorkDirectoryInstance.h"

namespace {

// The create request always waits kDefaultWait, not a caller's timeout. The id is stored only on
// success and only for a non-null pointer; callers zero it first, so a failure leaves 0.
template <class Request>
int32_t SendCreate(CDeviceFunMdl* devices, CDevice* device, Request& request, uint32_t* instanceId) {
    const int32_t result = devices->SendRequestAndWait(device, &request, CFunMdlBase::kDefaultWait);
    if (result == 0 && instanceId) *instanceId = request.ObjectId();
    return result;
}

// The release uses kReleaseWaitMs instead of the default wait; the result is the send's code.
template <class Request>
int32_t SendDestroy(CDeviceFunMdl* devices, CDevice* device, CReqEnvelope envelope) {
    Request request;
    request.SetEnvelope(envelope);
    return devices->SendRequestAndWait(device, &request, CFunMdlBase::kReleaseWaitMs);
}

}  // namespace

int32_t CConfigFunMdl::CreateMagicBox(CDevice* device, uint32_t* instanceId) {
    // Zeroed before the device check, so every failure, a null device included, leaves 0.
    // CConfigInstance relies on this: adopting 0 releases nothing.
    if (instanceId) *instanceId = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqMagicBoxFactoryInstance request;
    // The envelope carries no object id, so the factory request goes to the service itself.
    request.SetEnvelope(Envelope(device));
    return SendCreate(Devices(), device, request, instanceId);
}

int32_t CConfigFunMdl::CreateRecordManager(CDevice* device, uint32_t* instanceId) {
    if (instanceId) *instanceId = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqRecordManagerFactoryInstance request;
    request.SetEnvelope(Envelope(device));
    return SendCreate(Devices(), device, request, instanceId);
}

int32_t CConfigFunMdl::CreateAudioEncode(CDevice* device, int32_t channel, int32_t stream, uint32_t* instanceId) {
    if (instanceId) *instanceId = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqDevAudioEncodeFactoryInstance request;
    // Channel and stream travel in the factory request together with the envelope.
    request.SetParams(Envelope(device), channel, stream);
    return SendCreate(Devices(), device, request, instanceId);
}

int32_t CConfigFunMdl::CreateNetApp(CDevice* device, uint32_t* instanceId) {
    if (instanceId) *instanceId = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqNetAppFactoryInstance request;
    request.SetEnvelope(Envelope(device));
    return SendCreate(Devices(), device, request, instanceId);
}

int32_t CConfigFunMdl::CreateWorkDirectory(CDevice* device, const char* name, uint32_t* instanceId) {
    if (instanceId) *instanceId = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqWorkDirectoryFactoryInstance request;
    // The directory name is carried in the factory request as given.
    request.SetParams(Envelope(device), name);
    return SendCreate(Devices(), device, request, instanceId);
}

int32_t CConfigFunMdl::CreateRecordUpdater(CDevice* device, int32_t recordType, uint32_t* instanceId) {
    if (instanceId) *instanceId = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // Checked after the device, so a null device gives QB_ERROR_INVALID_HANDLE whatever the type;
    // type 12, for example, returns QB_ERROR_INVALID_PARAM with nothing sent.
    if (recordType < 1 || recordType > 11) return QB_ERROR_INVALID_PARAM;
    CReqRecordUpdaterFactoryInstance request;
    request.SetParams(Envelope(device), recordType);
    return SendCreate(Devices(), device, request, instanceId);
}

int32_t CConfigFunMdl::DestroyMagicBox(CDevice* device, uint32_t instanceId) {
    // The device is checked before the id; id 0 returns -1 with no request sent. The holders call
    // these only with ids that were actually made.
    if (!device) return QB_ERROR_INVALID_HANDLE;
    return instanceId == 0 ? -1 : SendDestroy<CReqMagicBoxDestroy>(Devices(), device, Envelope(device, instanceId));
}

int32_t CConfigFunMdl::DestroyRecordManager(CDevice* device, uint32_t instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    return instanceId == 0 ? -1
                           : SendDestroy<CReqRecordManagerDestroy>(Devices(), device, Envelope(device, instanceId));
}

int32_t CConfigFunMdl::DestroyAudioEncode(CDevice* device, uint32_t instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    return instanceId == 0 ? -1
                           : SendDestroy<CReqDevAudioEncodeDestroy>(Devices(), device, Envelope(device, instanceId));
}

int32_t CConfigFunMdl::DestroyNetApp(CDevice* device, uint32_t instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    return instanceId == 0 ? -1 : SendDestroy<CReqNetAppDestroy>(Devices(), device, Envelope(device, instanceId));
}

int32_t CConfigFunMdl::DestroyWorkDirectory(CDevice* device, uint32_t instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    return instanceId == 0 ? -1
                           : SendDestroy<CReqWorkDirectoryDestroy>(Devices(), device, Envelope(device, instanceId));
}

// Releases the updater that CreateRecordUpdater made; the same pattern as the other destroys: no
// device gives QB_ERROR_INVALID_HANDLE, id 0 gives -1, otherwise the send's code.
int32_t CConfigFunMdl::DestroyRecordUpdater(CDevice* device, uint32_t instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    return instanceId == 0 ? -1
                           : SendDestroy<CReqRecordUpdaterDestroy>(Devices(), device, Envelope(device, instanceId));
}
