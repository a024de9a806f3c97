/*
 * Encodes the add, modify and remove requests for wireless peripherals from a copy of the caller's
 * record. The helper WriteId gives each request the device id as two 32-bit halves. Add and modify
 * write their fields under "params"."info", each its own subset of the record. Remove writes
 * directly under "params".
 */
#include "LowRateWPAN/ReqLowRateWPANDevice.h"

#include "JsonString.h"
#include "LowRateWPAN/LowRateWPANWords.h"
#include "core/RecordText.h"

namespace {

void WriteId(Json::Value& object, uint64_t id) {
    // The low half goes in "ID" and the high half in "IDH": 0x100000002 becomes ID 2 and IDH 1.
    object["ID"] = Json::UInt(static_cast<uint32_t>(id));
    object["IDH"] = Json::UInt(static_cast<uint32_t>(id >> 32));
}

}  // namespace

CReqLowRateWPANDeviceBase::CReqLowRateWPANDeviceBase(const char* method) : CReqBase(method) {
    m_param.dwSize = sizeof m_param;
    m_param.stuInfo.dwSize = sizeof m_param.stuInfo;
}

void CReqLowRateWPANDeviceBase::SetParams(const CReqEnvelope& envelope, const LowRateWPANDeviceParam& param) {
    SetEnvelope(envelope);
    // The whole record is copied, so the dwSize values set in the constructor are replaced by the
    // caller's.
    m_param = param;
}

int32_t CReqLowRateWPANAdd::EncodeParams(Json::Value& root) {
    const LowRateWPANDeviceInfo& info = m_param.stuInfo;
    Json::Value& out = root["params"]["info"];
    WriteId(out, info.nID);
    SetJsonString(out["Name"], FixedText(info.szName).c_str(), true);
    out["Channel"] = Json::Int(info.nChannel);
    SetJsonString(out["SN"], FixedText(info.szSN).c_str(), true);
    out["Type"] = EnumIndexToString(info.nType, wpan_words::kDeviceTypes, true);
    out["SenseMethod"] = EnumIndexToString(info.nSenseMethod, wpan_words::kSenseMethods, true);
    return 1;
}

int32_t CReqLowRateWPANModify::EncodeParams(Json::Value& root) {
    const LowRateWPANDeviceInfo& info = m_param.stuInfo;
    Json::Value& out = root["params"]["info"];
    WriteId(out, info.nID);
    SetJsonString(out["User"], FixedText(info.szUser).c_str(), true);
    // True only when bEnable is exactly 1; a value of 2 is sent as false.
    out["Enable"] = info.bEnable == 1;
    out["Type"] = EnumIndexToString(info.nType, wpan_words::kDeviceTypes, false);
    out["Mode"] = EnumIndexToString(info.nMode, wpan_words::kModes, true);
    SetJsonString(out["SN"], FixedText(info.szSN).c_str(), true);
    out["SenseMethod"] = EnumIndexToString(info.nSenseMethod, wpan_words::kSenseMethods, true);
    return 1;
}

void CReqLowRateWPANRemove::SetParams(const CReqEnvelope& envelope, const LowRateWPANRemoveParam& param) {
    SetEnvelope(envelope);
    m_param = param;
}

int32_t CReqLowRateWPANRemove::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    WriteId(params, m_param.nID);
    SetJsonString(params["SN"], FixedText(m_param.szSN).c_str(), true);
    return 1;
}
