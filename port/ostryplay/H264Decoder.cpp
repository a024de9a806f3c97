/*
 * Turns H.264 Annex-B bytes that arrive in pieces of any size into decoded pictures. Feed runs the
 * bytes through libavcodec's parser, which cuts out whole packets, and hands each packet to
 * Decode, which sends it to the decoder and passes every finished frame to the caller's callback.
 */
#include "H264Decoder.h"

H264Decoder::H264Decoder() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (codec == nullptr) return;
    m_context = avcodec_alloc_context3(codec);
    m_parser = av_parser_init(AV_CODEC_ID_H264);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (m_context == nullptr || m_parser == nullptr || m_packet == nullptr || m_frame == nullptr) return;
    // A single thread and low-delay mode make the decoder return each picture as soon as the
    // packet that completes it is sent, instead of holding frames back.
    m_context->thread_count = 1;
    m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // When opening fails, the context is freed and left null, so Valid reports false and Feed and
    // Reset do nothing.
    if (avcodec_open2(m_context, codec, nullptr) < 0) avcodec_free_context(&m_context);
}

H264Decoder::~H264Decoder() {
    if (m_parser) av_parser_close(m_parser);
    avcodec_free_context(&m_context);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
}

void H264Decoder::Decode(const uint8_t* data, int size, const std::function<void(const AVFrame&)>& onPicture) {
    m_packet->data = const_cast<uint8_t*>(data);
    m_packet->size = size;
    if (avcodec_send_packet(m_context, m_packet) < 0) return;
    // Drains every frame the packet completed. Each frame is unreferenced after its callback, so
    // onPicture must take its own reference to keep the picture.
    while (avcodec_receive_frame(m_context, m_frame) == 0) {
        onPicture(*m_frame);
        av_frame_unref(m_frame);
    }
}

void H264Decoder::Feed(const uint8_t* data, size_t size, bool wholeUnit,
                       const std::function<void(const AVFrame&)>& onPicture) {
    if (!Valid()) return;
    while (size > 0) {
        uint8_t* out = nullptr;
        int outSize = 0;
        const int used = av_parser_parse2(m_parser, m_context, &out, &outSize, data, static_cast<int>(size),
                                          AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0) return;
        data += used;
        size -= static_cast<size_t>(used);
        if (outSize > 0) Decode(out, outSize, onPicture);
    }
    if (wholeUnit) {
        // The unit is complete: flush what the parser holds back for the next start code.
        uint8_t* out = nullptr;
        int outSize = 0;
        av_parser_parse2(m_parser, m_context, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (outSize > 0) Decode(out, outSize, onPicture);
    }
}

void H264Decoder::Reset() {
    if (!Valid()) return;
    avcodec_flush_buffers(m_context);
}
