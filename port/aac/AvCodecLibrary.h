// The few functions of libavcodec and libavutil the AAC encoder calls, bound when the first
// encoder is opened rather than when the SDK is loaded: the two libraries pull in about a
// hundred others, whose loading would otherwise cost every host, whether it ever talks or not.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace aac {

struct AvCodecLibrary {
    const AVCodec* (*findEncoder)(enum AVCodecID);
    AVCodecContext* (*allocContext)(const AVCodec*);
    void (*freeContext)(AVCodecContext**);
    int (*open)(AVCodecContext*, const AVCodec*, AVDictionary**);
    int (*sendFrame)(AVCodecContext*, const AVFrame*);
    int (*receivePacket)(AVCodecContext*, AVPacket*);
    AVPacket* (*packetAlloc)();
    void (*packetFree)(AVPacket**);
    void (*packetUnref)(AVPacket*);
    void (*channelLayoutDefault)(AVChannelLayout*, int);
    int (*channelLayoutCopy)(AVChannelLayout*, const AVChannelLayout*);
    AVFrame* (*frameAlloc)();
    void (*frameFree)(AVFrame**);
    int (*frameGetBuffer)(AVFrame*, int);
    void (*frameUnref)(AVFrame*);
};

// Loaded once, on the first call, and kept for the life of the process; null when a library or
// one of its functions is missing.
const AvCodecLibrary* AvCodec();

}  // namespace aac
