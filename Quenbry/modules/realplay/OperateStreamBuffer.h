// Hung into the RTSP session's media buffer: turns its RTP packets into frames for the stream.
#pragma once

#include "streaming/MediaBuffer.h"
#include "streaming/RtpFrameBuffer.h"

class COperateStream;

class COperateStreamBuffer : public Tornil::Wirelace::CLevel2Buffer_IF {
public:
    explicit COperateStreamBuffer(COperateStream* owner) : m_owner(owner) {}
    int32_t Init(const char* description) { return m_frames.Init(description, 0, 0); }
    int32_t PutPacket(const Tornil::Memory::CPacket& packet, int32_t channel, int32_t, int32_t) override;

private:
    Tornil::Flumetsvr::CRtpFrameBuffer m_frames;
    COperateStream* m_owner;
};
