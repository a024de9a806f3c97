// "FileManager.uploadFile": the name and length of a file whose bytes travel as the request's
// binary part.
#pragma once

#include "core/ReqBase.h"

class CReqFileManagerUploadFile : public CReqBase {
public:
    CReqFileManagerUploadFile() : CReqBase("FileManager.uploadFile") {}
    // Keeps at most the first 127 characters of the name; a null name is kept empty.
    void SetParams(const CReqEnvelope& envelope, const char* fileName, int32_t fileLength);
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    char m_fileName[128] = {};
    int32_t m_fileLength = 0;
};
