/*
 * Reads the device's largest upload size into the caps record that GetResult returns.
 */
#include "FileManager/ReqFileManagerGetCaps.h"

#include "JsonRead.h"

int32_t CReqFileManagerGetCaps::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& size = JsonMember(JsonMember(JsonMember(root, "params"), "caps"), "MaxUploadFileSize");
    // An absent size keeps the value from before the call.
    if (!size.isNull()) m_caps.nMaxUploadFileSize = JsonReadInt32(size);
    return 0;
}
