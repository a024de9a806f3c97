// One whole single-packet message: the TNIP header, the body text and a NUL that is not counted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// length = 32 + body length; none (length 0) when no memory can be had.
std::unique_ptr<char[]> BuildTnipPacket(uint32_t sessionId, uint32_t requestId, const std::string& body,
                                        uint32_t& length);
