// The whole TNIP packet of a request that the caller sends itself (the login sequence and the
// first queries after it send their packets without the send-and-wait).
#pragma once

#include <cstdint>
#include <memory>

#include "core/ReqBase.h"

// The request's body (as its Encode makes it) behind a TNIP header of its session and request
// ids, followed by a NUL that is not counted; length = body length + 32. None (length 0) when
// the body cannot be made or no memory can be had.
std::unique_ptr<char[]> EncodeReqPacket(CReqBase& request, uint32_t& length);
