// Random decimal numbers for the session's key seed.
#pragma once

#include <cstdint>

// A number of exactly `digits` decimal digits (at most 18, so that it fits), drawn from the
// operating system's random source; 0 when no random bytes can be had or `digits` is below 1.
int64_t MakeRandomNumber(int32_t digits);
