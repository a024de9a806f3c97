// Whether a device knows a configuration by name (its "configManager.getMemberNames" list,
// fetched once and kept in the device) or a method by a list the caller names.
#include <string>
#include <vector>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "configManager/ReqConfigManagerGetMemberNames.h"
#include "core/ReqNamedListMethod.h"
#include "exports/LastError.h"

int32_t CManager::CheckConfigName(CDevice* device, const char* name, int32_t timeoutMs) {
    if (!name || !DeviceModule()->IsListed(device)) return QB_ERROR_NOT_SUPPORTED;
    std::vector<std::string> names = device->ConfigNames();
    if (names.empty()) {
        const int32_t fetched = FetchConfigMemberNames(device, names, timeoutMs);
        // A list that did not come says nothing about the name: the caller gets the reason.
        if (IsUnansweredFailure(fetched)) return fetched;
        if (fetched < 0 && fetched != QB_ERROR_NOT_SUPPORTED) return QB_ERROR_NOT_SUPPORTED;
        // An empty list is kept too, and asked for again the next time.
        device->SetConfigNames(names);
    }
    for (const std::string& listed : names)
        if (listed == name) return 0;
    return QB_ERROR_NOT_SUPPORTED;
}

int32_t CManager::FetchConfigMemberNames(CDevice* device, std::vector<std::string>& names, int32_t timeoutMs) {
    names.clear();
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (const int32_t check = DeviceModule()->CheckMethod(device, "configManager.getMemberNames", timeoutMs))
        return check;
    CReqConfigManagerGetMemberNames request;
    request.SetParams({device->SessionId(), NextRequestId(), 0}, nullptr);
    const int32_t result = DeviceModule()->SendRequestAndWait(device, &request, timeoutMs);
    if (result == 0) names = request.MemberNames();
    return result;
}

bool CManager::IsMethodInList(CDevice* device, const char* listMethod, const char* method, int32_t timeoutMs) {
    if (!device || !listMethod || !method) {
        SetSdkLastError(QB_ERROR_INVALID_PARAM);
        return false;
    }
    CReqNamedListMethod2 request(listMethod);
    request.SetEnvelope({device->SessionId(), NextRequestId(), 0});
    if (DeviceModule()->SendRequestAndWait(device, &request, timeoutMs) != 0) return false;
    for (const std::string& listed : request.Methods())
        if (listed == method) return true;
    SetSdkLastError(QB_ERROR_NOT_SUPPORTED);
    return false;
}
