// The exported functions: argument checks, the handle look-up, one or a few requests, and the
// last error on failure.
#include "Library.h"
#include "UpgradeTransfer.h"
#include "ostrynet.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace ostrynet;

// Each assert pins a public structure's size or a field's offset, so a change to the layout in
// ostrynet.h stops the build instead of moving fields that callers fill or read at fixed byte
// positions.
static_assert(sizeof(ONET_NET_PARAM) == 48);
static_assert(sizeof(ONET_DEVICE_INFO) == 48);
static_assert(sizeof(ONET_USER_RIGHT) == 72);
static_assert(sizeof(ONET_USER_GROUP) == 4156);
static_assert(sizeof(ONET_USER_ENTRY) == 4436);
static_assert(offsetof(ONET_USER_ENTRY, szName) == 12);
static_assert(offsetof(ONET_USER_ENTRY, szPassword) == 140);
static_assert(sizeof(ONET_USER_GROUP_EX) == 4268);
static_assert(sizeof(ONET_USER_LIST) == 1129684);
static_assert(offsetof(ONET_USER_LIST, groups) == 73740);
static_assert(offsetof(ONET_USER_LIST, dwUserCount) == 156860);
static_assert(offsetof(ONET_USER_LIST, users) == 156864);
static_assert(offsetof(ONET_USER_LIST, groupsEx) == 1044324);
static_assert(sizeof(ONET_DEVICE_RECORD) == 212);
static_assert(offsetof(ONET_DEVICE_RECORD, byChanNum) == 181);
static_assert(sizeof(ONET_CAMERA_STATE_IN) == 4108);
static_assert(sizeof(ONET_CAMERA_STATE_INFO) == 1032);
// Holds a pointer: natural layout, its dwSize is sizeof.
static_assert(offsetof(ONET_CAMERA_STATE_OUT, pStates) + sizeof(void*) == sizeof(ONET_CAMERA_STATE_OUT));

namespace {

// Sets this thread's last error and returns 0, so an export can end with "return Fail(code)". The
// exports that return handles cast the result to uint32_t, which gives handle 0, and NextHandle
// never hands out 0.
int32_t Fail(uint32_t code) {
    SetLastError(code);
    return 0;
}

// The logged-in device of a handle, or null with the last error set.
std::shared_ptr<DeviceSession> Session(uint32_t handle) {
    // The initialised flag is checked first, so after ONET_Cleanup any handle reports not
    // initialised rather than invalid handle.
    if (!Library::Instance().Initialised()) {
        SetLastError(ONET_ERROR_NOT_INITIALISED);
        return nullptr;
    }
    // The shared_ptr copy keeps the session alive for the rest of the call even if another
    // thread's ONET_Logout takes it out of the map meanwhile.
    std::shared_ptr<DeviceSession> session = Library::Instance().FindSession(handle);
    if (!session) SetLastError(ONET_ERROR_INVALID_HANDLE);
    return session;
}

// Zero or a negative wait picks the library value, which is 5000 ms unless ONET_SetNetworkParam
// changed it. ONET_Reboot and the upgrade calls always pass 0.
int32_t WaitOf(int32_t waitMs) { return waitMs > 0 ? waitMs : Library::Instance().Values().waitMs; }

// Truncates to N-1 bytes and always writes the terminator, e.g. a 4-byte field given "abcdef"
// holds "abc".
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// One request; 1 with the answer, or 0 with the last error.
int32_t Request(DeviceSession& session, const char* method, const Json::Value& params, int32_t waitMs,
                Json::Value& answer) {
    // Turns the session's error code into the exports' 1/0 convention. The answer is filled in
    // either way, so callers can still read its error object.
    const uint32_t e = session.Call(method, params, WaitOf(waitMs), answer);
    return e ? Fail(e) : 1;
}

}  // namespace

extern "C" {

// May be called again, which replaces the callback and its user pointer. It always reports
// success.
ONET_API int32_t ONET_Init(ONET_DisconnectCallback callback, void* user) {
    Library::Instance().Init(callback, user);
    return 1;
}

ONET_API void ONET_Cleanup(void) { Library::Instance().Cleanup(); }

// A null pointer is ignored, and SetValues keeps the current value for every field that is zero or
// negative.
ONET_API void ONET_SetNetworkParam(const ONET_NET_PARAM* param) {
    if (param) Library::Instance().SetValues(*param);
}

// Returns a new handle, or 0 with the last error set. *error is cleared first and gets the
// device's refusal number only when Login fails.
ONET_API uint32_t ONET_Login(const char* address, uint16_t port, const char* user, const char* password,
                             ONET_DEVICE_INFO* info, int32_t* error) {
    if (error) *error = 0;
    if (!Library::Instance().Initialised()) return static_cast<uint32_t>(Fail(ONET_ERROR_NOT_INITIALISED));
    if (!address || !*address || !user || !password) return static_cast<uint32_t>(Fail(ONET_ERROR_INVALID_PARAM));
    // The session reaches the library map only after Login succeeds, so a failed login leaves no
    // handle behind.
    auto session = std::make_shared<DeviceSession>(address, port);
    int32_t refusal = 0;
    // The values are copied once, so the login and the serial query use the same wait even if
    // another thread changes them meanwhile.
    const NetworkValues values = Library::Instance().Values();
    if (const uint32_t e = session->Login(user, password, values, refusal)) {
        if (error) *error = refusal;
        return static_cast<uint32_t>(Fail(e));
    }
    // The serial number is best effort. If the query fails, the handle is still returned and
    // info's serial field is left as the caller gave it.
    if (info) {
        Json::Value answer;
        if (session->Call("magicBox.getSerialNo", Json::Value(), values.waitMs, answer) == 0)
            CopyText(info->szSerialNumber, ReadText(Member(Member(answer, "params"), "sn")));
    }
    return Library::Instance().AddSession(std::move(session));
}

// Handle 0 returns 0 without touching the last error. TakeSession removes the entry under the
// library lock, so a second logout of the same handle fails, and the network logout runs outside
// that lock.
ONET_API int32_t ONET_Logout(uint32_t loginHandle) {
    if (loginHandle == 0) return 0;
    std::shared_ptr<DeviceSession> session = Library::Instance().TakeSession(loginHandle);
    if (!session) return Fail(ONET_ERROR_INVALID_HANDLE);
    session->Logout();
    return 1;
}

ONET_API uint32_t ONET_GetLastError(void) { return LastError(); }

// The handle is checked before the arguments, so an unknown handle wins over a bad file. The whole
// file is read into memory, and Prepare runs with the default wait before any handle exists.
ONET_API uint32_t ONET_StartUpgrade(uint32_t loginHandle, int32_t type, const char* file,
                                    ONET_UpgradeCallback callback, void* user) {
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    if (!file || !*file || type < 0) return static_cast<uint32_t>(Fail(ONET_ERROR_INVALID_PARAM));
    std::ifstream in(file, std::ios::binary);
    if (!in) return static_cast<uint32_t>(Fail(ONET_ERROR_OPEN_FILE));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error or an empty file both count as a file that cannot be opened.
    if (in.bad() || bytes.empty()) return static_cast<uint32_t>(Fail(ONET_ERROR_OPEN_FILE));
    auto upgrade = std::make_shared<UpgradeTransfer>(session, loginHandle, std::move(bytes), callback, user);
    if (const uint32_t e = upgrade->Prepare(WaitOf(0))) return static_cast<uint32_t>(Fail(e));
    // The handle is only known once the upgrade is registered, so SetHandle must come after
    // AddUpgrade.
    const uint32_t handle = Library::Instance().AddUpgrade(upgrade);
    upgrade->SetHandle(handle);
    return handle;
}

// The upgrade stays registered whatever Start returns. Only ONET_StopUpgrade removes it.
ONET_API int32_t ONET_SendUpgrade(uint32_t upgradeHandle) {
    std::shared_ptr<UpgradeTransfer> upgrade = Library::Instance().FindUpgrade(upgradeHandle);
    if (!upgrade) return Fail(ONET_ERROR_INVALID_HANDLE);
    if (!upgrade->Start(WaitOf(0))) return Fail(ONET_ERROR_CREATE_FAILED);
    return 1;
}

// Same pattern as ONET_Logout: 0 returns 0 quietly, and the entry is removed before Stop runs.
ONET_API int32_t ONET_StopUpgrade(uint32_t upgradeHandle) {
    if (upgradeHandle == 0) return 0;
    std::shared_ptr<UpgradeTransfer> upgrade = Library::Instance().TakeUpgrade(upgradeHandle);
    if (!upgrade) return Fail(ONET_ERROR_INVALID_HANDLE);
    upgrade->Stop();
    return 1;
}

// Copies the answer's "table" as compact one-line JSON, with its terminator, into buffer. A
// 10-character text needs a bufferSize of at least 11.
ONET_API int32_t ONET_GetConfig(uint32_t loginHandle, const char* name, int32_t channel, char* buffer,
                                uint32_t bufferSize, int32_t* error, int32_t waitMs) {
    if (error) *error = 0;
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    if (!name || !*name || !buffer || bufferSize == 0) return Fail(ONET_ERROR_INVALID_PARAM);
    Json::Value params;
    params["name"] = name;
    params["channel"] = channel;
    Json::Value answer;
    if (!Request(*session, "configManager.getConfig", params, waitMs, answer)) {
        // Member and ReadU32 read leniently, so an answer without an error object leaves *error at
        // 0.
        if (error) *error = static_cast<int32_t>(ReadU32(Member(Member(answer, "error"), "code")));
        return 0;
    }
    const Json::Value& table = Member(Member(answer, "params"), "table");
    if (table.isNull()) return Fail(ONET_ERROR_INVALID_ANSWER);
    const std::string text = WriteJson(table);
    // On a too-small buffer nothing is copied, and the buffer keeps its old contents.
    if (text.size() >= bufferSize) return Fail(ONET_ERROR_BUFFER_TOO_SMALL);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

// The text is parsed before any request, so malformed JSON is rejected without contacting the
// device.
ONET_API int32_t ONET_SetConfig(uint32_t loginHandle, const char* name, int32_t channel, const char* text,
                                uint32_t textSize, int32_t* error, int32_t* restart, int32_t waitMs) {
    if (error) *error = 0;
    if (restart) *restart = 0;
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    if (!name || !*name || !text || textSize == 0) return Fail(ONET_ERROR_INVALID_PARAM);
    Json::Value table;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Parsing stops at the first NUL or after textSize bytes, whichever comes first, so an
    // unterminated buffer is never read past textSize.
    const size_t length = strnlen(text, textSize);
    std::string errors;
    if (!reader->parse(text, text + length, &table, &errors)) return Fail(ONET_ERROR_INVALID_PARAM);
    Json::Value params;
    params["name"] = name;
    params["channel"] = channel;
    params["table"] = table;
    Json::Value answer;
    if (!Request(*session, "configManager.setConfig", params, waitMs, answer)) {
        if (error) *error = static_cast<int32_t>(ReadU32(Member(Member(answer, "error"), "code")));
        return 0;
    }
    const Json::Value& options = Member(Member(answer, "params"), "options");
    // The restart flag is set when any entry of the answer's "options" array is the text
    // "NeedReboot". Without options it stays 0.
    if (restart && options.isArray()) {
        for (const Json::Value& option : options)
            if (ReadText(option) == "NeedReboot") *restart = 1;
    }
    return 1;
}

ONET_API int32_t ONET_QueryNetInterfaces(uint32_t loginHandle, ONET_NET_INTERFACES* out, int32_t waitMs) {
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    // Only a minimum dwSize is required here, unlike the exact size ONET_QueryUserList demands.
    if (!out || out->dwSize < sizeof(ONET_NET_INTERFACES)) return Fail(ONET_ERROR_INVALID_PARAM);
    Json::Value params;
    params["name"] = "Network";
    params["channel"] = -1;
    Json::Value answer;
    if (!Request(*session, "configManager.getConfig", params, waitMs, answer)) return 0;
    const Json::Value& table = Member(Member(answer, "params"), "table");
    if (!table.isObject()) return Fail(ONET_ERROR_INVALID_ANSWER);
    // Clears everything after dwSize, so the caller's size stays and nCount starts at 0.
    std::memset(reinterpret_cast<char*>(out) + sizeof out->dwSize, 0, sizeof *out - sizeof out->dwSize);
    CopyText(out->szDefault, ReadText(Member(table, "DefaultInterface")));
    // Only object members of the table count as interfaces. The first 16 names are copied, but
    // nCount keeps counting, e.g. 18 interfaces give nCount 18 and 16 names.
    for (const std::string& key : table.getMemberNames()) {
        if (!table[key].isObject()) continue;
        if (out->nCount < 16) CopyText(out->szNames[out->nCount], key);
        ++out->nCount;
    }
    return 1;
}

ONET_API int32_t ONET_QueryUserList(uint32_t loginHandle, ONET_USER_LIST* list, void*, int32_t waitMs) {
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    // dwSize must match exactly. Only the user entries and dwUserCount are written; the group
    // arrays are left as given.
    if (!list || list->dwSize != sizeof(ONET_USER_LIST)) return Fail(ONET_ERROR_INVALID_PARAM);
    Json::Value answer;
    if (!Request(*session, "userManager.getUserInfoAll", Json::Value(), waitMs, answer)) return 0;
    const Json::Value& users = Member(Member(answer, "params"), "users");
    if (!users.isArray()) return Fail(ONET_ERROR_INVALID_ANSWER);
    // Too many users is checked before anything is written, which also keeps the indexing below
    // ONET_MAX_USERS.
    if (users.size() > ONET_MAX_USERS) return Fail(ONET_ERROR_BUFFER_TOO_SMALL);
    list->dwUserCount = 0;
    for (const Json::Value& user : users) {
        ONET_USER_ENTRY& entry = list->users[list->dwUserCount++];
        // Each entry is cleared after its dwSize, and then dwSize is set to the entry size.
        std::memset(reinterpret_cast<char*>(&entry) + sizeof entry.dwSize, 0, sizeof entry - sizeof entry.dwSize);
        entry.dwSize = sizeof entry;
        entry.dwID = ReadU32(Member(user, "Id"));
        CopyText(entry.szName, ReadText(Member(user, "Name")));
        CopyText(entry.szMemo, ReadText(Member(user, "Memo")));
        entry.dwFlags = ReadBool(Member(user, "Reserved")) ? 1 : 0;
    }
    return 1;
}

ONET_API int32_t ONET_OperateUser(uint32_t loginHandle, int32_t operation, const ONET_USER_ENTRY* newEntry,
                                  const ONET_USER_ENTRY* oldEntry, void*, int32_t waitMs) {
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    // Only the password change is supported. Both entries must name the same non-empty user, and
    // strnlen bounds each read to its field even without a terminator.
    if (operation != ONET_USER_OP_MODIFY_PASSWORD || !newEntry || !oldEntry) return Fail(ONET_ERROR_INVALID_PARAM);
    const std::string name(newEntry->szName, strnlen(newEntry->szName, sizeof newEntry->szName));
    if (name.empty() || name != std::string(oldEntry->szName, strnlen(oldEntry->szName, sizeof oldEntry->szName)))
        return Fail(ONET_ERROR_INVALID_PARAM);
    Json::Value params;
    params["name"] = name;
    params["pwd"] = std::string(newEntry->szPassword, strnlen(newEntry->szPassword, sizeof newEntry->szPassword));
    params["pwdOld"] = std::string(oldEntry->szPassword, strnlen(oldEntry->szPassword, sizeof oldEntry->szPassword));
    Json::Value answer;
    return Request(*session, "userManager.modifyPassword", params, waitMs, answer);
}

// Only type 1 is accepted. The serial number and channel count are required, and either failing
// fails the whole call.
ONET_API int32_t ONET_QueryDeviceRecord(uint32_t loginHandle, int32_t type, int32_t, char* buffer,
                                        int32_t bufferSize, int32_t* returned, int32_t waitMs) {
    if (returned) *returned = 0;
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    if (type != 1 || !buffer || bufferSize < static_cast<int32_t>(sizeof(ONET_DEVICE_RECORD)))
        return Fail(ONET_ERROR_INVALID_PARAM);
    ONET_DEVICE_RECORD record{};
    Json::Value answer;
    if (!Request(*session, "magicBox.getSerialNo", Json::Value(), waitMs, answer)) return 0;
    CopyText(record.szSerialNumber, ReadText(Member(Member(answer, "params"), "sn")));
    if (!Request(*session, "devVideoInput.factory.getCollect", Json::Value(), waitMs, answer)) return 0;
    // Counts are clamped to fit a byte, e.g. 300 channels are stored as 255.
    record.byChanNum = static_cast<uint8_t>(std::min<uint32_t>(ReadU32(Member(Member(answer, "params"), "channels")), 255));
    // The rest is descriptive: a device that does not say leaves it empty.
    if (session->Call("magicBox.getDeviceType", Json::Value(), WaitOf(waitMs), answer) == 0)
        CopyText(record.szDeviceType, ReadText(Member(Member(answer, "params"), "type")));
    // The alarm port counts are optional and stay 0 when the device does not answer, with the same
    // 255 clamp.
    if (session->Call("alarm.getInSlots", Json::Value(), WaitOf(waitMs), answer) == 0)
        record.byAlarmInPortNum = static_cast<uint8_t>(std::min<uint32_t>(ReadU32(Member(Member(answer, "params"), "inputs")), 255));
    if (session->Call("alarm.getOutSlots", Json::Value(), WaitOf(waitMs), answer) == 0)
        record.byAlarmOutPortNum = static_cast<uint8_t>(std::min<uint32_t>(ReadU32(Member(Member(answer, "params"), "outputs")), 255));
    // The caller's buffer is written only after every required request has succeeded, so a failure
    // leaves it unchanged.
    std::memcpy(buffer, &record, sizeof record);
    if (returned) *returned = sizeof record;
    return 1;
}

ONET_API int32_t ONET_QueryCameraState(uint32_t loginHandle, int32_t type, const ONET_CAMERA_STATE_IN* in,
                                       ONET_CAMERA_STATE_OUT* out, void*, int32_t waitMs) {
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    // pStates may be null only when nMaxNum is 0; in that case no state is stored, yet the request
    // is still sent.
    if (type != ONET_CAMERA_STATE_QUERY || !in || in->dwSize != sizeof *in || !out || out->dwSize < sizeof *out ||
        out->nMaxNum < 0 || (out->nMaxNum > 0 && !out->pStates))
        return Fail(ONET_ERROR_INVALID_PARAM);
    Json::Value params;
    Json::Value& channels = params["uniqueChannels"];
    channels = Json::Value(Json::arrayValue);
    // A negative count becomes 0 and the count is capped at 1025, so at most that many entries of
    // nChannels are read.
    const int32_t count = std::clamp(in->nChannelCount, 0, 1025);
    for (int32_t i = 0; i < count; ++i) channels.append(in->nChannels[i]);
    Json::Value answer;
    if (!Request(*session, "LogicDeviceManager.getCameraState", params, waitMs, answer)) return 0;
    const Json::Value& states = Member(Member(answer, "params"), "states");
    if (!states.isArray()) return Fail(ONET_ERROR_INVALID_ANSWER);
    // The position of a name in this table is the value stored in emConnectionState.
    static const char* const kStates[] = {"Unknown", "Connecting", "Connected", "Unconnected", "Empty"};
    out->nValidNum = 0;
    for (const Json::Value& state : states) {
        // States beyond nMaxNum are dropped without an error, and nValidNum reports how many were
        // stored.
        if (out->nValidNum >= out->nMaxNum) break;
        ONET_CAMERA_STATE_INFO& info = out->pStates[out->nValidNum++];
        // Because of this memset, a state text that matches no name keeps 0, the slot of
        // "Unknown".
        std::memset(&info, 0, sizeof info);
        info.nChannel = static_cast<int32_t>(ReadU32(Member(state, "channel")));
        const std::string text = ReadText(Member(state, "connectionState"));
        for (int32_t k = 0; k < 5; ++k)
            if (text == kStates[k]) info.emConnectionState = k;
    }
    return 1;
}

ONET_API int32_t ONET_Reboot(uint32_t loginHandle) {
    std::shared_ptr<DeviceSession> session = Session(loginHandle);
    if (!session) return 0;
    Json::Value answer;
    // Passes 0, so the reboot request uses the library's default wait.
    return Request(*session, "magicBox.reboot", Json::Value(), 0, answer);
}

}  // extern "C"
