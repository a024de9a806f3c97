/*
 * Computes MD5 digests. CMD5 owns one MD5Context, and Update feeds bytes through Absorb, which
 * fills the 64-byte buffer and runs Transform on each full block. Finish pads the message, appends
 * its bit length, stores the digest and wipes the working state. The finished flag makes a
 * repeated read return the same digest and makes the next Update restart the context.
 */
#include "MD5.h"

#include <cstring>

struct MD5Context {
    uint32_t state[4];
    uint32_t bitCount[2];  // low word first, modulo 2^64
    uint8_t buffer[64];
    uint8_t digest[16];
    uint8_t finished;
};

namespace {

constexpr uint32_t kInitialState[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// n is between 4 and 23 here, so neither shift reaches 32.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // Words are read little-endian: bytes 01 02 03 04 give 0x04030201.
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
               uint32_t(block[4 * i + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t rotated = RotateLeft(a + f + kSine[i] + x[g], kShift[i]);
        // After each step the four words move one place: a takes d, d takes c, c takes b, and b
        // gets the new value.
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    // The block's result is added to the state rather than stored over it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Restart(MD5Context& ctx) {
    std::memset(&ctx, 0, sizeof ctx);
    std::memcpy(ctx.state, kInitialState, sizeof ctx.state);
}

void Absorb(MD5Context& ctx, const uint8_t* input, uint32_t count) {
    // The number of bytes already waiting in the buffer: the total byte count modulo 64, taken
    // from the bit count.
    uint32_t index = (ctx.bitCount[0] >> 3) & 0x3F;
    const uint32_t addedBits = count << 3;
    ctx.bitCount[0] += addedBits;
    // A wrap of the low word carries into the high one, and count >> 29 adds the bits that count
    // << 3 shifted out of 32.
    if (ctx.bitCount[0] < addedBits) ++ctx.bitCount[1];
    ctx.bitCount[1] += count >> 29;

    const uint32_t room = 64 - index;
    uint32_t i = 0;
    // Example: with 10 bytes waiting and 100 added, 54 bytes fill the buffer, which is then
    // transformed; no whole 64-byte block remains of the other 46, so they go to the buffer's
    // start.
    if (count >= room) {
        std::memcpy(&ctx.buffer[index], input, room);
        Transform(ctx.state, ctx.buffer);
        for (i = room; i + 63 < count; i += 64) Transform(ctx.state, &input[i]);
        index = 0;
    }
    std::memcpy(&ctx.buffer[index], &input[i], count - i);
}

}  // namespace

CMD5::CMD5() : context(std::make_unique<MD5Context>()) { Restart(*context); }

CMD5::~CMD5() = default;

void CMD5::Reset() { Restart(*context); }

void CMD5::Update(const void* bytes, uint32_t count) {
    if (bytes == nullptr || count == 0) return;
    if (context->finished) Restart(*context);
    Absorb(*context, static_cast<const uint8_t*>(bytes), count);
}

void CMD5::Finish() {
    if (context->finished) return;
    MD5Context& ctx = *context;
    uint8_t length[8];
    // The length is taken before padding, because Absorb adds the padding to the bit count.
    for (int i = 0; i < 8; ++i) length[i] = uint8_t(ctx.bitCount[i / 4] >> (8 * (i % 4)));

    static const uint8_t kPadding[64] = {0x80};
    const uint32_t index = (ctx.bitCount[0] >> 3) & 0x3F;
    // Padding ends 56 bytes into a block so that the 8 length bytes complete it. Example: with 60
    // bytes waiting, 60 bytes of padding reach 120, and the length makes 128.
    Absorb(ctx, kPadding, index < 56 ? 56 - index : 120 - index);
    Absorb(ctx, length, 8);

    for (int i = 0; i < 16; ++i) ctx.digest[i] = uint8_t(ctx.state[i / 4] >> (8 * (i % 4)));
    // Nothing of the message may linger once the digest is out.
    std::memset(ctx.state, 0, sizeof ctx.state);
    std::memset(ctx.bitCount, 0, sizeof ctx.bitCount);
    std::memset(ctx.buffer, 0, sizeof ctx.buffer);
    ctx.finished = 1;
}

void CMD5::GetDigest(uint8_t digest[16]) {
    Finish();
    std::memcpy(digest, context->digest, 16);
}

void CMD5::GetHexDigest(char* hex) {
    static const char kDigits[] = "0123456789abcdef";
    Finish();
    for (int i = 0; i < 16; ++i) {
        hex[2 * i] = kDigits[context->digest[i] >> 4];
        hex[2 * i + 1] = kDigits[context->digest[i] & 0x0F];
    }
}
