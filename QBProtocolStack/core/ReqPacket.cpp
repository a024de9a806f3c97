/*
 * Frames whatever the request's Encode produced; the body is copied as exactly bodyLength bytes,
 * so its closing NUL is not part of it.
 */
#include "core/ReqPacket.h"

#include <string>

#include "wire/TnipPacket.h"

std::unique_ptr<char[]> EncodeReqPacket(CReqBase& request, uint32_t& length) {
    length = 0;
    uint32_t bodyLength = 0;
    const std::unique_ptr<char[]> body = request.Encode(bodyLength);
    // When Encode refuses, length stays 0 and no packet is built.
    if (!body) return nullptr;
    return BuildTnipPacket(request.SessionId(), request.RequestId(), std::string(body.get(), bodyLength), length);
}
