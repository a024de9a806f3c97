// Random passwords for the password-creation job, drawn from the operating system's CSPRNG:
// a created password becomes a device's real password, so no seeded generator may make it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct PasswordClasses {
    bool upper = false;
    bool lower = false;
    bool special = false;
    bool digit = false;
};

constexpr int32_t kMinCreatedPassword = 8;
constexpr int32_t kMaxCreatedPassword = 32;

// A uniformly drawn number below the bound (bound > 0).
using RandomBelowFn = std::function<uint32_t(uint32_t bound)>;

// From getrandom(2), without modulo bias.
uint32_t SystemRandomBelow(uint32_t bound);

// A password of exactly `length` characters with at least one of every chosen class, the
// classes interleaved upper, lower, digit, special while their counts last. Empty when the
// length is outside 8..32 or no class is chosen.
std::string MakePassword(int32_t length, const PasswordClasses& classes,
                         const RandomBelowFn& randomBelow = SystemRandomBelow);
