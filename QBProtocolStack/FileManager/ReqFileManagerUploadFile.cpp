/*
 * Keeps a copy of the file name and the caller's length, and sends both as "params" ahead of the
 * file's bytes.
 */
#include "FileManager/ReqFileManagerUploadFile.h"

#include <cstring>

#include "JsonString.h"
#include "VersionedCopy.h"

void CReqFileManagerUploadFile::SetParams(const CReqEnvelope& envelope, const char* fileName, int32_t fileLength) {
    SetEnvelope(envelope);
    std::memset(m_fileName, 0, sizeof m_fileName);
    if (fileName) CopyRecordText(m_fileName, sizeof m_fileName, fileName, std::strlen(fileName));
    m_fileLength = fileLength;
}

int32_t CReqFileManagerUploadFile::EncodeParams(Json::Value& root) {
    SetJsonString(root["params"]["fileName"], m_fileName, true);
    // The length is sent exactly as given, with no check against the data.
    root["params"]["fileLength"] = Json::Int(m_fileLength);
    return 1;
}
