// "matrix.getCards": how many cards (input, output, encode and decode boards) a matrix has.
#pragma once

#include "core/ReqBase.h"

class CReqMatrixGetCards : public CReqBase {
public:
    CReqMatrixGetCards() : CReqBase("matrix.getCards") {}
    // -1 unless "result" is true; then "params"."cards".
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t CardCount() const { return m_cards; }

private:
    int32_t m_cards = 0;
};
