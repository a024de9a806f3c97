#include "batch/PasswordMaker.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr char kUpper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kLower[] = "abcdefghijklmnopqrstuvwxyz";
constexpr char kDigits[] = "0123456789";
constexpr char kSpecial[] = "!@#$%^*";

uint32_t SystemRandom32() {
    uint32_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = getrandom(bytes + got, sizeof value - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            // Without the system's generator no password may be made at all: a predictable one
            // would be worse than none.
            std::abort();
        }
    }
    return value;
}

// Shares n among the chosen classes, each chosen class getting a random part; what is left
// goes to the last chosen class, so the parts add up to n.
int32_t Share(const RandomBelowFn& below, int32_t n, int32_t used) {
    const int32_t part = static_cast<int32_t>(below(static_cast<uint32_t>(n))) - used;
    if (part >= 0) return part;
    return n - used > 0 ? 1 : 0;
}

}  // namespace

uint32_t SystemRandomBelow(uint32_t bound) {
    if (bound <= 1) return 0;
    // Values at and above the largest multiple of the bound are drawn again.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        const uint32_t value = SystemRandom32();
        if (value < limit) return value % bound;
    }
}

std::string MakePassword(int32_t length, const PasswordClasses& c, const RandomBelowFn& below) {
    const int32_t classes = c.upper + c.lower + c.special + c.digit;
    if (classes == 0 || length < kMinCreatedPassword || length > kMaxCreatedPassword) return {};
    const int32_t n = length - classes;

    int32_t upper = 0, lower = 0, digit = 0, special = 0;
    if (c.upper) upper = classes == 1 ? n : static_cast<int32_t>(below(static_cast<uint32_t>(n)));
    if (c.lower) lower = (!c.digit && !c.special) ? n - upper : Share(below, n, upper);
    if (c.digit) digit = !c.special ? n - upper - lower : Share(below, n, upper + lower);
    if (c.special) special = n - upper - lower - digit;
    upper += c.upper;
    lower += c.lower;
    digit += c.digit;
    special += c.special;

    auto pick = [&](const char* set, size_t size) { return set[below(static_cast<uint32_t>(size))]; };
    std::string password;
    password.reserve(static_cast<size_t>(length));
    while (upper + lower + digit + special > 0) {
        if (upper > 0 && upper--) password += pick(kUpper, sizeof kUpper - 1);
        if (lower > 0 && lower--) password += pick(kLower, sizeof kLower - 1);
        if (digit > 0 && digit--) password += pick(kDigits, sizeof kDigits - 1);
        if (special > 0 && special--) password += pick(kSpecial, sizeof kSpecial - 1);
    }
    return password;
}
