// "FileManager.getCaps": the largest file the device takes in an upload.
#pragma once

#include "FileManagerRecords.h"
#include "core/ReqBase.h"

class CReqFileManagerGetCaps : public CReqBase {
public:
    CReqFileManagerGetCaps() : CReqBase("FileManager.getCaps") { m_caps.dwSize = sizeof m_caps; }
    // A missing size, or one beyond the signed 32-bit range, reads as 0.
    int32_t DecodeResult(const Json::Value& root) override;
    const FileManagerCaps& GetResult() const { return m_caps; }

private:
    FileManagerCaps m_caps{};
};
