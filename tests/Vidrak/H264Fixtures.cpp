/*
 * Builds the H.264 material for the decoder tests and the reference pictures to compare against.
 * EncodeStream writes synthetic I420 pictures into a fresh folder under /tmp, runs the x264
 * command line on them, reads the coded stream back and removes its files. SplitAccessUnits cuts
 * that stream at start codes into one access unit per picture. ReferenceDecode then feeds the
 * units to libavcodec and copies each decoded frame into packed I420 planes without row padding.
 * Setup failures surface as std::runtime_error.
 */
#include "H264Fixtures.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace vidrak_test {

namespace {

std::string TempDir() {
    char pattern[] = "/tmp/vidrak-fixture-XXXXXX";
    // mkdtemp fills in the X's of the stack array in place, and the name is returned as a string
    // copy.
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A picture that moves and changes colour so that prediction has work to do.
void WritePattern(std::FILE* out, int width, int height, int frame) {
    Bytes plane(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane[size_t(y) * width + x] = uint8_t((x + 2 * frame) ^ (y + frame) ^ ((x / 16 + y / 16 + frame / 4) * 37));
    std::fwrite(plane.data(), 1, plane.size(), out);
    // Chroma size rounds up, e.g. 202x118 gives 101x59 and a width of 201 also gives 101.
    int cw = (width + 1) / 2, ch = (height + 1) / 2;
    Bytes chroma(size_t(cw) * ch);
    for (int c = 0; c < 2; ++c) {
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) chroma[size_t(y) * cw + x] = uint8_t(128 + ((x + y * (c + 1) + frame * 3) % 64) - 32);
        std::fwrite(chroma.data(), 1, chroma.size(), out);
    }
}

// Waves that drift from picture to picture.
void WriteSmoothPattern(std::FILE* out, int width, int height, int frame) {
    constexpr double kTurn = 6.283185307179586;
    Bytes plane(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane[size_t(y) * width + x] =
                uint8_t(128 + 90 * std::sin(kTurn * (x + 3 * frame) / 97) * std::cos(kTurn * (y - 2 * frame) / 71));
    std::fwrite(plane.data(), 1, plane.size(), out);
    int cw = (width + 1) / 2, ch = (height + 1) / 2;
    Bytes chroma(size_t(cw) * ch);
    for (int c = 0; c < 2; ++c) {
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                chroma[size_t(y) * cw + x] = uint8_t(128 + 50 * std::sin(kTurn * ((c ? y : x) + frame) / (40 + 13 * c)));
        std::fwrite(chroma.data(), 1, chroma.size(), out);
    }
}

}  // namespace

Bytes EncodeStream(int width, int height, int frames, const std::string& options, Pattern pattern) {
    std::string dir = TempDir();
    std::string raw = dir + "/in.yuv", coded = dir + "/out.264";
    std::FILE* out = std::fopen(raw.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + raw);
    for (int i = 0; i < frames; ++i)
        (pattern == Pattern::Smooth ? WriteSmoothPattern : WritePattern)(out, width, height, i);
    std::fclose(out);
    // --input-res tells x264 the raw picture size, --threads 1 is passed, and stderr is discarded.
    std::string command = "x264 --quiet --threads 1 --input-res " + std::to_string(width) + "x" + std::to_string(height) +
                          " " + options + " -o " + coded + " " + raw + " 2>/dev/null";
    // A nonzero exit status from the shell command throws with the full command in the message.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("x264 failed: " + command);
    std::ifstream in(coded, std::ios::binary);
    Bytes stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(raw.c_str());
    std::remove(coded.c_str());
    rmdir(dir.c_str());
    if (stream.empty()) throw std::runtime_error("x264 wrote nothing");
    return stream;
}

std::vector<Bytes> SplitAccessUnits(const Bytes& stream) {
    // Positions of every start code's first zero.
    std::vector<size_t> starts;
    // Scans for 00 00 01. i += 2 moves past the 01 so that the next search starts after this code.
    for (size_t i = 0; i + 3 <= stream.size(); ++i)
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1) {
            // A zero just before the code marks a 4-byte start code, so the unit begins one byte
            // earlier.
            starts.push_back(i > 0 && stream[i - 1] == 0 ? i - 1 : i);
            i += 2;
        }
    std::vector<Bytes> units;
    Bytes current;
    bool hasSlice = false;
    for (size_t n = 0; n < starts.size(); ++n) {
        size_t begin = starts[n], end = n + 1 < starts.size() ? starts[n + 1] : stream.size();
        // The NAL header follows the start code. For 00 00 00 01 65, stream[begin + 2] is 0, so
        // header = begin + 4 and the type is 0x65 & 31 = 5.
        size_t header = begin + (stream[begin + 2] == 1 ? 3 : 4);
        int type = stream[header] & 31;
        bool slice = type == 1 || type == 5;
        // first_mb_in_slice is Exp-Golomb coded, and its value 0 is the single bit 1, so a set top
        // bit means the slice starts the picture.
        bool firstSlice = slice && (stream[header + 1] & 0x80);  // first_mb_in_slice == 0
        // A collected picture is closed when the next NAL is not a slice, such as the parameter
        // sets or SEI ahead of the next picture, or is a first slice. NALs before a picture's
        // first slice therefore travel with it, and extra slices stay with theirs.
        if (hasSlice && (!slice || firstSlice)) {
            units.push_back(current);
            current.clear();
            hasSlice = false;
        }
        current.insert(current.end(), stream.begin() + long(begin), stream.begin() + long(end));
        hasSlice = hasSlice || slice;
    }
    // The final unit has no later NAL to close it, so it is flushed here.
    if (!current.empty()) units.push_back(current);
    return units;
}

std::vector<I420> ReferenceDecode(const std::vector<Bytes>& units) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // A single thread keeps libavcodec from holding frames back for frame threading, so pictures
    // come out in step with the packets.
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) < 0) throw std::runtime_error("avcodec_open2");
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<I420> pictures;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            I420 picture;
            picture.width = frame->width;
            picture.height = frame->height;
            // Chroma is taken as width / 2 by height / 2, e.g. 101 x 59 for 202x118.
            int cw = frame->width / 2, ch = frame->height / 2;
            // Rows are copied one at a time to drop the linesize padding, which leaves tightly
            // packed planes.
            for (int y = 0; y < frame->height; ++y)
                picture.y.insert(picture.y.end(), frame->data[0] + y * frame->linesize[0],
                                 frame->data[0] + y * frame->linesize[0] + frame->width);
            for (int y = 0; y < ch; ++y) {
                picture.u.insert(picture.u.end(), frame->data[1] + y * frame->linesize[1], frame->data[1] + y * frame->linesize[1] + cw);
                picture.v.insert(picture.v.end(), frame->data[2] + y * frame->linesize[2], frame->data[2] + y * frame->linesize[2] + cw);
            }
            pictures.push_back(std::move(picture));
            av_frame_unref(frame);
        }
    };
    for (const Bytes& unit : units) {
        // av_new_packet allocates the payload plus libavcodec's zeroed padding, and the unit is
        // then copied in.
        av_new_packet(packet, int(unit.size()));
        std::memcpy(packet->data, unit.data(), unit.size());
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        // Draining after each packet collects every picture the decoder has ready so far.
        drain();
    }
    // A null packet starts the flush, and the final drain collects any pictures still held.
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return pictures;
}

}  // namespace vidrak_test
