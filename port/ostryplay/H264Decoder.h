// libavcodec's H.264 decoder fed with an Annex-B byte stream in pieces of any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
}

class H264Decoder {
public:
    H264Decoder();
    ~H264Decoder();
    H264Decoder(const H264Decoder&) = delete;
    H264Decoder& operator=(const H264Decoder&) = delete;

    bool Valid() const { return m_context != nullptr && m_parser != nullptr; }
    // Calls onPicture for every picture the bytes complete. A unit whose end is known (a whole
    // access unit) is flushed through the parser at once instead of waiting for the next one.
    void Feed(const uint8_t* data, size_t size, bool wholeUnit, const std::function<void(const AVFrame&)>& onPicture);
    void Reset();

private:
    void Decode(const uint8_t* data, int size, const std::function<void(const AVFrame&)>& onPicture);

    AVCodecContext* m_context = nullptr;
    AVCodecParserContext* m_parser = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
};
