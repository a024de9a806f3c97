// Which methods a device offers: its "<service>.listMethod" answers, cached per service in the
// device, and the exception for old door stations.
#include <cstdio>
#include <cstring>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "JsonRead.h"
#include "core/Manager.h"
#include "core/ReqGeneric.h"
#include "core/ReqNamedListMethod.h"
#include "SdkTime.h"
#include "StringTokenizer.h"

namespace {

// Held by a service whose list is known to be empty: matches no method.
const char* const kNoMethods = "~";
constexpr size_t kListMethodNameMax = 127;

}  // namespace

bool CDeviceFunMdl::IsMethodSupported(CDevice* device, const char* method, int32_t timeoutMs) {
    return MethodSupport(device, method, timeoutMs) == Support::Yes;
}

int32_t CDeviceFunMdl::CheckMethod(CDevice* device, const char* method, int32_t timeoutMs) {
    int32_t failure = 0;
    switch (MethodSupport(device, method, timeoutMs, &failure)) {
    case Support::Yes: return 0;
    case Support::Unknown: return failure;
    case Support::No: break;
    }
    return QB_ERROR_NOT_SUPPORTED;
}

bool IsUnansweredFailure(int32_t code) {
    return code == QB_ERROR_TIMEOUT || code == QB_ERROR_SEND_FAILED || code == QB_ERROR_CREATE_FAILED;
}

CDeviceFunMdl::Support CDeviceFunMdl::MethodSupport(CDevice* device, const char* method, int32_t timeoutMs,
                                                    int32_t* failure) {
    if (!device || !method) return Support::No;
    CStringTokenizer tokens(method, ".");
    const std::string service = tokens.GetToken(0);
    const int32_t loaded = LoadMethodList(device, service.c_str(), timeoutMs);

    for (const std::string& name : device->MethodList(service))
        if (name == method) return Support::Yes;

    // A list that did not come (time-out, connection down, nothing could be sent) says nothing
    // about the method: the caller gets that failure, not "not supported", and a device that
    // does not answer is not asked two more questions with the same wait.
    if (IsUnansweredFailure(loaded)) {
        if (failure) *failure = loaded;
        return Support::Unknown;
    }
    return IsOldDoorStation(device, timeoutMs) ? Support::Yes : Support::No;
}

int32_t CDeviceFunMdl::LoadMethodList(CDevice* device, const char* service, int32_t timeoutMs) {
    if (!device || !service) return 0;
    if (!device->MethodList(service).empty()) return 0;

    char listMethod[kListMethodNameMax + 1];
    std::snprintf(listMethod, sizeof listMethod, "%s.listMethod", service);
    std::vector<std::string> names;
    const int32_t result = FetchMethodList(device, names, listMethod, timeoutMs);
    // A list that came, even empty, or an answer that cannot be read is kept for the session.
    // A list that did not come (time-out, lost or down connection) is not: the device may
    // answer the next time, and caching it would make every method of the service unsupported
    // (and send secure requests in plain text) for good.
    if (result >= 0 || result == QB_ERROR_INVALID_ANSWER) {
        device->SetMethodList(service, names.empty() ? std::vector<std::string>{kNoMethods} : names);
    }
    return result;
}

int32_t CDeviceFunMdl::FetchMethodList(CDevice* device, std::vector<std::string>& list, const char* listMethod,
                                       int32_t timeoutMs) {
    if (!device || !listMethod) return QB_ERROR_INVALID_PARAM;
    list.clear();
    CReqNamedListMethod request(listMethod);
    request.SetEnvelope(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), 0});
    const int32_t result = SendRequestAndWait(device, &request, timeoutMs);
    if (result == 0) list = request.Methods();
    return result;
}

bool CDeviceFunMdl::IsOldDoorStation(CDevice* device, int32_t timeoutMs) {
    // Asked directly, without a support check of their own, which would come back here.
    CReqGeneric type("magicBox.getDeviceType");
    type.SetEnvelope(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), 0});
    if (SendRequestAndWait(device, &type, timeoutMs) != 0) return false;
    if (JsonReadString(JsonMember(type.GetResult(), "type")).find("VTO") == std::string::npos) return false;

    CReqGeneric version("magicBox.getSoftwareVersion");
    version.SetEnvelope(CReqEnvelope{device->SessionId(), m_manager->NextRequestId(), 0});
    if (SendRequestAndWait(device, &version, timeoutMs) != 0) return false;
    const std::string buildDate =
        JsonReadString(JsonMember(JsonMember(version.GetResult(), "version"), "BuildDate"));
    int32_t year = 0, month = 0, day = 0;
    if (std::sscanf(buildDate.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return false;
    return MakeTimeT(year, month, day, 0, 0, 0) <= MakeTimeT(2015, 8, 1, 0, 0, 0);
}
