// One input for the answer readers: arbitrary bytes go to every Parse and to the probe-reply
// check. Shared by the libFuzzer target and the bounded random-input test.
#pragma once

#include <cstddef>
#include <cstdint>

void FuzzRequestParsers(const uint8_t* data, size_t size);
