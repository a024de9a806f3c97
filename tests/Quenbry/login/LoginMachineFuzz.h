// One run of arbitrary bytes through the login machine, as answers to whatever it sent, checking
// what must hold whatever the bytes are. Shared by the libFuzzer target and the bounded random test.
#pragma once

#include <cstddef>
#include <cstdint>

// The first byte chooses the setup, each later byte the length of the next answer (or no answer).
// Aborts on a broken rule.
void RunLoginMachine(const uint8_t* data, size_t size);
