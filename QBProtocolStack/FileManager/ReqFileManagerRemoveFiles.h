// "FileManager.removeFiles": deletes the named device files.
#pragma once

#include <string>
#include <vector>

#include "core/ReqBase.h"

class CReqFileManagerRemoveFiles : public CReqBase {
public:
    CReqFileManagerRemoveFiles() : CReqBase("FileManager.removeFiles") {}
    // Copies `count` names; a null name leaves its entry empty. No names or a count below 1
    // keep the list empty.
    void SetParams(const CReqEnvelope& envelope, const char* const* names, int32_t count);
    // An empty list is sent as "fileName" : null.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    std::vector<std::string> m_names;
};
