/*
 * Turns each element of "params"."status" into a size-stamped record holding the device name, an
 * online flag stored as 1 or 0, and the error number.
 */
#include "netApp/ReqNetAppGetRemoteDeviceStatus.h"

#include "JsonRead.h"
#include "JsonString.h"

int32_t CReqNetAppGetRemoteDeviceStatus::DecodeResult(const Json::Value& root) {
    // Cleared before the answer is checked, so a refused answer leaves an empty list, not the
    // earlier one.
    m_devices.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& list = JsonMember(JsonMember(root, "params"), "status");
    if (!list.isArray()) return 0;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& item = JsonElement(list, i);
        RemoteDeviceStatusItem status{};
        status.dwSize = sizeof(RemoteDeviceStatusItem);
        GetJsonString(JsonMember(item, "Device"), status.szDevice, sizeof status.szDevice, true);
        status.bOnline = JsonReadBool(JsonMember(item, "Online")) ? 1 : 0;
        status.nError = JsonReadUInt32(JsonMember(item, "Error"));
        m_devices.push_back(status);
    }
    return 0;
}
