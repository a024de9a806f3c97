// One logged-in device: its connection, the session id the device gave, and the request ids.
// Calls are serialised: one request and its answer at a time.
#pragma once

#include "BlockingConnection.h"

#include <json/json.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ostrynet {

struct NetworkValues {
    int32_t waitMs = 5000;
    int32_t connectMs = 3000;
    int32_t connectTries = 1;
    int32_t loginWaitMs = 5000;
};

// Device error codes of the password change, as the device sends them.
constexpr uint32_t kDeviceOldPasswordWrong = 0x10040010;
constexpr uint32_t kDeviceReservedAccount = 0x10040011;
constexpr uint32_t kDeviceAccountInUse = 0x10040012;

class DeviceSession {
public:
    DeviceSession(std::string address, uint16_t port) : m_address(std::move(address)), m_port(port) {}

    // 0, or the last error code; refusal gets the device's login error number (see ONET_Login).
    uint32_t Login(const std::string& user, const std::string& password, const NetworkValues& values,
                   int32_t& refusal);
    // Sends "global.logout" without waiting long for the answer, then closes.
    void Logout();

    // One request: "method", "params" (when not null), "session", "id". 0 with the answer's
    // object (its "result" was true), or the last error code.
    uint32_t Call(const std::string& method, const Json::Value& params, int32_t waitMs, Json::Value& answer,
                  const std::vector<uint8_t>& binary = {});

    const std::string& Address() const { return m_address; }
    uint16_t Port() const { return m_port; }
    const std::string& User() const { return m_user; }

private:
    uint32_t Exchange(uint32_t requestId, const Json::Value& request, int32_t waitMs, Json::Value& answer,
                      const std::vector<uint8_t>& binary, uint32_t timeoutCode);

    std::mutex m_mutex;
    BlockingConnection m_connection;
    std::string m_address;
    uint16_t m_port;
    std::string m_user;
    uint32_t m_session = 0;
    uint32_t m_nextId = 3;  // 1 and 2 are the login's
};

// The JSON text the client sends: compact, one line.
std::string WriteJson(const Json::Value& value);
bool ReadJson(const std::string& text, Json::Value& value);
// Answers are read leniently: a member of something that is no object is null, and a value
// of another type reads as 0, false or an empty text.
const Json::Value& Member(const Json::Value& value, const char* key);
bool ReadBool(const Json::Value& value);
uint32_t ReadU32(const Json::Value& value);
std::string ReadText(const Json::Value& value);

}  // namespace ostrynet
