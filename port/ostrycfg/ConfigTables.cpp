// Each table's mapping between its JSON text and its record. A text member the record has no
// field for is not kept: packing writes what the record holds.
#include "ostrycfg.h"

#include <json/json.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

// These asserts pin the layout the header documents, so a change in field size or order fails the
// build. Example: szName[128] puts szIP at 128; three 256-byte texts end at 896, the 8-byte
// reserve puts nMTU at 904 and bDhcpEnable at 908.
static_assert(sizeof(OCFG_NET_INTERFACE) == 1696);
static_assert(offsetof(OCFG_NET_INTERFACE, szIP) == 128);
static_assert(offsetof(OCFG_NET_INTERFACE, szSubnetMask) == 384);
static_assert(offsetof(OCFG_NET_INTERFACE, szGateway) == 640);
static_assert(offsetof(OCFG_NET_INTERFACE, bDhcpEnable) == 908);
static_assert(offsetof(OCFG_NETWORK, nInterfaceNum) == 384);
static_assert(offsetof(OCFG_NETWORK, stuInterfaces) == 388);
// Three 128-byte texts and the count take 388 bytes, and 32 interfaces of 1696 bytes add 54272,
// giving 54660.
static_assert(sizeof(OCFG_NETWORK) == 54660);
static_assert(offsetof(OCFG_ACCESS_FILTER, szTrust) == 16);
static_assert(offsetof(OCFG_ACCESS_FILTER, nBannedCount) == 98320);
static_assert(offsetof(OCFG_ACCESS_FILTER, szBanned) == 98324);
static_assert(offsetof(OCFG_ACCESS_FILTER, bTrustEnable) == 196628);
static_assert(offsetof(OCFG_ACCESS_FILTER, bBannedEnable) == 200724);
// A 16-byte head and 1024 entries of 96 bytes put nBannedCount at 16 + 98304 = 98320. The banned
// texts then end at 196628, and two enable arrays of 4096 bytes each bring the total to 204820.
static_assert(sizeof(OCFG_ACCESS_FILTER) == 204820);
static_assert(offsetof(OCFG_ENCODE, emCompression) == 92);
static_assert(offsetof(OCFG_ENCODE, emProfile) == 128);
static_assert(sizeof(OCFG_ENCODE) == 2304);
static_assert(sizeof(OCFG_SMART_ENCODE) == 260);

namespace {

// --- lenient reading --------------------------------------------------------------------

const Json::Value& Member(const Json::Value& value, const char* key) {
    // Returns a static null for a missing key or a non-object, so lookups can be chained without
    // checks and the reference stays valid.
    static const Json::Value kNull;
    if (!value.isObject()) return kNull;
    const Json::Value* found = value.find(key, key + std::strlen(key));
    return found ? *found : kNull;
}

// Non-strings read as empty text, which Put accepts for any field. A missing text member therefore
// leaves its field empty instead of failing the parse.
std::string Text(const Json::Value& v) { return v.isString() ? v.asString() : std::string(); }

int32_t Int(const Json::Value& v) {
    if (v.isInt()) return v.asInt();
    // Whole numbers written as doubles are accepted when they lie in int32 range, truncated toward
    // zero (25.9 becomes 25). Anything else reads as 0.
    if (v.isDouble() && v.asDouble() >= INT32_MIN && v.asDouble() <= INT32_MAX) return static_cast<int32_t>(v.asDouble());
    return 0;
}

bool Bool(const Json::Value& v) {
    if (v.isBool()) return v.asBool();
    // Numbers count as true when nonzero. Strings, including "true", and null read as false.
    if (v.isNumeric()) return v.asDouble() != 0.0;
    return false;
}

// Copies the text if it fits with its terminator; a longer text is refused, not cut, since a
// cut address or name would be another one.
template <size_t N>
bool Put(char (&field)[N], const std::string& text) {
    // Text with an embedded NUL is refused, since the field would read back shorter. For a 96-byte
    // field, 95 characters fit and 96 are refused.
    if (text.size() >= N || text.find('\0') != std::string::npos) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// The text of a field, which must be terminated inside it.
template <size_t N>
bool Get(const char (&field)[N], std::string& text) {
    // strnlen stops at N, so a field with no terminator inside its bytes is refused instead of
    // being read past its end.
    const size_t n = strnlen(field, N);
    if (n == N) return false;
    text.assign(field, n);
    return true;
}

bool ReadText(const char* text, Json::Value& value) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Any JSON type is accepted here; each table's parser checks the shape. Parse error text is
    // discarded.
    return reader->parse(text, text + std::strlen(text), &value, &errors);
}

std::string WriteText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// --- "Network" ---------------------------------------------------------------------------

// Members of the table that are not interfaces.
const char* const kNetworkScalars[] = {"Hostname", "Domain", "DefaultInterface"};

bool IsScalarMember(const std::string& key) {
    // Any object member whose key is not one of these names is read as an interface named by its
    // key. That is why PackNetwork refuses an interface carrying one of these names.
    return std::any_of(std::begin(kNetworkScalars), std::end(kNetworkScalars), [&](const char* k) { return key == k; });
}

bool ParseNetwork(const Json::Value& table, OCFG_NETWORK& r) {
    if (!table.isObject()) return false;
    if (!Put(r.szHostName, Text(Member(table, "Hostname"))) || !Put(r.szDomain, Text(Member(table, "Domain"))) ||
        !Put(r.szDefInterface, Text(Member(table, "DefaultInterface"))))
        return false;
    // Interfaces are filled in the order getMemberNames gives. Non-object members are skipped, and
    // a 33rd interface fails the whole parse instead of being dropped.
    r.nInterfaceNum = 0;
    for (const std::string& key : table.getMemberNames()) {
        const Json::Value& item = table[key];
        if (IsScalarMember(key) || !item.isObject()) continue;
        if (r.nInterfaceNum >= OCFG_MAX_INTERFACES) return false;
        OCFG_NET_INTERFACE& i = r.stuInterfaces[r.nInterfaceNum++];
        if (!Put(i.szName, key) || !Put(i.szIP, Text(Member(item, "IPAddress"))) ||
            !Put(i.szSubnetMask, Text(Member(item, "SubnetMask"))) ||
            !Put(i.szGateway, Text(Member(item, "DefaultGateway"))) ||
            !Put(i.szMacAddress, Text(Member(item, "PhysicalAddress"))))
            return false;
        // An absent MTU reads as 0, meaning not given; PackNetwork writes MTU back only when it is
        // positive.
        i.nMTU = Int(Member(item, "MTU"));
        i.bDhcpEnable = Bool(Member(item, "DhcpEnable")) ? 1 : 0;
        const Json::Value& dns = Member(item, "DnsServers");
        // Only the first two DNS entries are kept. A missing or non-array list leaves both slots
        // as zeroed by OCFG_Parse's scratch copy.
        for (Json::ArrayIndex k = 0; dns.isArray() && k < dns.size() && k < 2; ++k)
            if (!Put(i.szDnsServers[k], Text(dns[k]))) return false;
    }
    return true;
}

bool PackNetwork(const OCFG_NETWORK& r, Json::Value& table) {
    // The table is replaced first, so on a false return the caller holds a partly built object.
    table = Json::Value(Json::objectValue);
    std::string text;
    if (!Get(r.szHostName, text)) return false;
    // Empty scalars are omitted; ParseNetwork reads a missing member as empty text, so the record
    // comes back the same.
    if (!text.empty()) table["Hostname"] = text;
    if (!Get(r.szDomain, text)) return false;
    if (!text.empty()) table["Domain"] = text;
    if (!Get(r.szDefInterface, text)) return false;
    if (!text.empty()) table["DefaultInterface"] = text;
    // A count outside 0..32 is refused before stuInterfaces is indexed.
    if (r.nInterfaceNum < 0 || r.nInterfaceNum > OCFG_MAX_INTERFACES) return false;
    for (int32_t n = 0; n < r.nInterfaceNum; ++n) {
        const OCFG_NET_INTERFACE& i = r.stuInterfaces[n];
        std::string name;
        // An empty name, or one of the scalar keys, would collide with the table's own members and
        // would not read back as an interface.
        if (!Get(i.szName, name) || name.empty() || IsScalarMember(name)) return false;
        Json::Value item(Json::objectValue);
        if (!Get(i.szIP, text)) return false;
        item["IPAddress"] = text;
        if (!Get(i.szSubnetMask, text)) return false;
        item["SubnetMask"] = text;
        if (!Get(i.szGateway, text)) return false;
        item["DefaultGateway"] = text;
        // IP, mask, gateway and DhcpEnable are always written, even when empty. MAC, MTU and DNS
        // are written only when given.
        item["DhcpEnable"] = i.bDhcpEnable != 0;
        if (i.nMTU > 0) item["MTU"] = i.nMTU;
        if (!Get(i.szMacAddress, text)) return false;
        if (!text.empty()) item["PhysicalAddress"] = text;
        Json::Value dns(Json::arrayValue);
        for (const auto& server : i.szDnsServers) {
            if (!Get(server, text)) return false;
            if (!text.empty()) dns.append(text);
        }
        if (!dns.empty()) item["DnsServers"] = dns;
        table[name] = item;
    }
    return true;
}

// --- "AccessFilter" ----------------------------------------------------------------------

bool ParseList(const Json::Value& list, char (*entries)[96], int32_t* enables, int32_t& count) {
    count = 0;
    // A missing list gives a count of 0 and succeeds. Anything else must be an array of at most
    // 1024 items, checked before any entry is written.
    if (list.isNull()) return true;
    if (!list.isArray() || list.size() > OCFG_MAX_FILTER_ENTRIES) return false;
    for (const Json::Value& item : list) {
        // An item may be a bare address string, taken as enabled, or an object with Address and
        // Enable; an object without Enable reads as disabled.
        const std::string address = item.isString() ? item.asString() : Text(Member(item, "Address"));
        if (!Put(entries[count], address)) return false;
        enables[count] = item.isString() ? 1 : (Bool(Member(item, "Enable")) ? 1 : 0);
        ++count;
    }
    return true;
}

bool PackList(const char (*entries)[96], const int32_t* enables, int32_t count, Json::Value& list) {
    list = Json::Value(Json::arrayValue);
    if (count < 0 || count > OCFG_MAX_FILTER_ENTRIES) return false;
    for (int32_t n = 0; n < count; ++n) {
        std::string address;
        if (!Get(entries[n], address)) return false;
        Json::Value item;
        // Every entry is written in object form, so a bare string read by ParseList comes back as
        // an object with Enable true.
        item["Address"] = address;
        item["Enable"] = enables[n] != 0;
        list.append(item);
    }
    return true;
}

bool ParseAccessFilter(const Json::Value& table, OCFG_ACCESS_FILTER& r) {
    if (!table.isObject()) return false;
    r.dwSize = sizeof r;
    r.bEnable = Bool(Member(table, "Enable")) ? 1 : 0;
    // Only "BannedList" selects mode 0. Any other or missing Type gives 1, and PackAccessFilter
    // writes every mode but 0 as "TrustList".
    r.nMode = Text(Member(table, "Type")) == "BannedList" ? 0 : 1;
    return ParseList(Member(table, "TrustList"), r.szTrust, r.bTrustEnable, r.nTrustCount) &&
           ParseList(Member(table, "BannedList"), r.szBanned, r.bBannedEnable, r.nBannedCount);
}

bool PackAccessFilter(const OCFG_ACCESS_FILTER& r, Json::Value& table) {
    table = Json::Value(Json::objectValue);
    table["Enable"] = r.bEnable != 0;
    table["Type"] = r.nMode == 0 ? "BannedList" : "TrustList";
    // Both lists are always written, as arrays, even when empty.
    return PackList(r.szTrust, r.bTrustEnable, r.nTrustCount, table["TrustList"]) &&
           PackList(r.szBanned, r.bBannedEnable, r.nBannedCount, table["BannedList"]);
}

// --- "Encode" ----------------------------------------------------------------------------

const char* const kCompressions[] = {"MPEG4", "MS-MPEG4", "MPEG2", "MPEG1", "H.263", "MJPG", "FCC-MPEG4", "H.264", "H.265", "SVAC"};
// Index 0 is empty text, so a missing Profile matches it and reads as 0, the same as the fallback.
const char* const kProfiles[] = {"", "Baseline", "Main", "Extended", "High"};

template <size_t N>
int32_t IndexOf(const char* const (&names)[N], const std::string& text, int32_t none) {
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int32_t>(i);
    return none;
}

bool ParseEncode(const Json::Value& table, OCFG_ENCODE& r) {
    const Json::Value& formats = Member(table, "MainFormat");
    // Only the first MainFormat entry is read. A non-object table also fails here, because Member
    // then yields null.
    if (!formats.isArray() || formats.empty() || !formats[0].isObject()) return false;
    const Json::Value& video = Member(formats[0], "Video");
    if (!video.isObject()) return false;
    const Json::Value& enable = Member(formats[0], "VideoEnable");
    // A missing VideoEnable means enabled. PackEncode writes it only when video is disabled, so
    // the value round-trips.
    r.bVideoEnable = enable.isNull() ? 1 : (Bool(enable) ? 1 : 0);
    r.nWidth = Int(Member(video, "Width"));
    r.nHeight = Int(Member(video, "Height"));
    r.nFrameRate = Int(Member(video, "FPS"));
    r.nBitRate = Int(Member(video, "BitRate"));
    // Only the exact text "VBR" gives 1; any other or absent text reads as CBR.
    r.emBitRateControl = Text(Member(video, "BitRateControl")) == "VBR" ? 1 : 0;
    r.nGOP = Int(Member(video, "GOP"));
    r.nQuality = Int(Member(video, "Quality"));
    // An unknown compression name reads as -1, and PackEncode refuses such a record.
    r.emCompression = IndexOf(kCompressions, Text(Member(video, "Compression")), -1);
    r.emProfile = IndexOf(kProfiles, Text(Member(video, "Profile")), 0);
    return true;
}

bool PackEncode(const OCFG_ENCODE& r, Json::Value& table) {
    // These range checks guard the name lookups: emCompression 8 packs as "H.265", while -1
    // returns false.
    if (r.emCompression < 0 || r.emCompression >= static_cast<int32_t>(std::size(kCompressions))) return false;
    if (r.emProfile < 0 || r.emProfile >= static_cast<int32_t>(std::size(kProfiles))) return false;
    Json::Value video(Json::objectValue);
    video["Compression"] = kCompressions[r.emCompression];
    video["Width"] = r.nWidth;
    video["Height"] = r.nHeight;
    video["FPS"] = r.nFrameRate;
    video["BitRate"] = r.nBitRate;
    video["BitRateControl"] = r.emBitRateControl == 1 ? "VBR" : "CBR";
    // GOP, Quality and Profile are omitted at 0, their not-given value, and ParseEncode reads
    // their absence back as 0.
    if (r.nGOP > 0) video["GOP"] = r.nGOP;
    if (r.nQuality > 0) video["Quality"] = r.nQuality;
    if (r.emProfile > 0) video["Profile"] = kProfiles[r.emProfile];
    Json::Value format(Json::objectValue);
    format["Video"] = video;
    if (!r.bVideoEnable) format["VideoEnable"] = false;
    table = Json::Value(Json::objectValue);
    // Appending to the null member turns it into an array holding the one format.
    table["MainFormat"].append(format);
    return true;
}

// --- "SmartEncode" -----------------------------------------------------------------------

bool ParseSmartEncode(const Json::Value& table, OCFG_SMART_ENCODE& r) {
    if (!table.isObject()) return false;
    // Only Enable is read; the reserved bytes stay as OCFG_Parse zeroed them.
    r.bEnable = Bool(Member(table, "Enable")) ? 1 : 0;
    return true;
}

bool PackSmartEncode(const OCFG_SMART_ENCODE& r, Json::Value& table) {
    table = Json::Value(Json::objectValue);
    table["Enable"] = r.bEnable != 0;
    return true;
}

// --- dispatch ----------------------------------------------------------------------------

struct TableKind {
    const char* name;
    uint32_t size;
    bool (*parse)(const Json::Value&, void*);
    bool (*pack)(const void*, Json::Value&);
};

template <class Record, bool (*P)(const Json::Value&, Record&), bool (*K)(const Record&, Json::Value&)>
constexpr TableKind Kind(const char* name) {
    // The captureless lambdas convert to plain function pointers that cast the void* back to the
    // table's record type. This lets kKinds hold every table in one array.
    return {name, sizeof(Record), [](const Json::Value& t, void* r) { return P(t, *static_cast<Record*>(r)); },
            [](const void* r, Json::Value& t) { return K(*static_cast<const Record*>(r), t); }};
}

const TableKind kKinds[] = {
    Kind<OCFG_NETWORK, ParseNetwork, PackNetwork>("Network"),
    Kind<OCFG_ACCESS_FILTER, ParseAccessFilter, PackAccessFilter>("AccessFilter"),
    Kind<OCFG_ENCODE, ParseEncode, PackEncode>("Encode"),
    Kind<OCFG_SMART_ENCODE, ParseSmartEncode, PackSmartEncode>("SmartEncode"),
};

const TableKind* FindKind(const char* name, uint32_t size) {
    if (!name) return nullptr;
    for (const TableKind& k : kKinds)
        if (std::strcmp(k.name, name) == 0) return k.size == size ? &k : nullptr;
    return nullptr;
}

}  // namespace

extern "C" {

OCFG_API int32_t OCFG_Parse(const char* name, const char* text, void* record, uint32_t recordSize, int32_t* used) {
    // *used is cleared first, so it reads 0 after any failure.
    if (used) *used = 0;
    const TableKind* kind = FindKind(name, recordSize);
    if (!kind || !text || !record) return 0;
    Json::Value table;
    if (!ReadText(text, table)) return 0;
    // Parsed into a copy, so that a text that fails halfway leaves the caller's record as it was.
    std::unique_ptr<char[]> scratch(new (std::nothrow) char[recordSize]());
    // The () in the new expression zero-fills the copy, so fields a parser does not set, such as
    // reserved bytes or unused DNS slots, end up zero. With nothrow, a failed allocation returns 0
    // instead of throwing through the C interface.
    if (!scratch || !kind->parse(table, scratch.get())) return 0;
    std::memcpy(record, scratch.get(), recordSize);
    if (used) *used = static_cast<int32_t>(recordSize);
    return 1;
}

OCFG_API int32_t OCFG_Pack(const char* name, const void* record, uint32_t recordSize, char* buffer, uint32_t bufferSize) {
    const TableKind* kind = FindKind(name, recordSize);
    if (!kind || !record || !buffer || bufferSize == 0) return 0;
    Json::Value table;
    if (!kind->pack(record, table)) return 0;
    const std::string text = WriteText(table);
    // The terminator needs one byte, so 10 characters need a bufferSize of 11. On failure the
    // buffer is left untouched.
    if (text.size() >= bufferSize) return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

}  // extern "C"
