/*
 * Builds the live RTSP address of a device channel, and tells whether a URL's host part is exactly
 * a given host.
 */
#include "modules/realplay/LiveUrl.h"

#include <cstdio>
#include <cstring>

std::string LiveUrl(const std::string& address, int32_t channel, int32_t subtype) {
    char text[256];
    // The channel is zero-based here and one-based in the URL. snprintf truncates text longer than
    // 255 characters.
    std::snprintf(text, sizeof text, "rtsp://%s/cam/realmonitor?channel=%d&subtype=%d", address.c_str(), channel + 1,
                  subtype);
    return text;
}

bool UrlNamesHost(const char* url, const std::string& host) {
    if (url == nullptr || host.empty()) return false;
    const char* scheme = std::strstr(url, "://");
    if (scheme == nullptr) return false;
    std::string authority(scheme + 3, std::strcspn(scheme + 3, "/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string name;
    if (!authority.empty() && authority[0] == '[') {
        name = authority.substr(1, authority.find(']') - 1);
    } else {
        name = authority.substr(0, authority.find(':'));
    }
    return name == host;
}
