// "mediaFileReader.start": starts streaming one file. The file name is read when the body is
// made; it must outlive the send.
#pragma once

#include <cstdint>

#include "core/ReqBase.h"

struct MediaFileReaderStartOptions {
    const char* fileName;
    int32_t packetType;  // 1 "Block", anything else "Frame"
    uint32_t blockSize;
    uint32_t bitrate;
    int32_t resumeEnable;
    int32_t resumeType;
    uint32_t resumePosition;
};

class CReqMediaFileReaderStart : public CReqBase {
public:
    CReqMediaFileReaderStart() : CReqBase("mediaFileReader.start") {}
    void SetParams(const CReqEnvelope& envelope, const MediaFileReaderStartOptions& options) {
        SetEnvelope(envelope);
        m_options = options;
    }
    // No file name: not sent.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    MediaFileReaderStartOptions m_options{};
};
