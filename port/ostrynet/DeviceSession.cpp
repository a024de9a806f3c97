/*
 * Runs the JSON-RPC exchange with one device over its BlockingConnection. Exchange packs a request
 * with the session id, sends it, waits for the answer with the same id and requires a JSON object
 * back. Login connects and performs a one- or two-stage global.login, storing the session id that
 * Call and Logout then send. Each of these three methods holds m_mutex for its whole exchange, so
 * requests on the one connection never overlap. The readers give 0, false or empty text for
 * missing or mistyped members.
 */
#include "DeviceSession.h"

#include "LoginDigest.h"
#include "ostrynet.h"

#include <cstring>
#include <ctime>
#include <memory>

namespace ostrynet {

namespace {

constexpr uint32_t kLoginChallenge = 0x1003000F;

// The device's refusal of a login: the number handed to the caller and the last error.
struct Refusal {
    uint32_t deviceCode;
    int32_t number;
    uint32_t error;
};
// Example: a device code of 0x10030006 hands the caller refusal 2 and ONET_ERROR_LOGIN_USER.
constexpr Refusal kRefusals[] = {
    {0x10030007, 1, ONET_ERROR_LOGIN_PASSWORD}, {0x10030006, 2, ONET_ERROR_LOGIN_USER},
    {0x1003000A, 4, ONET_ERROR_LOGIN_IN_USE},   {0x10030008, 5, ONET_ERROR_LOGIN_LOCKED},
    {0x10030009, 6, ONET_ERROR_LOGIN_BLACKLIST},
};

// A missing error object or code reads as 0.
uint32_t ErrorCodeOf(const Json::Value& answer) { return ReadU32(Member(Member(answer, "error"), "code")); }

}  // namespace

const Json::Value& Member(const Json::Value& value, const char* key) {
    static const Json::Value kNull;
    if (!value.isObject()) return kNull;
    const Json::Value* found = value.find(key, key + std::strlen(key));
    return found ? *found : kNull;
}

bool ReadBool(const Json::Value& value) {
    if (value.isBool()) return value.asBool();
    if (value.isNumeric()) return value.asDouble() != 0.0;
    if (value.isString()) return !value.asString().empty();
    // Strings, objects and arrays count as true when non-empty; null reads as false.
    return value.isObject() || value.isArray() ? value.size() > 0 : false;
}

uint32_t ReadU32(const Json::Value& value) {
    if (value.isUInt()) return value.asUInt();
    // Negative integers wrap, so -1 becomes 4294967295.
    if (value.isInt()) return static_cast<uint32_t>(value.asInt());
    return 0;
}

std::string ReadText(const Json::Value& value) {
    if (value.isString()) return value.asString();
    // Numbers read as empty text.
    if (value.isBool()) return value.asBool() ? "true" : "false";
    return {};
}

std::string WriteJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool ReadJson(const std::string& text, Json::Value& value) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Valid JSON that is not an object is rejected too.
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors) && value.isObject();
}

uint32_t DeviceSession::Exchange(uint32_t requestId, const Json::Value& request, int32_t waitMs, Json::Value& answer,
                                 const std::vector<uint8_t>& binary, uint32_t timeoutCode) {
    if (!m_connection.IsOpen()) return ONET_ERROR_CONNECTION_LOST;
    if (const uint32_t e = m_connection.Send(BuildMessage(m_session, requestId, WriteJson(request), binary))) return e;
    Answer raw;
    const uint32_t e = m_connection.Receive(requestId, waitMs, raw);
    // A timeout becomes the caller's code, so Login can report ONET_ERROR_LOGIN_TIMEOUT while Call
    // keeps ONET_ERROR_TIMEOUT.
    if (e == ONET_ERROR_TIMEOUT) return timeoutCode;
    if (e) return e;
    if (!ReadJson(raw.json, answer)) return ONET_ERROR_INVALID_ANSWER;
    return 0;
}

uint32_t DeviceSession::Login(const std::string& user, const std::string& password, const NetworkValues& values,
                              int32_t& refusal) {
    std::lock_guard<std::mutex> lock(m_mutex);
    refusal = 0;
    uint32_t e = ONET_ERROR_CONNECT_FAILED;
    // At least one attempt is made even when connectTries is below 1, and the loop stops at the
    // first success.
    for (int32_t attempt = 0; attempt < std::max(1, values.connectTries) && e; ++attempt)
        e = m_connection.Connect(m_address, m_port, values.connectMs);
    if (e) {
        refusal = 11;
        return e;
    }
    m_user = user;

    Json::Value first;
    first["method"] = "global.login";
    first["id"] = 1;
    Json::Value& p1 = first["params"];
    p1["userName"] = user;
    // The first stage carries an empty password. The device answers with a session id and either a
    // result of true or the challenge code.
    p1["password"] = "";
    p1["clientType"] = "Ostrynet-RPC";
    p1["ipAddr"] = m_connection.LocalAddress();
    p1["stochasticId"] = static_cast<Json::UInt>(std::time(nullptr));
    Json::Value answer;
    e = Exchange(1, first, values.loginWaitMs, answer, {}, ONET_ERROR_LOGIN_TIMEOUT);
    if (e) {
        if (e == ONET_ERROR_LOGIN_TIMEOUT) refusal = 3;
        m_connection.Close();
        return e;
    }
    // The session id is taken before the result is checked, and the second stage sends it back.
    m_session = ReadU32(Member(answer, "session"));
    if (ReadBool(Member(answer, "result"))) return 0;  // a device that needs no second stage

    const uint32_t code = ErrorCodeOf(answer);
    if (code == kLoginChallenge) {
        const Json::Value& challenge = Member(answer, "params");
        const std::string authority = ReadText(Member(challenge, "encryption"));
        const std::optional<std::string> form =
            LoginPasswordForm(authority, user, password, ReadText(Member(challenge, "realm")), ReadText(Member(challenge, "random")));
        // When LoginPasswordForm gives no form for the challenge, the login is refused with
        // refusal -1.
        if (!form) {
            m_connection.Close();
            refusal = -1;
            return ONET_ERROR_LOGIN_REFUSED;
        }
        Json::Value second;
        second["method"] = "global.login";
        second["id"] = 2;
        second["session"] = m_session;
        Json::Value& p2 = second["params"];
        p2["userName"] = user;
        p2["password"] = *form;
        p2["clientType"] = "Ostrynet-RPC";
        p2["ipAddr"] = m_connection.LocalAddress();
        p2["authorityType"] = authority;
        answer = Json::Value();
        e = Exchange(2, second, values.loginWaitMs, answer, {}, ONET_ERROR_LOGIN_TIMEOUT);
        if (e) {
            if (e == ONET_ERROR_LOGIN_TIMEOUT) refusal = 3;
            m_connection.Close();
            return e;
        }
        if (ReadBool(Member(answer, "result"))) {
            // The second answer replaces the session id only when it carries an integer one;
            // otherwise the first stage's id is kept.
            if (Member(answer, "session").isIntegral()) m_session = ReadU32(Member(answer, "session"));
            return 0;
        }
    }
    // This point is reached when the first answer neither succeeded nor challenged, or when the
    // second stage was refused; that answer's code is mapped through kRefusals.
    const uint32_t refusedWith = ErrorCodeOf(answer);
    m_connection.Close();
    for (const Refusal& r : kRefusals) {
        if (r.deviceCode == refusedWith) {
            refusal = r.number;
            return r.error;
        }
    }
    refusal = -1;
    return ONET_ERROR_LOGIN_REFUSED;
}

void DeviceSession::Logout() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_connection.IsOpen()) return;
    Json::Value request;
    request["method"] = "global.logout";
    request["id"] = m_nextId++;
    request["session"] = m_session;
    Json::Value answer;
    // The device closes the connection after its answer; a short wait is enough to be polite.
    Exchange(request["id"].asUInt(), request, 1000, answer, {}, ONET_ERROR_TIMEOUT);
    m_connection.Close();
}

uint32_t DeviceSession::Call(const std::string& method, const Json::Value& params, int32_t waitMs,
                             Json::Value& answer, const std::vector<uint8_t>& binary) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t id = m_nextId++;
    // After the counter wraps to 0, it restarts at 3, past ids 1 and 2, which Login sends.
    if (m_nextId == 0) m_nextId = 3;
    Json::Value request;
    request["method"] = method;
    request["id"] = id;
    request["session"] = m_session;
    // Null params are left out of the request.
    if (!params.isNull()) request["params"] = params;
    answer = Json::Value();
    if (const uint32_t e = Exchange(id, request, waitMs, answer, binary, ONET_ERROR_TIMEOUT)) return e;
    if (ReadBool(Member(answer, "result"))) return 0;
    // A false result maps three device codes to their own errors; any other code gives
    // ONET_ERROR_INVALID_ANSWER.
    switch (ErrorCodeOf(answer)) {
    case kDeviceOldPasswordWrong: return ONET_ERROR_OLD_PASSWORD;
    case kDeviceReservedAccount: return ONET_ERROR_RESERVED_ACCOUNT;
    case kDeviceAccountInUse: return ONET_ERROR_ACCOUNT_IN_USE;
    default: return ONET_ERROR_INVALID_ANSWER;
    }
}

}  // namespace ostrynet
