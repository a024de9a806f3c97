// "FileManager.downloadFile": asks for a file by name; the answer gives its length and carries
// its bytes as the binary part.
#pragma once

#include "core/ReqBase.h"

class CReqFileManagerDownloadFile : public CReqBase {
public:
    CReqFileManagerDownloadFile() : CReqBase("FileManager.downloadFile") {}
    // Keeps at most the first 127 characters of the name.
    void SetParams(const CReqEnvelope& envelope, const char* fileName);
    int32_t EncodeParams(Json::Value& root) override;
    // "fileLength" is read whatever "result" says.
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t FileLength() const { return m_fileLength; }

private:
    char m_fileName[128] = {};
    int32_t m_fileLength = 0;
};
