// Who the device is: serial number, type, versions, product definitions, services and the
// session's connected flag.
#include <cstdio>

#include "modules/config/ConfigFunMdl.h"
#include "modules/config/ConfigGetterSteps.h"
#include "Utf8Cut.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "magicBox/ReqMagicBoxGetDeviceType.h"
#include "magicBox/ReqMagicBoxGetHardwareVersion.h"
#include "magicBox/ReqMagicBoxGetProductDefinition.h"
#include "magicBox/ReqMagicBoxGetSerialNo.h"
#include "magicBox/ReqMagicBoxGetSoftwareVersion.h"
#include "system/ReqSystemGetAPIVersion.h"
#include "system/ReqSystemListService.h"

namespace {

// Limit in bytes of the product version text; the snprintf buffer is one byte longer for the
// terminator, and the finished text is cut back to this many bytes.
constexpr size_t kProductVersionMax = 255;

}  // namespace

// A non-zero given id is used as it is and nothing is made. Otherwise the holder adopts whatever
// CreateMagicBox left in made (0 on any failure, because it zeroes the id first), so only an
// instance that was actually made is released when the holder goes. The factory's code is returned
// unchanged.
int32_t CConfigFunMdl::OnMagicBox(CDevice* device, uint32_t givenId, CConfigInstance& holder) {
    if (givenId != 0) return 0;
    uint32_t made = 0;
    const int32_t created = CreateMagicBox(device, &made);
    holder.Adopt(made);
    return created;
}

int32_t CConfigFunMdl::GetSerialNo(CDevice* device, uint32_t magicBoxId, std::string& serialNo, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // The method check comes before the holder, so a device without the method gets no magicBox
    // made and none released.
    if (const int32_t check = CheckMethod(device, "magicBox.getSerialNo", timeout)) return check;
    // The holder is declared before any instance is made, so an instance made for the call is
    // destroyed through DestroyMagicBox on every return below, whether the request succeeded or
    // failed.
    CConfigInstance instance(this, device, &CConfigFunMdl::DestroyMagicBox, magicBoxId);
    if (const int32_t created = OnMagicBox(device, magicBoxId, instance)) return created;
    CReqMagicBoxGetSerialNo request;
    // serialNo is assigned only when the request returns 0; on failure the caller's string keeps
    // its old value.
    return RunGetter(device, "magicBox.getSerialNo", timeout, request, instance.Id(),
                     [&] { serialNo = request.SerialNo(); });
}

int32_t CConfigFunMdl::GetSoftwareVersion(CDevice* device, uint32_t magicBoxId, SoftwareVersionBlock& version,
                                          int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = CheckMethod(device, "magicBox.getSoftwareVersion", timeout)) return check;
    CConfigInstance instance(this, device, &CConfigFunMdl::DestroyMagicBox, magicBoxId);
    if (const int32_t created = OnMagicBox(device, magicBoxId, instance)) return created;
    CReqMagicBoxGetSoftwareVersion request;
    return RunGetter(device, "magicBox.getSoftwareVersion", timeout, request, instance.Id(),
                     [&] { version = request.Result(); });
}

int32_t CConfigFunMdl::GetDeviceType(CDevice* device, std::string& deviceType, int32_t timeout) {
    // Object id 0: the request is sent with no service instance.
    CReqMagicBoxGetDeviceType request;
    return RunGetter(device, "magicBox.getDeviceType", timeout, request, 0,
                     [&] { deviceType = request.GetResult(); });
}

int32_t CConfigFunMdl::GetHardwareVersion(CDevice* device, std::string& version, int32_t timeout) {
    CReqMagicBoxGetHardwareVersion request;
    return RunGetter(device, "magicBox.getHardwareVersion", timeout, request, 0,
                     [&] { version = request.Version(); });
}

int32_t CConfigFunMdl::GetAPIVersion(CDevice* device, std::string& version, int32_t timeout) {
    CReqSystemGetAPIVersion request;
    return RunGetter(device, "system.getAPIVersion", timeout, request, 0, [&] { version = request.Version(); });
}

int32_t CConfigFunMdl::ListServices(CDevice* device, std::vector<std::string>& services, int32_t timeout) {
    // Cleared before the request, so every failure returns an empty list.
    services.clear();
    CReqSystemListService request;
    return RunGetter(device, "system.listService", timeout, request, 0, [&] { services = request.Names(); });
}

int32_t CConfigFunMdl::GetWebVersion(CDevice* device, std::string& version, int32_t timeout) {
    // The web version, video standards and extra-stream getters share one method name; the request
    // class picks which definition is asked for.
    CReqProductDefinitionWebVersion request;
    return RunGetter(device, "magicBox.getProductDefinition", timeout, request, 0,
                     [&] { version = request.Value(); });
}

int32_t CConfigFunMdl::GetVideoStandards(CDevice* device, uint32_t objectId, uint32_t& standards, int32_t timeout) {
    CReqProductDefinitionVideoStandards request;
    return RunGetter(device, "magicBox.getProductDefinition", timeout, request, objectId,
                     [&] { standards = request.Value(); });
}

int32_t CConfigFunMdl::GetMaxExtraStream(CDevice* device, uint32_t objectId, int32_t& streams, int32_t timeout) {
    CReqProductDefinitionMaxExtraStream request;
    return RunGetter(device, "magicBox.getProductDefinition", timeout, request, objectId,
                     [&] { streams = request.Value(); });
}

int32_t CConfigFunMdl::GetProductVersionText(CDevice* device, std::string& text, int32_t timeout) {
    // Emptied first, so every early return below leaves the text empty.
    text.clear();
    const char* method = "magicBox.getProductDefinition";
    CReqProductDefinitionMajorVersion major;
    CReqProductDefinitionMinorVersion minor;
    CReqProductDefinitionRevision revision;
    CReqProductDefinitionVendor vendor;
    CReqProductDefinitionOEMVersion oem;
    // The five definitions are fetched one at a time in this order; the first failure stops the
    // loop, and nothing is built from partial answers.
    CReqMagicBoxGetProductDefinition* const steps[] = {&major, &minor, &revision, &vendor, &oem};
    for (CReqMagicBoxGetProductDefinition* step : steps) {
        const int32_t result = RunGetter(device, method, timeout, *step, 0, [] {});
        // These three codes reach the caller as they are; any other non-zero code becomes -1.
        if (result == QB_ERROR_INVALID_HANDLE || result == QB_ERROR_NOT_SUPPORTED || result == QB_ERROR_TIMEOUT)
            return result;
        if (result != 0) return -1;
    }
    char buffer[kProductVersionMax + 1];
    // With major 2, minor 1 and revision 0 this gives "2.1.0"; a vendor text "X" and oem 3 then
    // make "2.1.0 X 3".
    int length = std::snprintf(buffer, sizeof buffer, "%d.%d.%d", static_cast<int>(major.Value()),
                               static_cast<int>(minor.Value()), static_cast<int>(revision.Value()));
    std::string built(buffer, static_cast<size_t>(length));
    if (!vendor.Value().empty()) {
        // The buffer is reused for the oem number; the version text was already copied into built.
        std::snprintf(buffer, sizeof buffer, " %d", static_cast<int>(oem.Value()));
        built += " " + vendor.Value() + buffer;
    }
    // A vendor text too long for the field loses its end, never half a character.
    built.resize(Utf8CutLength(built.data(), built.size(), kProductVersionMax));
    text = built;
    return 0;
}

int32_t CConfigFunMdl::GetConnectionState(CDevice* device, uint32_t& connected) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // Reads the session's flag only; no request goes to the device.
    connected = device->IsConnected() ? 1 : 0;
    return 0;
}
