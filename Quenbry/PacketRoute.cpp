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

bool Contains(const char* text, size_t length, const char* word) {
    return memmem(text, length, word, std::strlen(word)) != nullptr;
}

// Only a text that names "SID" or "callback" can go anywhere but by request id; every other
// text, whether it parses or not, goes by request id. A key can hide its letters only behind
// \u escapes, so a text without those and without either word needs no parse. This keeps
// large answers (most of the traffic) from being parsed twice.
bool MayNameSubscriptionOrCallback(const char* text, size_t length) {
    return Contains(text, length, "SID") || Contains(text, length, "callback") || Contains(text, length, "\\u");
}

// As answers are read elsewhere: comments allowed and dropped, any root, nothing after the
// first value looked at.
std::unique_ptr<Json::CharReader> MakePacketReader() {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    builder["allowTrailingCommas"] = false;
    builder["strictRoot"] = false;
    builder["failIfExtra"] = false;
    builder["rejectDupKeys"] = false;
    builder["allowSpecialFloats"] = false;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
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
    try {
        thread_local const std::unique_ptr<Json::CharReader> reader = MakePacketReader();
        if (!reader->parse(text, text + textLength, &root, nullptr)) return route;
    } catch (const std::exception&) {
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
