/*
 * Decodes the "magicBox.getSystemInfo" answer into the request's SystemInfoBlock. Once
 * OwnDecoderRule accepts it, four device texts are copied into the block's fixed arrays, each
 * bounded by that array's sizeof. The auto-start number is then read as a 32-bit integer.
 */
#include "magicBox/ReqMagicBoxGetSystemInfo.h"

#include "JsonRead.h"
#include "JsonString.h"

int32_t CReqMagicBoxGetSystemInfo::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    if (params.isNull()) return 0;
    GetJsonString(JsonMember(params, "processor"), m_block.processor, sizeof m_block.processor, true);
    GetJsonString(JsonMember(params, "serialNumber"), m_block.serialNumber, sizeof m_block.serialNumber, true);
    GetJsonString(JsonMember(params, "deviceType"), m_block.deviceType, sizeof m_block.deviceType, true);
    GetJsonString(JsonMember(params, "hardwareVersion"), m_block.hardwareVersion, sizeof m_block.hardwareVersion,
                  true);
    m_block.appAutoStart = JsonReadInt32(JsonMember(params, "appAutoStart"));
    return 0;
}
