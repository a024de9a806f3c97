// "matrix.getCardInfo": what one card is. Cards are numbered from 1 on the wire.
#pragma once

#include "MatrixRecords.h"
#include "core/ReqBase.h"

class CReqMatrixGetCardInfo : public CReqBase {
public:
    CReqMatrixGetCardInfo() : CReqBase("matrix.getCardInfo") {}
    void SetParams(const CReqEnvelope& envelope, int32_t card) {
        SetEnvelope(envelope);
        m_card = card;
    }
    int32_t EncodeParams(Json::Value& root) override;
    // -1 unless "result" is true. Without "info" the record stays all zero, dwSize included,
    // so that nothing of it reaches the host.
    int32_t DecodeResult(const Json::Value& root) override;
    const MatrixCardInfo& Info() const { return m_info; }

private:
    int32_t m_card = 0;
    MatrixCardInfo m_info{};
};
