// The decoder of "userAuth.getClassify" and its two name tables: every right a device may list
// (numbered 1 to 75) and the classification each right belongs to (1 to 15). A right that exists
// once per channel or device is listed as its base name, "_" and the index; the table holds it
// under the base name with the suffix "_x".
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "JsonRead.h"
#include "generic/GenericConverters.h"

namespace {

constexpr const char* kIndexSuffix = "_x";

constexpr const char* kRightNames[] = {
    "",              "Config",        "Network",      "Storage",       "Upgrade",      "Reboot",
    "Backup",        "Restore",       "Log",          "LogClear",      "User",         "Account",
    "SystemTime",    "Maintenance",   "Monitor",      "Monitor_x",     "Record",       "Replay",
    "Replay_x",      "Download",      "Alarm",        "AlarmIn_x",     "AlarmOut_x",   "EventConfirm",
    "PTZ",           "PTZ_x",         "Preset",       "Tour",          "Snapshot",     "RemoteDevice",
    "VideoInput",    "VideoOutput",   "Encode",       "Decode",        "Matrix",       "Split",
    "MonitorWall",   "Arming",        "Disarming",    "Bypass",        "Isolate",      "AlarmBell",
    "SilentAlarm",   "SubSystem",     "SubSystem_x",  "Talk",          "Broadcast",    "Speak",
    "Audio",         "Display",       "Peripheral",   "Keyboard",      "WirelessDevice", "Relay", "AccessControl",
    "Door_x",        "Card",          "Fingerprint",  "Face",          "Password",     "Holiday",
    "Announcement",  "VideoTalk",     "Contact",      "CallLog",       "Disk",         "FileManager",
    "Security",      "Certificate",   "Firewall",     "IPFilter",      "DefenceArea_x", "Defence",
    "Detector",      "Analyse",       "Capsule"};
static_assert(sizeof kRightNames / sizeof kRightNames[0] == 76);

constexpr const char* kClassifyWords[] = {"",            "System",        "Storage", "Network", "Video",
                                          "Record",      "Alarm",         "PTZ",     "User",    "Log",
                                          "Maintenance", "AccessControl", "Talk",    "Display", "Peripheral",
                                          "Security"};

// Built once, before any request can be made, and only read afterwards.
struct Tables {
    std::map<std::string, int32_t> rights;
    std::map<std::string, int32_t> classes;
    Tables() {
        for (int32_t i = 1; i < 76; ++i) rights.emplace(kRightNames[i], i);
        for (int32_t i = 1; i < 16; ++i) classes.emplace(kClassifyWords[i], i);
    }
};
const Tables kTables;

int32_t Lookup(const std::map<std::string, int32_t>& table, const std::string& key) {
    const auto it = table.find(key);
    return it == table.end() ? 0 : it->second;
}

void ClassifyRight(const std::string& name, QB_AuthClassifyEntry& entry) {
    entry.nIndex = -1;
    entry.nRightType = Lookup(kTables.rights, name);
    if (entry.nRightType != 0) return;
    const size_t underscore = name.rfind('_');
    if (underscore == std::string::npos) return;
    const std::string digits = name.substr(underscore + 1);
    if (digits.empty() || digits.size() > 9) return;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return;
    const int32_t right = Lookup(kTables.rights, name.substr(0, underscore) + kIndexSuffix);
    if (right == 0) return;
    entry.nRightType = right;
    entry.nIndex = std::stoi(digits);
}

}  // namespace

bool DecodeUserAuthGetClassifyResult(const Json::Value& result, QB_AuthClassifyList& output) {
    const Json::Value& list = JsonMember(result, "list");
    if (list.isNull()) return true;
    // The value keeps its members in ascending byte order of their names.
    const Json::Value::Members names = list.isObject() ? list.getMemberNames() : Json::Value::Members();
    const uint32_t n = names.size() < 256 ? static_cast<uint32_t>(names.size()) : 256;
    for (uint32_t i = 0; i < n; ++i) {
        QB_AuthClassifyEntry& entry = output.stuEntries[i];
        entry.nClassifyType = Lookup(kTables.classes, JsonReadString(JsonMember(list, names[i].c_str())));
        ClassifyRight(names[i], entry);
    }
    output.nCount = static_cast<int32_t>(n);
    return true;
}
