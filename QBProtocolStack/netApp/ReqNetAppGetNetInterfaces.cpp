/*
 * Decodes the device's list of network interfaces into a vector of NetInterfaceInfo, one record
 * per element of "params"."netInterface". The vector is cleared first, so a refused answer or a
 * missing list leaves it empty rather than holding the last list.
 */
#include "netApp/ReqNetAppGetNetInterfaces.h"

#include "JsonRead.h"
#include "JsonString.h"

namespace {

// Any word other than "Working" or "Success", a missing one included, maps to kDhcpDisable.
int32_t DhcpState(const std::string& word) {
    if (word == "Working") return kDhcpWorking;
    if (word == "Success") return kDhcpSuccess;
    return kDhcpDisable;
}

}  // namespace

int32_t CReqNetAppGetNetInterfaces::DecodeResult(const Json::Value& root) {
    m_interfaces.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& list = JsonMember(JsonMember(root, "params"), "netInterface");
    if (!list.isArray()) return 0;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& item = JsonElement(list, i);
        // Each record starts zeroed and gets its dwSize before any field is read.
        NetInterfaceInfo info{};
        info.dwSize = sizeof(NetInterfaceInfo);
        info.bValid = JsonReadBool(JsonMember(item, "Valid")) ? 1 : 0;
        info.bVirtual = JsonReadBool(JsonMember(item, "Virtual")) ? 1 : 0;
        info.nSpeed = JsonReadInt32(JsonMember(item, "Speed"));
        GetJsonString(JsonMember(item, "Name"), info.szName, sizeof info.szName, true);
        GetJsonString(JsonMember(item, "Type"), info.szType, sizeof info.szType, true);
        GetJsonString(JsonMember(item, "PhysicalAddress"), info.szPhysicalAddress, sizeof info.szPhysicalAddress,
                      true);
        GetJsonString(JsonMember(item, "ApSSID"), info.szApSSID, sizeof info.szApSSID, true);
        info.nDhcpState = DhcpState(JsonReadString(JsonMember(item, "DHCP")));
        m_interfaces.push_back(info);
    }
    return 0;
}
