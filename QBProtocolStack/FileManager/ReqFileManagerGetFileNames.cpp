/*
 * Sends one directory name and collects the file names the device lists there into Names().
 */
#include "FileManager/ReqFileManagerGetFileNames.h"

#include "JsonRead.h"
#include "JsonString.h"

void CReqFileManagerGetFileNames::SetParams(const CReqEnvelope& envelope, const char* directory) {
    SetEnvelope(envelope);
    // Only the pointer is kept; EncodeParams reads the text later.
    m_directory = directory;
}

int32_t CReqFileManagerGetFileNames::EncodeParams(Json::Value& root) {
    if (!m_directory) return 0;
    SetJsonString(root["params"]["directory"], m_directory, true);
    return 1;
}

int32_t CReqFileManagerGetFileNames::DecodeResult(const Json::Value& root) {
    // The list is cleared before any check, so a failed answer or a missing list leaves Names()
    // empty.
    m_names.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& names = JsonMember(JsonMember(root, "params"), "fileInfo");
    // An answer without a "fileInfo" array still counts as success, with no names.
    if (!names.isArray()) return 0;
    for (const Json::Value& element : names) {
        if (element.isNull()) continue;
        FileNameItem item{};
        // Each item carries its own size, matching the record layout.
        item.dwSize = sizeof item;
        GetJsonString(JsonMember(element, "fileName"), item.szFileName, sizeof item.szFileName, true);
        m_names.push_back(item);
    }
    return 0;
}
