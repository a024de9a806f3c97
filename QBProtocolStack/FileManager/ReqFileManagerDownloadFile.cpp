/*
 * Holds a private copy of the file name, sends it as "params.fileName", and keeps the "fileLength"
 * the device answers with for FileLength().
 */
#include "FileManager/ReqFileManagerDownloadFile.h"

#include <cstring>

#include "JsonRead.h"
#include "JsonString.h"
#include "VersionedCopy.h"

void CReqFileManagerDownloadFile::SetParams(const CReqEnvelope& envelope, const char* fileName) {
    SetEnvelope(envelope);
    // The name array is cleared first, so a null name or a repeated call leaves no characters from
    // an earlier name.
    std::memset(m_fileName, 0, sizeof m_fileName);
    if (fileName) CopyRecordText(m_fileName, sizeof m_fileName, fileName, std::strlen(fileName));
}

int32_t CReqFileManagerDownloadFile::EncodeParams(Json::Value& root) {
    SetJsonString(root["params"]["fileName"], m_fileName, true);
    return 1;
}

int32_t CReqFileManagerDownloadFile::DecodeResult(const Json::Value& root) {
    // The length is stored before the result check, so it is updated even when the device reports
    // a failure.
    m_fileLength = JsonReadInt32(JsonMember(JsonMember(root, "params"), "fileLength"));
    return OwnDecoderRule(root);
}
