// MD5 digests (RFC 1321) for the login and user-management password digests.
#pragma once

#include <cstdint>
#include <memory>

struct MD5Context;

// One object per digest. Reading the digest finishes it; the next Update with data starts a
// new message instead of appending to the finished one.
class CMD5 {
public:
    CMD5();
    ~CMD5();
    CMD5(const CMD5&) = delete;
    CMD5& operator=(const CMD5&) = delete;

    void Reset();
    // Null bytes or a count of 0 change nothing, even after the digest was read.
    void Update(const void* bytes, uint32_t count);
    void GetDigest(uint8_t digest[16]);
    // 32 lower-case hex characters, high nibble first, without a terminator.
    void GetHexDigest(char* hex);

private:
    void Finish();

    std::unique_ptr<MD5Context> context;
};
