/*
 * Once OwnDecoderRule accepts the answer, the card count is read from "params"."cards".
 */
#include "matrix/ReqMatrixGetCards.h"

#include "JsonRead.h"

int32_t CReqMatrixGetCards::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    m_cards = JsonReadInt32(JsonMember(JsonMember(root, "params"), "cards"));
    return 0;
}
