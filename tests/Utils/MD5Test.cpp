/*
 * Checks CMD5 against a fixed table of digests, feeding each input both whole and in pieces of
 * several sizes. It also pins down three behaviours. Reading a digest ends the message, so the
 * next Update starts a new one. Null or zero-length updates change nothing. The hex form is
 * exactly 32 characters with no terminator. The MD5Text helpers are checked for their upper-case
 * hex, lower-case hex and eight-character old digest forms, including how they treat null
 * arguments.
 */
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "MD5.h"
#include "MD5Text.h"

namespace {

// The zero-initialised 33-byte buffer supplies the terminator, because GetHexDigest writes only
// the 32 hex characters.
std::string HexOf(CMD5& md5) {
    char hex[33] = {};
    md5.GetHexDigest(hex);
    return hex;
}

// The expected digests were computed once with Python's hashlib (hashlib.md5(data).hexdigest()).
struct DigestCase {
    std::string data;
    const char* hex;
};

// The last case feeds one million bytes, so the pieced runs below make tens of thousands of Update
// calls across many blocks.
const DigestCase kRfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
};

TEST(MD5Test, Rfc1321SuiteWholeAndInPieces) {
    for (const DigestCase& c : kRfc1321Suite) {
        CMD5 whole;
        whole.Update(c.data.data(), uint32_t(c.data.size()));
        // Only the first 20 characters are printed on failure, which keeps the million-byte case
        // readable.
        EXPECT_EQ(HexOf(whole), c.hex) << c.data.substr(0, 20);

        // Pieces of odd sizes cross the 64-byte block boundary at every offset.
        for (size_t piece : {1u, 7u, 63u, 65u}) {
            CMD5 pieces;
            // The final piece may be short: for the 26-letter input with piece 7, the offsets are
            // 0, 7, 14 and 21, and the last Update gets min(7, 26 - 21) = 5 bytes. For the empty
            // input the loop never runs.
            for (size_t at = 0; at < c.data.size(); at += piece) {
                pieces.Update(c.data.data() + at, uint32_t(std::min(piece, c.data.size() - at)));
            }
            EXPECT_EQ(HexOf(pieces), c.hex) << c.data.substr(0, 20) << " in pieces of " << piece;
        }
    }
}

// After GetDigest, the next Update begins a fresh message, so the result is the digest of "c"
// alone rather than of "abc".
TEST(MD5Test, UpdateAfterReadingStartsANewMessage) {
    CMD5 md5;
    md5.Update("ab", 2);
    uint8_t digest[16];
    md5.GetDigest(digest);
    md5.Update("c", 1);
    EXPECT_EQ(HexOf(md5), "4a8a08f09d37b73795649038408b5f33");  // hashlib.md5(b"c")
    EXPECT_EQ(HexOf(md5), "4a8a08f09d37b73795649038408b5f33");  // reading twice gives the same
}

TEST(MD5Test, EmptyUpdatesChangeNothingEvenWhenFinished) {
    CMD5 md5;
    md5.Update("abc", 3);
    // A null pointer with a nonzero length and a zero-length update must both be ignored, before
    // and after a digest has been read.
    md5.Update(nullptr, 5);
    md5.Update("x", 0);
    EXPECT_EQ(HexOf(md5), "900150983cd24fb0d6963f7d28e17f72");
    md5.Update(nullptr, 5);
    md5.Update("x", 0);
    EXPECT_EQ(HexOf(md5), "900150983cd24fb0d6963f7d28e17f72");

    // Reset returns the object to the empty-message state, giving the empty input's digest.
    md5.Reset();
    EXPECT_EQ(HexOf(md5), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5Test, HexWritesNoTerminator) {
    char hex[40];
    // Filling with '#' shows how far GetHexDigest writes. Byte 32 keeps its '#', so exactly 32
    // bytes were written.
    std::memset(hex, '#', sizeof hex);
    CMD5 md5;
    md5.GetHexDigest(hex);
    EXPECT_EQ(hex[32], '#');
}

// Upper-case hex: hashlib.md5(data).hexdigest().upper().
// Old digest: d = hashlib.md5(data).digest(); for i in 0..7 the character
// "0-9A-Za-z"[(d[2i] + d[2i+1]) % 62], computed in Python from that digest.
struct TextFormCase {
    std::string data;
    const char* upper;
    const char* oldDigest;
};

const TextFormCase kTextForms[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E", "tlJwpbo6"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72", "LkM7s2Ht"},
    {"admin", "21232F297A57A5A743894A0E4A801FC3", "6QNMIQGe"},
    {"admin:Login to 1A2B3C:admin", "B7FA722FB32F5A8037F16E30AB507A8D", "zbeWmY3F"},
    {"\xe5\xaf\x86\xe7\xa0\x81", "A8105204604A0B11E916F3879AAE3B0B", "yOkS76I8"},
};

TEST(MD5TextTest, HexAndOldDigestForms) {
    for (const TextFormCase& c : kTextForms) {
        char upper[33];
        char lower[33];
        // The prefill means EXPECT_STREQ can only pass if the helpers write their own terminator
        // at index 32.
        std::memset(upper, '#', sizeof upper);
        std::memset(lower, '#', sizeof lower);
        MD5HexUpper(c.data.data(), uint32_t(c.data.size()), upper);
        MD5HexLower(c.data.data(), uint32_t(c.data.size()), lower);
        EXPECT_STREQ(upper, c.upper) << c.data;
        // Equal ignoring case, with no upper-case letter in the lower form, shows that the two
        // forms differ only in letter case.
        EXPECT_EQ(strcasecmp(upper, lower), 0);
        for (int i = 0; i < 32; ++i) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(lower[i])));

        // Eight digest characters plus a terminator.
        char old[9];
        std::memset(old, '#', sizeof old);
        MD5OldDigest(old, c.data.c_str());
        EXPECT_STREQ(old, c.oldDigest) << c.data;
    }

    char untouched[9] = "keep";
    // A null input leaves the output buffer as it was, and a null output must return without
    // writing anything.
    MD5OldDigest(untouched, nullptr);
    EXPECT_STREQ(untouched, "keep");
    MD5OldDigest(nullptr, "abc");
}

}  // namespace
