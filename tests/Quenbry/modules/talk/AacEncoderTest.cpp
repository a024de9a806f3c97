// The talk audio's AAC encoder, checked by decoding its output with libavcodec's decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "modules/talk/AacEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace {

constexpr uint32_t kRate = 8000;

// Fills `samples` values with a tone of amplitude 12000, which stays inside int16_t with room to
// spare. For example, hz 1000 at 8000 Hz repeats every 8 samples.
std::vector<int16_t> Sine(double hz, uint32_t samples) {
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    return pcm;
}

// Splits ADTS frames, checking each header, and decodes them to mono float samples.
std::vector<float> DecodeAdts(const std::vector<uint8_t>& stream) {
    // One decoder context decodes the whole stream, and each ADTS frame goes in as a packet of its
    // own. The first EXPECT flags a failed open but does not stop the loop below.
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    EXPECT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<float> out;
    size_t pos = 0;
    // 7 bytes is an ADTS header without CRC. The loop stops once fewer bytes remain, and the check
    // after it fails if any bytes were left over.
    while (pos + 7 <= stream.size()) {
        const uint8_t* h = stream.data() + pos;
        EXPECT_EQ(h[0], 0xFF);
        EXPECT_EQ(h[1] & 0xF6, 0xF0);                     // sync, MPEG-4, layer 0
        EXPECT_EQ(h[1] & 0x01, 0x01);                     // no CRC
        EXPECT_EQ((h[2] >> 6) & 0x3, 1);                  // low complexity
        EXPECT_EQ((h[2] >> 2) & 0xF, 11);                 // 8000 Hz
        EXPECT_EQ(((h[2] & 1) << 2) | (h[3] >> 6), 1);    // one channel
        // The frame length is 13 bits spread over bytes 3 to 5 and counts the header too. For
        // example, h[3]&3 = 0, h[4] = 0x10 and h[5] = 0x20 give 0 | 128 | 1 = 129 bytes.
        const size_t length = ((h[3] & 0x3u) << 11) | (static_cast<size_t>(h[4]) << 3) | (h[5] >> 5);
        // A length below 7 would leave pos stuck or moving backwards, and one past the end would
        // copy outside the stream. Either case ends the loop with a failure.
        if (length < 7 || pos + length > stream.size()) {
            ADD_FAILURE() << "bad frame length " << length << " at " << pos;
            break;
        }
        av_new_packet(packet, static_cast<int>(length));
        std::memcpy(packet->data, h, length);
        EXPECT_EQ(avcodec_send_packet(ctx, packet), 0);
        av_packet_unref(packet);
        // Takes every frame the decoder has ready after this packet, which may be none. Frames
        // held back from earlier packets come out on later turns.
        while (avcodec_receive_frame(ctx, frame) == 0) {
            // A mono stream has just one plane. Its samples are read as float, the sample format
            // libavcodec's AAC decoder gives.
            const auto* plane = reinterpret_cast<const float*>(frame->extended_data[0]);
            out.insert(out.end(), plane, plane + frame->nb_samples);
        }
        pos += length;
    }
    EXPECT_EQ(pos, stream.size());
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return out;
}

// Does a plain DFT over a grid of frequencies. It runs from 50 Hz to just under 4000 Hz in 5 Hz
// steps, takes `count` samples from `from`, and keeps the strongest one. Because the comparison is
// strict, a tie keeps the lower frequency. 1000 Hz falls exactly on a grid point.
double DominantFrequency(const std::vector<float>& x, size_t from, size_t count) {
    double bestHz = 0;
    double bestPower = -1;
    for (double hz = 50; hz < kRate / 2.0; hz += 5) {
        double re = 0;
        double im = 0;
        for (size_t i = 0; i < count; ++i) {
            const double a = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
            re += x[from + i] * std::cos(a);
            im += x[from + i] * std::sin(a);
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            bestHz = hz;
        }
    }
    return bestHz;
}

// The deleter closes the encoder on every way out of a test, including an ASSERT that returns
// early.
struct EncoderCloser {
    void operator()(AacEncoder* e) const { AacEncoderClose(e); }
};
using EncoderPtr = std::unique_ptr<AacEncoder, EncoderCloser>;

}  // namespace

TEST(AacEncoder, SineComesBackWithItsLengthAndPitch) {
    AacEncoderInit();
    // The arguments are sample rate, channels, bit rate and input buffer size, in the order the
    // bad-settings test lists them.
    EncoderPtr encoder(AacEncoderOpen(kRate, 1, 32000, 8192));
    ASSERT_NE(encoder, nullptr);
    // 16384 mono samples are 32768 bytes, which is exactly 16 frames of 2048 input bytes.
    const uint32_t samples = 16 * 1024;
    const std::vector<int16_t> pcm = Sine(1000.0, samples);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pcm.data());

    std::vector<uint8_t> stream;
    // Each call gets room for four frames of output. A 3000-byte chunk plus what is buffered
    // finishes at most two frames.
    std::vector<uint8_t> out(4 * encoder->maxOutputBytes);
    // The loop counts bytes, not samples. Chunks of 3000 do not line up with 2048-byte frames, so
    // frames are split across calls. The tenth chunk ends at 30000, leaving a last chunk of 2768.
    for (uint32_t sent = 0; sent < samples * 2;) {
        const uint32_t chunk = std::min<uint32_t>(3000, samples * 2 - sent);
        uint32_t outLength = 0;
        ASSERT_EQ(AacEncoderEncode(encoder.get(), bytes + sent, chunk, out.data(), &outLength), 1);
        stream.insert(stream.end(), out.begin(), out.begin() + outLength);
        sent += chunk;
    }
    // 32768 bytes divide into whole frames, so none are left in the buffer.
    EXPECT_EQ(encoder->buffered, 0u);
    // What the encoder still holds back comes out once it is drained.
    for (int32_t n; (n = aac::AacEncEncode(encoder->handle, nullptr, 0, out.data(), encoder->maxOutputBytes)) > 0;)
        stream.insert(stream.end(), out.begin(), out.begin() + n);

    const std::vector<float> decoded = DecodeAdts(stream);
    // The encoder's delay comes out ahead of the tone, so the decoded length is the input plus
    // this many samples.
    const uint32_t delay = aac::AacEncDelaySamples(encoder->handle);
    ASSERT_EQ(decoded.size(), samples + delay);
    // Skips the delay and a further 2048 samples so the window is steady tone. 4000 samples is
    // half a second.
    const double hz = DominantFrequency(decoded, delay + 2048, 4000);
    EXPECT_NEAR(hz, 1000.0, 20.0);
    AacEncoderCleanup();
}

TEST(AacEncoder, BuffersPartialFramesAndRefusesOverflow) {
    EncoderPtr encoder(AacEncoderOpen(kRate, 1, 16000, 4096));
    ASSERT_NE(encoder, nullptr);
    // This product is the input bytes one frame takes for this mono encoder. With 3000 bytes in,
    // 952 are left over.
    EXPECT_EQ(encoder->frameValue * encoder->channels, 2048u);
    const std::vector<int16_t> pcm = Sine(440.0, 2048);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pcm.data());
    std::vector<uint8_t> out(4 * encoder->maxOutputBytes);
    // Starts at a non-zero value to show that the call sets outLength to 0 rather than leaving it
    // alone.
    uint32_t outLength = 77;

    // One whole frame is encoded (the encoder's delay: nothing written yet), the rest kept in front.
    ASSERT_EQ(AacEncoderEncode(encoder.get(), bytes, 3000, out.data(), &outLength), 1);
    // 3000 - 2048 = 952 bytes stay behind for the next call.
    EXPECT_EQ(encoder->buffered, 952u);
    EXPECT_EQ(outLength, 0u);
    // The leftover tail of the input is moved to the front of the buffer.
    EXPECT_EQ(std::memcmp(encoder->input.data(), bytes + 2048, 952), 0);

    // 952 + 3200 > 4096: refused, buffer as it was.
    EXPECT_EQ(AacEncoderEncode(encoder.get(), bytes, 3200, out.data(), &outLength), -2);
    EXPECT_EQ(encoder->buffered, 952u);

    // The next whole frame now gives output with its header.
    ASSERT_EQ(AacEncoderEncode(encoder.get(), bytes, 1200, out.data(), &outLength), 1);
    // 952 + 1200 = 2152 bytes make one 2048-byte frame, leaving 104.
    EXPECT_EQ(encoder->buffered, 104u);
    // More than the 7-byte header, so an encoded payload follows it.
    ASSERT_GT(outLength, 7u);
    EXPECT_EQ(out[0], 0xFF);

    // Each null pointer or zero length is refused with -1.
    EXPECT_EQ(AacEncoderEncode(nullptr, bytes, 10, out.data(), &outLength), -1);
    EXPECT_EQ(AacEncoderEncode(encoder.get(), nullptr, 10, out.data(), &outLength), -1);
    EXPECT_EQ(AacEncoderEncode(encoder.get(), bytes, 0, out.data(), &outLength), -1);
    EXPECT_EQ(AacEncoderEncode(encoder.get(), bytes, 10, nullptr, &outLength), -1);
    EXPECT_EQ(AacEncoderEncode(encoder.get(), bytes, 10, out.data(), nullptr), -1);
    EXPECT_EQ(AacEncoderClose(nullptr), -1);
}

TEST(AacEncoder, OpenRefusesBadSettings) {
    struct Case { uint32_t rate, channels; int32_t bitRate, buffer; };
    // The cases are a zero rate, zero channels, a zero bit rate, a zero buffer, a negative bit
    // rate, and 12345 Hz, which is not an AAC sampling frequency.
    for (const Case& c : {Case{0, 1, 16000, 4096}, Case{8000, 0, 16000, 4096}, Case{8000, 1, 0, 4096},
                          Case{8000, 1, 16000, 0}, Case{8000, 1, -5, 4096}, Case{12345, 1, 16000, 4096}})
        EXPECT_EQ(AacEncoderOpen(c.rate, c.channels, c.bitRate, c.buffer), nullptr) << c.rate << "/" << c.channels;
    EncoderPtr stereo(AacEncoderOpen(16000, 2, 64000, 16384));
    ASSERT_NE(stereo, nullptr);
    // Stereo at 16000 Hz needs twice the mono frame's bytes: 4096.
    EXPECT_EQ(stereo->frameValue * stereo->channels, 4096u);
    // The 64000 bit/s total is split evenly: 64000 / 2 = 32000 per channel.
    EXPECT_EQ(stereo->config->bitRatePerChannel, 32000u);
    EXPECT_EQ(stereo->config->allowMidSide, 0);
}
