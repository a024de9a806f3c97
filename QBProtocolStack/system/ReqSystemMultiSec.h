// "system.multiSec": the secure request that carries another request's body encrypted
// (params "cipher", "content", "salt"). Its answer is read by UnwrapMultiSecAnswer, which
// hands the plain answer to the wrapped request.
#pragma once

#include "AESEncryptDecrypt.h"
#include "core/ReqBase.h"

class CReqSystemMultiSec : public CReqBase {
public:
    CReqSystemMultiSec();
    ~CReqSystemMultiSec() override;

    // The envelope's request id is a fresh one, not the wrapped request's; no object id.
    void SetParams(const CReqEnvelope& envelope, const MultiSecParams& params);
    int32_t EncodeParams(Json::Value& root) override;

private:
    MultiSecParams m_params;
};
