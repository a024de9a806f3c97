// "client.notifyMediaFileReaderStream": one packet of a reader's stream; its JSON part carries
// the reading progress, the file bytes follow it as the binary part.
#pragma once

#include <cstdint>

#include "core/ReqNotification.h"

class CReqClientNotifyMediaFileReaderStream : public CReqNotification {
public:
    CReqClientNotifyMediaFileReaderStream() : CReqNotification("client.notifyMediaFileReaderStream") {}
    int32_t GetType() const { return m_type; }
    uint32_t GetPosition() const { return m_position; }

protected:
    int32_t DecodeNotification(const Json::Value& root, const char* data, uint32_t length) override;

private:
    int32_t m_type = 0;
    uint32_t m_position = 0;
};
