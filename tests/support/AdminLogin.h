// Logging in to an emulated device as its administrator, as most SDK tests do first.
#pragma once

#include <cstdint>

#include "quenbry/quenbry.h"

namespace testsupport {

// The login handle, or null with the login's error number in *error when asked for. Without
// the legacy probe the login goes straight to `port`.
inline QB_HANDLE LoginAsAdmin(uint16_t port, bool noProbe, const char* host = "127.0.0.1", int32_t* error = nullptr) {
    QB_DeviceLoginParam param{};
    param.dwSize = sizeof param;
    param.szAddress = host;
    param.nPort = port;
    param.szUserName = "admin";
    param.szPassword = "admin123";
    param.bNoProbe = noProbe ? 1 : 0;
    QB_DeviceLoginResult result{};
    result.dwSize = sizeof result;
    const QB_HANDLE handle = QB_Login(&param, &result);
    if (error) *error = result.nError;
    return handle;
}

}  // namespace testsupport
