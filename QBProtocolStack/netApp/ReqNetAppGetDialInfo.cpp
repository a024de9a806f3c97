/*
 * Asks for one interface's dial addresses by the name stored in a caller-owned NetInterfaceInfo,
 * then writes the answer back into that same record. The pointer is held from SetParams through
 * EncodeParams to DecodeResult, so the record must stay alive until the answer is decoded.
 */
#include "netApp/ReqNetAppGetDialInfo.h"

#include "JsonRead.h"
#include "JsonString.h"
#include "core/RecordText.h"

void CReqNetAppGetDialInfo::SetParams(const CReqEnvelope& envelope, NetInterfaceInfo* item) {
    SetEnvelope(envelope);
    m_item = item;
}

int32_t CReqNetAppGetDialInfo::EncodeParams(Json::Value& root) {
    if (!m_item) return 0;
    root["params"]["Name"] = FixedText(m_item->szName);
    return 1;
}

int32_t CReqNetAppGetDialInfo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    // A null record still lets an accepted answer return 0, with nothing written.
    if (!params.isObject() || !m_item) return 0;
    GetJsonString(JsonMember(params, "IPAddress"), m_item->szIPAddress, sizeof m_item->szIPAddress, false);
    GetJsonString(JsonMember(params, "SubnetMask"), m_item->szSubnetMask, sizeof m_item->szSubnetMask, false);
    GetJsonString(JsonMember(params, "DefaultGateway"), m_item->szDefaultGateway, sizeof m_item->szDefaultGateway,
                  false);
    GetJsonString(JsonMember(params, "Vendor"), m_item->szVendor, sizeof m_item->szVendor, true);
    const Json::Value& dns = JsonMember(params, "DnsServers");
    // Stops at two servers or at the end of the list, whichever comes first. A third server is
    // dropped, and a one-element list leaves the second slot untouched.
    for (Json::ArrayIndex i = 0; i < 2 && dns.isArray() && i < dns.size(); ++i)
        GetJsonString(JsonElement(dns, i), m_item->szDnsServers[i], sizeof m_item->szDnsServers[i], true);
    return 0;
}
