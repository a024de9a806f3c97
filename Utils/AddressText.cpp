/*
 * Converts IPv4 and IPv6 addresses between byte form and text, and finds a local adapter's
 * hardware address. Ipv4ToText and TextToIpv4 treat the lowest byte of the word as the first
 * number, while IpToString takes the bytes in order. ParseIpv6Text and FormatIpv6Text work on 16
 * bytes, each group high byte first, with an optional prefix mask. GetAdapterMac walks the
 * system's interface list once to gather data per interface name, frees the list, then picks an
 * adapter from what it gathered.
 */
#include "AddressText.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SdkLog.h"

namespace {
constexpr uint32_t kLogCodeNicInfo = 0x90040003;
}

char* IpToString(const uint8_t address[4], char* buffer, const uint32_t* bufferSize) {
    if (!buffer || !bufferSize || *bufferSize < 16 || !address) return nullptr;
    snprintf(buffer, *bufferSize, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    return buffer;
}

char* Ipv4ToText(uint32_t address, char* buffer, uint32_t bufferSize) {
    if (!buffer || bufferSize == 0) return buffer;
    snprintf(buffer, bufferSize, "%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF,
             address >> 24);
    return buffer;
}

uint32_t TextToIpv4(const char* text) {
    if (!text) return 0;
    uint32_t result = 0;
    int part = 0;
    const char* p = text;
    for (;;) {
        const uint32_t number = static_cast<uint32_t>(strtoul(p, nullptr, 10)) & 0xFF;
        result |= number << (8 * (part % 4));
        ++part;
        p = strchr(p, '.');
        if (!p) break;
        ++p;
    }
    return result;
}

bool ParseIpv6Text(const char* text, uint8_t address[16], uint8_t mask[16]) {
    if (!address) return false;
    // The address is zeroed first and written only after the whole text is accepted, so a false
    // result leaves it all zero; the mask, though, is set as soon as the prefix is read.
    memset(address, 0, 16);
    if (!text) return false;
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));

    const size_t slash = lower.find('/');
    if (slash != std::string::npos) {
        if (mask) {
            const std::string prefixText = lower.substr(slash + 1);
            char* end = nullptr;
            const long prefix = strtol(prefixText.c_str(), &end, 10);
            // The prefix must be the whole rest of the text, decimal, from 0 to 128; an empty
            // prefix is rejected.
            if (prefixText.empty() || *end != '\0' || prefix < 0 || prefix > 128) return false;
            memset(mask, 0, 16);
            // Whole bytes of ones first, then the partial byte from its top bit: "/65" gives eight
            // 0xFF bytes followed by 0x80.
            memset(mask, 0xFF, static_cast<size_t>(prefix / 8));
            if (prefix % 8) mask[prefix / 8] = static_cast<uint8_t>(0xFF << (8 - prefix % 8));
        }
        lower.resize(slash);
    }

    uint16_t before[8], after[8];
    int countBefore = 0, countAfter = 0;
    bool gap = false;
    size_t pos = 0;
    // A leading "::" opens the gap at once, so "::1" gives one group after the gap and fourteen
    // zero bytes before it.
    if (lower.compare(0, 2, "::") == 0) {
        gap = true;
        pos = 2;
    }
    while (pos < lower.size()) {
        size_t end = pos;
        while (end < lower.size() && isxdigit(static_cast<unsigned char>(lower[end]))) ++end;
        const size_t digits = end - pos;
        if (digits < 1 || digits > 4) return false;
        const auto group = static_cast<uint16_t>(strtoul(lower.substr(pos, digits).c_str(), nullptr, 16));
        // Checked before storing, so the two arrays together never hold more than eight groups; a
        // ninth group fails the text.
        if (countBefore + countAfter >= 8) return false;
        (gap ? after[countAfter++] : before[countBefore++]) = group;
        pos = end;
        if (pos == lower.size()) break;
        if (lower[pos] != ':') return false;
        // A second "::" is rejected; "1::" ends the loop here with the gap open and no groups
        // after it.
        if (pos + 1 < lower.size() && lower[pos + 1] == ':') {
            if (gap) return false;
            gap = true;
            pos += 2;
        } else {
            ++pos;
            if (pos == lower.size()) return false;  // a single trailing ':'
        }
    }
    // Without a gap all eight groups must be present; with one, the groups after it are placed
    // against the end and the gap is the zero bytes left between.
    if (!gap && countBefore != 8) return false;
    for (int i = 0; i < countBefore; ++i) {
        address[2 * i] = static_cast<uint8_t>(before[i] >> 8);
        address[2 * i + 1] = static_cast<uint8_t>(before[i]);
    }
    for (int i = 0; i < countAfter; ++i) {
        // Example: "1::2" has one group after the gap, placed in slot 7, which is bytes 14 and 15.
        const int slot = 8 - countAfter + i;
        address[2 * slot] = static_cast<uint8_t>(after[i] >> 8);
        address[2 * slot + 1] = static_cast<uint8_t>(after[i]);
    }
    return true;
}

bool FormatIpv6Text(const uint8_t address[16], const uint8_t mask[16], char* buffer, uint32_t bufferSize) {
    if (!buffer || bufferSize == 0) return false;
    memset(buffer, 0, bufferSize);
    if (!address) return false;

    int runStart = -1, runLength = 0;
    // Only the first run of two or more zero groups is taken: the loop stops once runStart is set,
    // and a single zero group is stepped over because length 1 adds nothing to i.
    for (int i = 0; i < 8 && runStart < 0; ++i) {
        if (address[2 * i] || address[2 * i + 1]) continue;
        int length = 0;
        while (i + length < 8 && !address[2 * (i + length)] && !address[2 * (i + length) + 1]) ++length;
        if (length >= 2) {
            runStart = i;
            runLength = length;
        } else {
            i += length - 1;
        }
    }

    std::string text;
    for (int i = 0; i < 8; ++i) {
        // Example: groups 1,0,0,0,0,0,0,2 give "0001", then "::" for groups 1 to 6, then "0002"
        // with no extra colon since the text already ends in ':'; all-zero bytes give just "::".
        if (i == runStart) {
            text += "::";
            i += runLength - 1;
            continue;
        }
        if (!text.empty() && text.back() != ':') text += ':';
        char group[5];
        snprintf(group, sizeof group, "%02x%02x", address[2 * i], address[2 * i + 1]);
        text += group;
    }
    if (mask) {
        int prefix = 0;
        // The prefix counts the leading one bits of each byte over all 16 bytes: a mask of eight
        // 0xFF bytes and eight zero bytes gives "/64".
        for (int i = 0; i < 16; ++i)
            for (int bit = 7; bit >= 0 && (mask[i] >> bit & 1); --bit) ++prefix;
        text += '/';
        text += std::to_string(prefix);
    }
    // The text and its terminating zero must fit; on failure the buffer stays all zero from the
    // clearing at the start.
    if (text.size() >= bufferSize) return false;
    memcpy(buffer, text.c_str(), text.size());
    return true;
}

int32_t GetAdapterMac(uint8_t mac[6], const char* ipv4) {
    if (!mac) return -1;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        SDK_LOG(kLogError, kLogCodeNicInfo, "Get NIC info failed.");
        return -1;
    }
    // Interfaces in the order the system lists them, with their hardware address and IPv4 texts.
    struct Adapter {
        uint8_t mac[6]{};
        bool hasMac = false;
        bool loopback = false;
        std::string addresses;
    };
    // Entries of one interface arrive separately for each address family, so they are merged by
    // name while `order` keeps the first-seen order that the choice below follows.
    std::map<std::string, Adapter> byName;
    std::vector<std::string> order;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name || !entry->ifa_addr) continue;
        auto [it, added] = byName.try_emplace(entry->ifa_name);
        if (added) order.push_back(entry->ifa_name);
        Adapter& adapter = it->second;
        adapter.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // AF_PACKET entries carry the link-layer address; only a six-byte address counts as a
        // hardware address.
        if (entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            if (link->sll_halen == 6) {
                memcpy(adapter.mac, link->sll_addr, 6);
                adapter.hasMac = true;
            }
        } else if (entry->ifa_addr->sa_family == AF_INET) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
            // Each IPv4 text is followed by a newline, so the match below can split the list at
            // newlines.
            adapter.addresses += std::string(text) + '\n';
        }
    }
    // Everything needed has been copied into byName, so the system's list is freed before the
    // choice.
    freeifaddrs(list);

    for (const std::string& name : order) {
        const Adapter& adapter = byName[name];
        // Loopback adapters and adapters without a six-byte address are never chosen.
        if (adapter.loopback || !adapter.hasMac) continue;
        if (ipv4) {
            bool holds = false;
            for (size_t start = 0, end; (end = adapter.addresses.find('\n', start)) != std::string::npos;
                 start = end + 1)
                holds |= strcasecmp(adapter.addresses.substr(start, end - start).c_str(), ipv4) == 0;
            if (!holds) continue;
        }
        // `mac` is written only here; a -1 result leaves it unchanged.
        memcpy(mac, adapter.mac, 6);
        return 0;
    }
    return -1;
}
