#include "RandomNumber.h"

#include <sys/random.h>

#include <cerrno>

namespace {

constexpr int32_t kMaxDigits = 18;

bool RandomBytes(void* target, size_t size) {
    auto* bytes = static_cast<unsigned char*>(target);
    while (size > 0) {
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// A uniform digit in [low, 9], by rejecting bytes that would bias the result.
bool RandomDigit(int low, int* digit) {
    const int span = 10 - low;
    const int limit = 256 - 256 % span;
    for (;;) {
        unsigned char byte;
        if (!RandomBytes(&byte, 1)) return false;
        if (byte < limit) {
            *digit = low + byte % span;
            return true;
        }
    }
}

}  // namespace

int64_t MakeRandomNumber(int32_t digits) {
    if (digits < 1) return 0;
    if (digits > kMaxDigits) digits = kMaxDigits;
    int64_t number = 0;
    for (int32_t i = 0; i < digits; ++i) {
        int digit;
        // The first digit is never 0, so the number always has the digits asked for.
        if (!RandomDigit(i == 0 ? 1 : 0, &digit)) return 0;
        number = number * 10 + digit;
    }
    return number;
}
