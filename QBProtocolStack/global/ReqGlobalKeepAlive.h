// "global.keepAlive": one packet built after a login, which the connection resends unchanged
// on every keep-alive round.
#pragma once

#include <memory>

#include "core/ReqBase.h"

class CReqGlobalKeepAlive : public CReqBase {
public:
    CReqGlobalKeepAlive();

    void SetParams(uint32_t sessionId, uint32_t requestId, uint32_t timeout);
    uint32_t Timeout() const { return m_timeout; }

    std::unique_ptr<char[]> EncodePacket(uint32_t& length);
    std::unique_ptr<char[]> Encode(uint32_t& length) override { return EncodePacket(length); }
    // 0 with the device's timeout taken over when "result" is true; QB_ERROR_INVALID_ANSWER otherwise.
    int32_t Parse(const char* text, uint32_t length) override;

private:
    uint32_t m_keepAliveSessionId = 0;
    uint32_t m_keepAliveRequestId = 0;
    uint32_t m_timeout = 60;
};
