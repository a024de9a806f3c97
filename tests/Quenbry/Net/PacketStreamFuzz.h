// One run of arbitrary received bytes through the packet cutter, the packet router's decision
// and the answer reassembly, checking what must hold whatever the bytes are. Shared by the
// libFuzzer target and the bounded random test.
#pragma once

#include <cstddef>
#include <cstdint>

// The first input byte chooses how the rest is split into reads. Aborts on a broken rule.
void RunPacketStream(const uint8_t* data, size_t size);
