// What the device has: recording state, audio formats, network interfaces and remote devices,
// and work directories, each on a service instance the caller gave or one made for the call.
#include <cstring>

#include "modules/config/ConfigFunMdl.h"
#include "modules/config/ConfigGetterSteps.h"
#include "ParamConvert.h"
#include "VersionedCopy.h"
#include "devAudioEncode/ReqDevAudioEncodeGetFormatCaps.h"
#include "netApp/ReqNetAppGetDialInfo.h"
#include "netApp/ReqNetAppGetNetInterfaces.h"
#include "netApp/ReqNetAppGetRemoteDeviceStatus.h"
#include "recordManager/ReqRecordManagerGetState.h"
#include "workDirectory/ReqWorkDirectoryFactoryGetCollect.h"
#include "workDirectory/ReqWorkDirectoryGetInfo.h"

// Reports one channel's recording state, on the record manager the caller names or on one made for
// the call.
int32_t CConfigFunMdl::GetRecordState(CDevice* device, uint32_t recordManagerId, int32_t channel,
                                      uint8_t& recording, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // CheckMethod's nonzero code is returned as is, before any instance is touched, so an unlisted
    // method sends no create request.
    if (const int32_t check = CheckMethod(device, "recordManager.getState", timeout)) return check;
    CConfigInstance instance(this, device, &CConfigFunMdl::DestroyRecordManager, recordManagerId);
    // Obtain settles the instance from recordManagerId, with the lambda as the create step it may
    // call; any nonzero code it gives ends the call unchanged.
    if (const int32_t made = Obtain(instance, recordManagerId, [&](uint32_t* id) {
            return CreateRecordManager(device, id);
        }))
        return made;
    CReqRecordManagerGetState request;
    request.SetParams(Envelope(device), channel);
    // RunGetter sends the request on the instance's id, and the lambda folds any nonzero state
    // into 1, so recording holds only 0 or 1.
    return RunGetter(device, "recordManager.getState", timeout, request, instance.Id(),
                     [&] { recording = request.State() ? 1 : 0; });
}

// channel and stream only choose the audio encoder instance made for the call; the format request
// itself carries neither.
int32_t CConfigFunMdl::GetAudioEncodeFormats(CDevice* device, int32_t channel, int32_t stream,
                                             std::vector<AudioEncodeFormat>& formats, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = CheckMethod(device, "devAudioEncode.getFormatCaps", timeout)) return check;
    CConfigInstance instance(this, device, &CConfigFunMdl::DestroyAudioEncode, 0);
    uint32_t made = 0;
    // The create call's own return code is not looked at: only the id it leaves in made decides
    // whether the call goes on.
    CreateAudioEncode(device, channel, stream, &made);
    instance.Adopt(made);
    if (made == 0) return QB_ERROR_NO_INSTANCE;
    CReqDevAudioEncodeGetFormatCaps request;
    return RunGetter(device, "devAudioEncode.getFormatCaps", timeout, request, instance.Id(),
                     [&] { formats = request.Formats(); });
}

int32_t CConfigFunMdl::GetRemoteDeviceStatus(CDevice* device, uint32_t netAppId,
                                             std::vector<RemoteDeviceStatusItem>& devices, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = CheckMethod(device, "netApp.getRemoteDeviceStatus", timeout)) return check;
    CConfigInstance instance(this, device, &CConfigFunMdl::DestroyNetApp, netAppId);
    if (const int32_t made = Obtain(instance, netAppId, [&](uint32_t* id) { return CreateNetApp(device, id); }))
        return made;
    CReqNetAppGetRemoteDeviceStatus request;
    return RunGetter(device, "netApp.getRemoteDeviceStatus", timeout, request, instance.Id(),
                     [&] { devices = request.Devices(); });
}

// Fills the caller's array of interface items at the caller's own item size, at most capacity of
// them; written gets the number filled.
int32_t CConfigFunMdl::GetNetInterfaces(CDevice* device, uint32_t netAppId, void* items, int32_t capacity,
                                        int32_t& written, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // items must start with a record header, because the first item's leading size word becomes
    // the stride for every slot.
    if (!items || capacity <= 0 || !HasRecord(items)) return QB_ERROR_INVALID_PARAM;
    if (const int32_t check = CheckMethod(device, "netApp.getNetInterfaces", timeout)) return check;
    CConfigInstance instance(this, device, &CConfigFunMdl::DestroyNetApp, netAppId);
    if (const int32_t made = Obtain(instance, netAppId, [&](uint32_t* id) { return CreateNetApp(device, id); }))
        return made;
    CReqNetAppGetNetInterfaces request;
    const int32_t result = RunGetter(device, "netApp.getNetInterfaces", timeout, request, instance.Id(), [] {});
    if (result != 0) return result;

    // Example: with a stride of 40, item 2 starts 80 bytes into items, and each interface is
    // converted down or up to that size.
    uint32_t stride = 0;
    std::memcpy(&stride, items, sizeof stride);
    std::vector<NetInterfaceInfo>& found = request.Interfaces();
    // Five interfaces with capacity 3 write 3; two interfaces with capacity 3 write 2.
    const size_t count = found.size() < static_cast<size_t>(capacity) ? found.size() : static_cast<size_t>(capacity);
    for (size_t i = 0; i < count; ++i) {
        // A failed dial-info request leaves the interface without its addresses.
        GetDialInfo(device, instance.Id(), &found[i], timeout);
        // Each interface's dial information is requested before it is converted, so the copy
        // carries whatever that request managed to add.
        CopyItemInSlots(&found[i], sizeof(NetInterfaceInfo), static_cast<char*>(items) + size_t{stride} * i, stride,
                        &ParamConvertNetInterface);
    }
    written = static_cast<int32_t>(count);
    return 0;
}

// Asks for one interface's dial information on an existing netApp instance; it makes no instance
// itself, so an id of 0 is refused.
int32_t CConfigFunMdl::GetDialInfo(CDevice* device, uint32_t netAppId, NetInterfaceInfo* item, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!item || netAppId == 0) return QB_ERROR_INVALID_PARAM;
    CReqNetAppGetDialInfo request;
    request.SetParams(Envelope(device), item);
    return RunGetter(device, "netApp.getDialInfo", timeout, request, netAppId, [] {});
}

// Lists work directory names through the factory method, which needs no instance; names is only
// overwritten when the request succeeds.
int32_t CConfigFunMdl::ListWorkDirectories(CDevice* device, std::vector<std::string>& names, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = CheckMethod(device, "workDirectory.factory.getCollect", timeout)) return check;
    CReqWorkDirectoryFactoryGetCollect request;
    request.SetParams(Envelope(device));
    const int32_t result = Devices()->SendRequestAndWait(device, &request, timeout);
    if (result == 0) names = request.Names();
    return result;
}

// Reads one directory's information on an instance made for that name; a null name is refused
// before the device is asked.
int32_t CConfigFunMdl::GetWorkDirectoryInfo(CDevice* device, const char* name, WorkDirectoryInfo& info,
                                            int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!name) return QB_ERROR_INVALID_PARAM;
    if (const int32_t check = CheckMethod(device, "workDirectory.getInfo", timeout)) return check;
    CConfigInstance instance(this, device, &CConfigFunMdl::DestroyWorkDirectory, 0);
    // The id 0 offers no instance of the caller's, so the lambda's CreateWorkDirectory with name
    // is what picks the directory.
    if (const int32_t made = Obtain(instance, 0, [&](uint32_t* id) { return CreateWorkDirectory(device, name, id); }))
        return made;
    CReqWorkDirectoryGetInfo request;
    return RunGetter(device, "workDirectory.getInfo", timeout, request, instance.Id(),
                     [&] { info = request.Result(); });
}
