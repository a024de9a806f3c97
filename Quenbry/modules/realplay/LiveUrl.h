// The live RTSP URL of a device channel, and whether a URL names a given host.
#pragma once

#include <cstdint>
#include <string>

// "rtsp://<address>/cam/realmonitor?channel=<channel + 1>&subtype=<subtype>", at most 255 characters.
std::string LiveUrl(const std::string& address, int32_t channel, int32_t subtype);
// True when the URL's host (without user information and port) is exactly that host.
bool UrlNamesHost(const char* url, const std::string& host);
