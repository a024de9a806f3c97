#include "PacketRoute.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include "JsonRead.h"
#include "TNIPHeader.h"

namespace {

uint32_t ReadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Only a text with a "SID" or "callback" key can go anywhere but by request id; every other
// text, whether it parses or not, goes by request id. A key is written as its quoted letters
// unless it uses escapes, which need a backslash; so a text with neither quoted word and no
// backslash needs no parse. This keeps large answers, most of the traffic, from being parsed
// on the polling thread before their operation parses them again.
bool MayNameSubscriptionOrCallback(const char* text, size_t length) {
    if (std::memchr(text, '\\', length)) return true;
    // One pass over the quotes for both words.
    const char* end = text + length;
    for (const char* p = text; p < end;) {
        const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
        if (!quote) return false;
        const size_t left = static_cast<size_t>(end - quote);
        if ((left >= 5 && std::memcmp(quote, "\"SID\"", 5) == 0) ||
            (left >= 10 && std::memcmp(quote, "\"callback\"", 10) == 0))
            return true;
        p = quote + 1;
    }
    return false;
}

}  // namespace

PacketRoute ClassifyPacket(const uint8_t* packet, uint32_t length) {
    PacketRoute route;
    if (!packet || length < kTnipHeaderLength) return route;
    if (!HasTnipMagic(packet)) {
        route.kind = PacketRouteKind::Legacy;
        return route;
    }
    route.kind = PacketRouteKind::ByRequestId;
    route.key = ReadWord(packet + 12);

    const uint32_t headerLength = ReadWord(packet);
    const uint32_t jsonLength = ReadWord(packet + 24);
    if (headerLength >= length) return route;
    const char* text = reinterpret_cast<const char*>(packet + headerLength);
    const size_t textLength = std::min<uint32_t>(jsonLength, length - headerLength);
    if (!MayNameSubscriptionOrCallback(text, textLength)) return route;

    Json::Value root;
    switch (JsonParseAnswer(text, textLength, root)) {
    case JsonParseResult::Parsed: break;
    case JsonParseResult::Invalid: return route;
    case JsonParseResult::ReaderFailed:
        route.kind = PacketRouteKind::ReaderFailure;
        return route;
    }
    const Json::Value& sid = JsonMember(JsonMember(root, "params"), "SID");
    const Json::Value& callback = JsonMember(root, "callback");
    const Json::Value& result = JsonMember(root, "result");
    if ((sid.isNull() && callback.isNull()) || !result.isNull()) return route;
    if (!sid.isNull()) {
        route.kind = PacketRouteKind::ToSubscription;
        route.key = JsonReadUInt32(sid);
    } else {
        route.kind = PacketRouteKind::ToCallback;
        route.key = JsonReadUInt32(callback);
    }
    return route;
}
