// Whether a device knows a configuration by name: its "configManager.getMemberNames" list,
// fetched once and kept in the device.
#include <string>
#include <vector>

#include "configManager/ReqConfigManagerGetMemberNames.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "modules/config/ConfigFunMdl.h"

bool CConfigFunMdl::IsConfigNameSupported(CDevice* device, const char* name, int32_t timeoutMs) {
    if (!name || !Registry()->IsListed(device)) return false;
    std::vector<std::string> names = device->ConfigNames();
    if (names.empty()) {
        const int32_t fetched = FetchConfigMemberNames(device, names, timeoutMs);
        if (fetched < 0 && fetched != QB_ERROR_NOT_SUPPORTED && fetched != QB_ERROR_TIMEOUT) return false;
        // An empty list is kept too, and asked for again the next time.
        device->SetConfigNames(names);
    }
    for (const std::string& listed : names)
        if (listed == name) return true;
    return false;
}

int32_t CConfigFunMdl::FetchConfigMemberNames(CDevice* device, std::vector<std::string>& names, int32_t timeoutMs) {
    names.clear();
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!Methods()->IsMethodSupported(device, "configManager.getMemberNames", timeoutMs))
        return QB_ERROR_NOT_SUPPORTED;
    CReqConfigManagerGetMemberNames request;
    request.SetParams(Envelope(device), nullptr);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, timeoutMs);
    if (result == 0) names = request.MemberNames();
    return result;
}
