// "FileManager.getFileNames": the names in one device directory, in the device's order.
#pragma once

#include <vector>

#include "FileManagerRecords.h"
#include "core/ReqBase.h"

class CReqFileManagerGetFileNames : public CReqBase {
public:
    CReqFileManagerGetFileNames() : CReqBase("FileManager.getFileNames") {}
    // The directory text is the caller's and must stay alive until the request is encoded.
    void SetParams(const CReqEnvelope& envelope, const char* directory);
    // No directory: the request is given up.
    int32_t EncodeParams(Json::Value& root) override;
    // A null element is skipped.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<FileNameItem>& Names() const { return m_names; }

private:
    const char* m_directory = nullptr;
    std::vector<FileNameItem> m_names;
};
