/*
 * Encodes the sizes of one upgrade data piece and decodes the upgrader state answer into the
 * fixed-size UpgradeStateInfo block.
 */
#include "upgrader/ReqUpgrader.h"

#include "JsonRead.h"
#include "JsonString.h"
#include "core/ReqWordTable.h"

namespace {

// Ordered like E_UPGRADE_STATE, so a word's index is its state value: "Failed" is index 4,
// UPGRADE_STATE_FAILED.
const char* const kUpgradeStateWords[] = {"Preparing", "Downloading", "Upgrading",  "Invalid",
                                          "Failed",    "Succeeded",   "Cancelled", "NotEnoughMemory"};

}  // namespace

void CReqUpgraderAppendData::SetParams(const CReqEnvelope& envelope, int32_t length, int32_t totalLength) {
    SetEnvelope(envelope);
    m_length = length;
    m_totalLength = totalLength;
}

int32_t CReqUpgraderAppendData::EncodeParams(Json::Value& root) {
    root["params"]["length"] = Json::Int(m_length);
    root["params"]["totalLength"] = Json::Int(m_totalLength);
    return 1;
}

int32_t CReqUpgraderGetState::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& params = JsonMember(root, "params");
    if (!params.isObject()) return 0;
    // The block is reset only once a params object is present. Setting dwSize to 284 marks it as
    // filled by an answer.
    m_info = UpgradeStateInfo{};
    m_info.dwSize = sizeof m_info;
    m_info.progress = JsonReadInt32(JsonMember(params, "Progress"));
    GetJsonString(JsonMember(params, "File"), m_info.file, sizeof m_info.file, true);
    // The state word becomes its index in kUpgradeStateWords.
    m_info.state = StringToEnumIndex(JsonReadString(JsonMember(params, "State")).c_str(), kUpgradeStateWords);
    return 0;
}
