#include "device/PacketRoute.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "JsonRead.h"
#include "wire/TNIPHeader.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Only a text with a "SID" or "callback" key can go anywhere but by request id; every other
// text, whether it parses or not, goes by request id. A key is written as its quoted letters
// unless it uses escapes, which need a backslash; so a text with neither quoted word and no
// backslash needs no parse. This keeps large answers, most of the traffic, from being parsed
// on the polling thread before their operation parses them again.
bool StartsSubscriptionOrCallbackKey(const char* quote, const char* end) {
    const size_t left = static_cast<size_t>(end - quote);
    return (left >= 5 && std::memcmp(quote, "\"SID\"", 5) == 0) ||
           (left >= 10 && std::memcmp(quote, "\"callback\"", 10) == 0);
}

#if defined(__x86_64__)
// Thirty-two bytes at a time where the processor has AVX2; the same test as the 16-byte loop
// below. Answers where neither key nor backslash shows (nearly all) leave at `end` - 32 or
// later; the rest is left to the narrower loops.
__attribute__((target("avx2"))) bool ScanWide(const char*& p, const char* end) {
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i upperS = _mm256_set1_epi8('S');
    const __m256i lowerC = _mm256_set1_epi8('c');
    for (; end - p >= 33; p += 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i keyStart = _mm256_and_si256(
            _mm256_cmpeq_epi8(chunk, quote), _mm256_or_si256(_mm256_cmpeq_epi8(next, upperS), _mm256_cmpeq_epi8(next, lowerC)));
        const __m256i either = _mm256_or_si256(keyStart, _mm256_cmpeq_epi8(chunk, backslash));
        if (_mm256_testz_si256(either, either)) continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, backslash)) != 0) return true;
        for (auto quotes = static_cast<unsigned>(_mm256_movemask_epi8(keyStart)); quotes != 0; quotes &= quotes - 1)
            if (StartsSubscriptionOrCallbackKey(p + __builtin_ctz(quotes), end)) return true;
    }
    return false;
}

// Sixty-four bytes at a time where the processor has AVX-512BW; the same test again.
__attribute__((target("avx512bw"))) bool ScanWidest(const char*& p, const char* end) {
    const __m512i quote = _mm512_set1_epi8('"');
    const __m512i backslash = _mm512_set1_epi8('\\');
    const __m512i upperS = _mm512_set1_epi8('S');
    const __m512i lowerC = _mm512_set1_epi8('c');
    for (; end - p >= 65; p += 64) {
        const __m512i chunk = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);
        const __mmask64 escapes = _mm512_cmpeq_epi8_mask(chunk, backslash);
        const __mmask64 keyStarts = _mm512_cmpeq_epi8_mask(chunk, quote) &
                                    (_mm512_cmpeq_epi8_mask(next, upperS) | _mm512_cmpeq_epi8_mask(next, lowerC));
        if ((escapes | keyStarts) == 0) continue;
        if (escapes != 0) return true;
        for (uint64_t quotes = keyStarts; quotes != 0; quotes &= quotes - 1)
            if (StartsSubscriptionOrCallbackKey(p + __builtin_ctzll(quotes), end)) return true;
    }
    return false;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Only on processors that also have VBMI2 (from the generation on that does not lower its
// clock for light 512-bit work): on older ones every packet's scan would slow the whole core.
bool HasAvx512Bw() {
    static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
    return has;
}
#endif

bool MayNameSubscriptionOrCallback(const char* text, size_t length) {
    const char* end = text + length;
    const char* p = text;
#if defined(__x86_64__)
    if (HasAvx512Bw() && ScanWidest(p, end)) return true;
    if (HasAvx2() && ScanWide(p, end)) return true;
#endif
#if defined(__SSE2__)
    // Every answer passes here: one pass, sixteen bytes at a time, finds the backslashes and
    // the quotes followed by 'S' or 'c' together; only those quotes are looked at closer.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i upperS = _mm_set1_epi8('S');
    const __m128i lowerC = _mm_set1_epi8('c');
    for (; end - p >= 17; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, backslash)) != 0) return true;
        const __m128i keyStart =
            _mm_and_si128(_mm_cmpeq_epi8(chunk, quote), _mm_or_si128(_mm_cmpeq_epi8(next, upperS), _mm_cmpeq_epi8(next, lowerC)));
        for (auto quotes = static_cast<unsigned>(_mm_movemask_epi8(keyStart)); quotes != 0; quotes &= quotes - 1)
            if (StartsSubscriptionOrCallbackKey(p + __builtin_ctz(quotes), end)) return true;
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\\') return true;
        if (*p == '"' && StartsSubscriptionOrCallbackKey(p, end)) return true;
    }
    return false;
}

// What the visible start of a cut-off JSON object says about routing.
struct VisibleMembers {
    bool method = false;
    bool result = false;
    bool sid = false;
    bool callback = false;
    uint32_t sidValue = 0;
    uint32_t callbackValue = 0;
};

const char* SkipSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
    return p;
}

// A member value as an unsigned 32-bit key, the way a full parse reads it: a number outside
// the range, or anything else but null, gives 0. False for null (an absent member) and for a
// value the visible text ends in, which may go on.
bool ReadVisibleKey(const char* p, const char* end, uint32_t* key) {
    if (p >= end || (end - p >= 4 && std::memcmp(p, "null", 4) == 0)) return false;
    uint64_t value = 0;
    bool digits = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        digits = true;
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > 0xFFFFFFFFu) value = 0x100000000u;
    }
    if (p >= end) return false;
    if (value > 0xFFFFFFFFu) value = 0;
    *key = digits ? static_cast<uint32_t>(value) : 0;
    return true;
}

bool IsKey(const char* begin, const char* end, const char* name) {
    const size_t n = std::strlen(name);
    return static_cast<size_t>(end - begin) == n && std::memcmp(begin, name, n) == 0;
}

// Walks the start of a JSON object whose text goes on in later packets, noting the top-level
// "method", "result" and "callback" and the "SID" inside the top-level "params". Keys written
// with escapes are not recognised here.
VisibleMembers ScanVisibleMembers(const char* text, size_t length) {
    VisibleMembers seen;
    const char* p = SkipSpace(text, text + length);
    const char* end = text + length;
    if (p == end || *p != '{') return seen;
    std::string open;  // the kinds of the open containers, outermost first
    bool expectKey = false;
    bool topIsParams = false;
    while (p < end) {
        const char c = *p;
        if (c == '"') {
            const char* begin = ++p;
            while (p < end && *p != '"') p += (*p == '\\' && end - p > 1) ? 2 : 1;
            if (p >= end) break;
            const char* stringEnd = p++;
            if (!expectKey || open.empty() || open.back() != '{') {
                expectKey = false;
                continue;
            }
            expectKey = false;
            p = SkipSpace(p, end);
            if (p >= end || *p != ':') continue;
            p = SkipSpace(p + 1, end);
            if (open.size() == 1) {
                topIsParams = IsKey(begin, stringEnd, "params");
                if (IsKey(begin, stringEnd, "method")) seen.method = true;
                // A result whose value is not visible yet counts as present.
                if (IsKey(begin, stringEnd, "result") && !(end - p >= 4 && std::memcmp(p, "null", 4) == 0))
                    seen.result = true;
                if (IsKey(begin, stringEnd, "callback")) seen.callback = ReadVisibleKey(p, end, &seen.callbackValue);
            } else if (open.size() == 2 && topIsParams && IsKey(begin, stringEnd, "SID")) {
                seen.sid = ReadVisibleKey(p, end, &seen.sidValue);
            }
            continue;
        }
        if (c == '{' || c == '[') {
            open.push_back(c);
            expectKey = c == '{';
        } else if (c == '}' || c == ']') {
            if (open.empty()) break;
            open.pop_back();
            expectKey = false;
            if (open.empty()) break;
        } else if (c == ',') {
            expectKey = !open.empty() && open.back() == '{';
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            expectKey = false;
        }
        ++p;
    }
    return seen;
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
    route.key = LoadLittleEndian32(packet + 12);

    const uint32_t headerLength = LoadLittleEndian32(packet);
    const uint32_t jsonLength = LoadLittleEndian32(packet + 24);
    if (headerLength >= length) return route;
    const char* text = reinterpret_cast<const char*>(packet + headerLength);
    const size_t textLength = std::min<uint32_t>(jsonLength, length - headerLength);
    if (!MayNameSubscriptionOrCallback(text, textLength)) return route;

    Json::Value root;
    switch (JsonParseAnswer(text, textLength, root)) {
    case JsonParseResult::Parsed: break;
    case JsonParseResult::Invalid: {
        // The first packet of a notification or stream message whose text goes on in the next
        // packets cannot parse on its own; its visible start still names where it goes. Only a
        // text that names its method, and shows no result, counts: an answer never does.
        const bool cutOff = LoadLittleEndian32(packet + 20) == 0 && textLength < jsonLength;
        if (!cutOff) return route;
        const VisibleMembers seen = ScanVisibleMembers(text, textLength);
        if (!seen.method || seen.result) return route;
        if (seen.sid) {
            route.kind = PacketRouteKind::ToSubscription;
            route.key = seen.sidValue;
        } else if (seen.callback) {
            route.kind = PacketRouteKind::ToCallback;
            route.key = seen.callbackValue;
        }
        return route;
    }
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
