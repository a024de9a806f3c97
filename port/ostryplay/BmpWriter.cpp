/*
 * Converts a frame of whatever pixel format libswscale accepts into BGR24 and writes it as an
 * uncompressed 24-bit BMP. The file holds a 14-byte file header and a 40-byte info header, then
 * rows padded to four bytes and stored bottom-up.
 */
#include "BmpWriter.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// Stores values little-endian, the byte order of every BMP header field.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WriteBmp(const AVFrame& picture, const char* path) {
    const int width = picture.width, height = picture.height;
    if (path == nullptr || width <= 0 || height <= 0) return false;
    SwsContext* sws = sws_getContext(width, height, static_cast<AVPixelFormat>(picture.format), width, height,
                                     AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (sws == nullptr) return false;
    const int rowBytes = width * 3;
    // BMP rows are padded to a multiple of four bytes, so a width of 5 gives 15 row bytes and a
    // stride of 16.
    const int stride = (rowBytes + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
    // Bottom-up rows: start at the last row and step backwards.
    uint8_t* dst[1] = {pixels.data() + static_cast<size_t>(stride) * (height - 1)};
    const int dstStride[1] = {-stride};
    sws_scale(sws, picture.data, picture.linesize, 0, height, dst, dstStride);
    sws_freeContext(sws);

    // Offset 2 holds the file size, 10 the pixel offset, 14 the info header size, 18 and 22 the
    // width and the positive height, 26 the planes and 28 the bits per pixel. Every field left at
    // zero means no compression and no palette.
    uint8_t header[54] = {'B', 'M'};
    Put32(header + 2, static_cast<uint32_t>(sizeof header + pixels.size()));
    Put32(header + 10, sizeof header);
    Put32(header + 14, 40);
    Put32(header + 18, static_cast<uint32_t>(width));
    Put32(header + 22, static_cast<uint32_t>(height));
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    Put32(header + 34, static_cast<uint32_t>(pixels.size()));
    // FileCloser closes the file on every return. fflush is checked so that a write failure still
    // held in the stream's buffer shows up as false.
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file) return false;
    return std::fwrite(header, sizeof header, 1, file.get()) == 1 &&
           std::fwrite(pixels.data(), pixels.size(), 1, file.get()) == 1 && std::fflush(file.get()) == 0;
}
