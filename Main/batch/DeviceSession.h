// A job's login to one device, logged out when it goes out of scope whichever way the job
// leaves the row, and the work buffers the jobs allocate.
#pragma once

#include "batch/FieldText.h"

#include <ostrynet.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>

class CDeviceSession {
public:
    CDeviceSession() = default;
    explicit CDeviceSession(uint32_t handle) : m_handle(handle) {}
    ~CDeviceSession() { Logout(); }
    CDeviceSession(CDeviceSession&& other) noexcept : m_handle(other.Release()) {}
    CDeviceSession& operator=(CDeviceSession&& other) noexcept {
        if (this != &other) {
            Logout();
            m_handle = other.Release();
        }
        return *this;
    }
    CDeviceSession(const CDeviceSession&) = delete;
    CDeviceSession& operator=(const CDeviceSession&) = delete;

    // Logs in; a failed login gives an empty session (the library's last error tells why).
    static CDeviceSession Login(const std::string& address, int32_t port, const std::string& user,
                                const std::string& password) {
        ONET_DEVICE_INFO info{};
        int32_t refusal = 0;
        return CDeviceSession(ONET_Login(address.c_str(), static_cast<uint16_t>(port & 0xFFFF), user.c_str(),
                                         password.c_str(), &info, &refusal));
    }

    // Logs in with a row's frame: address, port (its low 16 bits), user name and password,
    // each field read within its bounds, terminated or not. A failed login ends the row:
    // success 0 and the library's last error.
    template <class Record>
    static CDeviceSession OpenFor(Record& row) {
        CDeviceSession session =
            Login(FieldText(row.szDeviceIP), row.nPort, FieldText(row.szUserName), FieldText(row.szPassword));
        if (!session) {
            row.bSuccess = 0;
            row.dwErrorCode = ONET_GetLastError();
        }
        return session;
    }

    // The login handle, 0 when the login failed.
    uint32_t Handle() const { return m_handle; }
    explicit operator bool() const { return m_handle != 0; }

    // Hands the login over to whoever logs it out later; the session forgets it.
    uint32_t Release() { return std::exchange(m_handle, 0u); }

    // Logs out now (nothing for an empty session).
    void Logout() {
        if (m_handle != 0) ONET_Logout(Release());
    }

private:
    uint32_t m_handle = 0;
};

// A zeroed block of the size, or null when the memory cannot be had.
inline std::unique_ptr<char[]> AllocateZeroed(size_t size) { return std::unique_ptr<char[]>(new (std::nothrow) char[size]()); }

// The row code for a step that the configuration library failed (a text that does not parse,
// a record that does not pack) or for a device table without what the job needs: the network
// library's last error would tell of an earlier, unrelated failure.
constexpr uint32_t kErrConfigUnusable = ONET_ERROR_INVALID_ANSWER;
