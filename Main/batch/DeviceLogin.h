// The login and log-out every vector job makes with a row's frame (address, port, user name,
// password), and the work buffers the jobs allocate.
#pragma once

#include <ostrynet.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

// The login handle, 0 on failure (the library's last error tells why).
template <class Record>
uint32_t LoginRow(const Record& record) {
    ONET_DEVICE_INFO info;
    std::memset(&info, 0, sizeof info);
    int32_t error = 0;
    // The fields are read within their bounds, terminated or not.
    const std::string address(record.szDeviceIP, strnlen(record.szDeviceIP, sizeof record.szDeviceIP));
    const std::string user(record.szUserName, strnlen(record.szUserName, sizeof record.szUserName));
    const std::string password(record.szPassword, strnlen(record.szPassword, sizeof record.szPassword));
    return ONET_Login(address.c_str(), static_cast<uint16_t>(record.nPort & 0xFFFF), user.c_str(), password.c_str(),
                      &info, &error);
}

// A zeroed block of the size, or null when the memory cannot be had.
inline std::unique_ptr<char[]> AllocateZeroed(size_t size) { return std::unique_ptr<char[]>(new (std::nothrow) char[size]()); }

// The row code for a step that the configuration library failed (a text that does not parse,
// a record that does not pack) or for a device table without what the job needs: the network
// library's last error would tell of an earlier, unrelated failure.
constexpr uint32_t kErrConfigUnusable = ONET_ERROR_INVALID_ANSWER;
