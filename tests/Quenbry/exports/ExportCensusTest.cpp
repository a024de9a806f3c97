// The census of the exported interface: every QB_* function the public headers declare has a
// case here that reaches its module's own code against the emulator (a device that lists the
// method the function asks for, and the method seen on the wire where the function sends one),
// or it answers as its fixed answer says, or it is named in the pending list. A function that
// answers "not supported" to a device that offers what it asks fails the census.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AccessRecords.h"
#include "Quenbry/modules/config/StateFixture.h"
#include "Quenbry/modules/matrix/MatrixRecords.h"
#include "quenbry/quenbry.h"

namespace {

// Exports whose module is still being built elsewhere: they answer as the module frame does
// until it lands, and each leaves this list with its module.
const std::set<std::string> kPending = {};

// The exports the public headers declare.
std::set<std::string> DeclaredExports() {
    // Reads every file in the QB_PUBLIC_HEADERS folder and takes, for each "QB_API " marker, the
    // identifier right before the next '('. For example, in "QB_API QB_BOOL QB_Login(" the scan
    // steps back from '(' over letters, digits and underscores to "QB_Login". The set merges a
    // name declared in more than one header.
    std::set<std::string> names;
    // "QB_API <type> QB_Name(": the last word before the parenthesis.
    for (const auto& entry : std::filesystem::directory_iterator(QB_PUBLIC_HEADERS)) {
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The next search starts one past the current marker, so the same marker is never found
        // twice.
        for (size_t at = text.find("QB_API "); at != std::string::npos; at = text.find("QB_API ", at + 1)) {
            const size_t open = text.find('(', at);
            // With no '(' after a marker, the rest of this file holds no declaration, and the scan
            // of it ends.
            if (open == std::string::npos) break;
            size_t begin = open;
            // The walk back never passes the marker. A space before '(' gives an empty name, which
            // fails the prefix test below and is dropped.
            while (begin > at && (std::isalnum(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '_'))
                --begin;
            const std::string name = text.substr(begin, open - begin);
            // rfind with position 0 is a prefix test: only names that begin with "QB_" count.
            if (name.rfind("QB_", 0) == 0) names.insert(name);
        }
    }
    return names;
}

// A zeroed buffer whose first word is the record's dwSize.
struct Record {
    // The vector zero-fills at least 64 KiB, or size bytes if that is larger, and the first four
    // bytes take size in native byte order. For example, Record(4) is 65536 zero bytes whose first
    // word is 4, and Record(65536) has a dwSize of 65536.
    explicit Record(uint32_t size, size_t capacity = 65536) : bytes(std::max<size_t>(size, capacity)) {
        std::memcpy(bytes.data(), &size, sizeof size);
    }
    void* get() { return bytes.data(); }
    std::vector<uint8_t> bytes;
};

// A time in the given year, with the remaining fields 1, 1 and zeros after the first field's 32.
QB_SdkTime Time(int year) { return QB_SdkTime{32, year, 1, 1, 0, 0, 0, 0}; }

// Carries the login handle into a case, which may change it (the logout case clears it). The test
// copies it back afterwards.
struct Census {
    QB_HANDLE login;
    // The export's error: 0 when it succeeded, else the thread's last error.
    static int32_t Bool(QB_BOOL ok) { return ok ? 0 : QB_GetLastError(); }
    static int32_t Handle(QB_HANDLE handle) { return handle ? 0 : QB_GetLastError(); }
};

// profile names the emulator device to log in to. extraMethods are added to that device's method
// list and answered with an empty object. method is the request that must show up in the
// emulator's record, or nullptr when no request is checked.
struct DeviceCase {
    const char* function;
    const char* profile;
    std::vector<std::string> extraMethods;  // listed by the device for this case, answered as set
    const char* method;                     // the request that must reach the device
    std::function<int32_t(Census&)> run;
};

const std::vector<DeviceCase>& DeviceCases() {
    // Built once, on first use. Both the parameterised test and the coverage test read this list,
    // and each function name must be unique here, because it becomes the test's name.
    static const std::vector<DeviceCase> cases = {
        {"QB_QueryRealPlayURL", "ipcamera.json", {}, nullptr,
         [](Census& c) {
             QB_RealPlayUrlParam param{sizeof param, 0, 0, 0};
             QB_PlayUrlRecord url{sizeof url, {}};
             const int32_t error = Census::Bool(QB_QueryRealPlayURL(c.login, &param, &url));
             EXPECT_EQ(std::strncmp(url.szUrl, "rtsp://", 7), 0) << url.szUrl;
             return error;
         }},
        {"QB_FindRecord", "recorder.json", {}, "mediaFileFind.findFile",
         [](Census& c) {
             // The search spans 2000 to 2030, and the case expects exactly two files back from a
             // two-slot page.
             QB_RecordFindParam param{sizeof param, 0, Time(2000), Time(2030), QB_RECORD_EVENT_ALL};
             QB_HANDLE find = QB_FindRecord(c.login, &param);
             const int32_t error = Census::Handle(find);
             QB_RecordFileInfo files[2] = {};
             for (auto& f : files) f.dwSize = sizeof f;
             EXPECT_EQ(QB_FindNextRecord(find, 2, files), 2);
             // The close answers 0 on success, while several other exports answer 1; each case
             // pins the value its export gives.
             EXPECT_EQ(QB_CloseFindRecord(find), 0);
             return error;
         }},
        {"QB_QueryPlayBackURL", "recorder.json", {}, nullptr,
         [](Census& c) {
             QB_RecordFileInfo file{};
             file.dwSize = sizeof file;
             std::strcpy(file.stuFileName.szName, "/mnt/dvr/0/a.tnv");
             file.stuStartTime = Time(2024);
             file.stuEndTime = Time(2024);
             QB_PlayBackUrlQuery query{sizeof query, &file};
             QB_PlayUrlRecord url{sizeof url, {}};
             const int32_t error = Census::Bool(QB_QueryPlayBackURL(c.login, &query, &url));
             EXPECT_EQ(std::strncmp(url.szUrl, "rtsp://", 7), 0) << url.szUrl;
             return error;
         }},
        {"QB_DownloadRecordByTime", "recorder.json", {}, "mediaFileFind.findFile",
         [](Census& c) {
             const std::string path = std::filesystem::temp_directory_path() / "census-by-time.tnv";
             QB_DownloadByTimeParam param{sizeof param, 0, QB_RECORD_EVENT_ALL, Time(1990), Time(1991),
                                          path.c_str(), nullptr, nullptr};
             // No recording in that span: the module searched and says so.
             QB_HANDLE download = QB_DownloadRecordByTime(c.login, &param, nullptr);
             // The last error is read only when no handle came back, and then no other export has
             // run since the download call.
             if (download) QB_StopDowndloadRecord(download);
             std::filesystem::remove(path);
             return Census::Handle(download);
         }},
        {"QB_QueryLog", "recorder.json", {}, "log.startFind",
         [](Census& c) {
             QB_LogQueryParam param{};
             param.dwSize = sizeof param;
             param.stuStartTime = Time(2000);
             param.stuEndTime = Time(2030);
             std::strcpy(param.szTypes, "All");
             QB_HANDLE query = QB_QueryLog(c.login, &param, nullptr, 0);
             const int32_t error = Census::Handle(query);
             // The count starts at -1, so a count that the call never wrote fails the EXPECT_GE
             // that follows.
             QB_LogCount count{sizeof count, -1};
             EXPECT_EQ(QB_QueryLogCount(query, nullptr, &count, 0), 1);
             EXPECT_GE(count.nCount, 0);
             QB_LogItem items[2] = {};
             for (auto& item : items) item.dwSize = sizeof item;
             QB_LogPageRequest page{sizeof page, 2};
             // The result has room for exactly the two items the page asks for.
             QB_LogQueryResult result{sizeof result, 2, items, 0};
             EXPECT_EQ(QB_GetNextLog(query, &page, &result, 0), 1);
             EXPECT_EQ(QB_StopQueryLog(query), 1);
             return error;
         }},
        {"QB_StartPTZ", "ipcamera.json", {}, "ptz.factory.instance",
         [](Census& c) {
             QB_HANDLE ptz = QB_StartPTZ(c.login, 0);
             const int32_t error = Census::Handle(ptz);
             QB_PtzEmptyParam empty{sizeof empty};
             // The stop command carries an empty parameter record whose only field is its size.
             QB_PTZControlParam control{sizeof control, QB_PTZ_STOP_MOVE, &empty, 0};
             EXPECT_EQ(QB_ControlPTZ(ptz, &control), 1);
             EXPECT_EQ(QB_StopPTZ(ptz), 0);
             return error;
         }},
        {"QB_Subscribe", "ipcamera.json", {}, "eventManager.attach",
         [](Census& c) {
             QB_SubscribeParam param{};
             param.dwSize = sizeof param;
             param.codeList.dwSize = sizeof param.codeList;
             std::strcpy(param.codeList.szCodes, "AlarmLocal");
             QB_HANDLE subscription = QB_Subscribe(c.login, &param, nullptr, 0);
             const int32_t error = Census::Handle(subscription);
             EXPECT_EQ(QB_StopSubscribe(subscription), 1);
             return error;
         }},
        {"QB_GetEventLog", "alarmhost.json", {}, "LogFunc.getEventLog",
         [](Census& c) {
             QB_EventLogQuery query{sizeof query, 7};
             std::vector<uint8_t> entry(8192);
             QB_EventLogOutput output{sizeof output, 0, entry.data(), static_cast<int32_t>(entry.size()), 0};
             return Census::Bool(QB_GetEventLog(c.login, &query, &output, 0));
         }},
        {"QB_TriggerAutoInspection", "alarmhost.json", {}, "RPCTest.autoInspection",
         [](Census& c) {
             // Records holding nothing but a dwSize of 4, inside zeroed 64 KiB buffers.
             Record in(4), out(4);
             return Census::Bool(QB_TriggerAutoInspection(c.login, in.get(), out.get(), 0));
         }},
        {"QB_MTX_QueryBaseInfo", "decoder.json", {}, "matrix.getCards",
         [](Census& c) {
             auto info = SizedMatrixBaseInfo();
             QB_MatrixBaseInfoQuery query{sizeof query};
             return Census::Bool(QB_MTX_QueryBaseInfo(c.login, &query, info.get()));
         }},
        {"QB_MTX_QueryStatusInfo", "decoder.json", {}, "magicBox.getMemoryInfo",
         [](Census& c) {
             Record out(65536);
             // The export's outcome is ignored and 0 is returned, so only the request check for
             // magicBox.getMemoryInfo judges this case.
             QB_MTX_QueryStatusInfo(c.login, 0, out.get());
             return 0;
         }},
        {"QB_MTX_GetCardCount", "decoder.json", {}, "matrix.getCards",
         [](Census& c) {
             int32_t cards = 0;
             const int32_t error = Census::Bool(QB_MTX_GetCardCount(c.login, &cards));
             // The decoder profile must report two cards.
             EXPECT_EQ(cards, 2);
             return error;
         }},
        {"QB_MTX_QueryCardInfo", "decoder.json", {}, "matrix.getCardInfo",
         [](Census& c) {
             QB_MatrixCardQuery query{sizeof query, 0};
             Record out(sizeof(QB_MatrixCardInfo));
             return Census::Bool(QB_MTX_QueryCardInfo(c.login, &query, out.get()));
         }},
        {"QB_MTX_GetRemoteChannel", "decoder.json", {}, nullptr,
         [](Census& c) {
             // With no method to check, the only demand on these matrix set/get cases is that
             // zeroed records of dwSize 65536 do not draw QB_ERROR_NOT_SUPPORTED.
             Record in(65536), out(65536);
             return QB_MTX_GetRemoteChannel(c.login, in.get(), out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_SetRemoteChannel", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536);
             return QB_MTX_SetRemoteChannel(c.login, in.get(), nullptr) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_GetSplitSource", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return QB_MTX_GetSplitSource(c.login, in.get(), out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_SetSplitSource", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536);
             return QB_MTX_SetSplitSource(c.login, in.get(), nullptr) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_GetSplitMode", "decoder.json", {}, "split.getMode",
         [](Census& c) {
             QB_SplitModeQuery query{sizeof query, 64};
             QB_SplitModeInfo mode{sizeof mode, 0, 0};
             return Census::Bool(QB_MTX_GetSplitMode(c.login, &query, &mode));
         }},
        {"QB_MTX_SetSplitMode", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return QB_MTX_SetSplitMode(c.login, in.get(), out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_GetMonitorWall", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return QB_MTX_GetMonitorWall(c.login, in.get(), out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_SetMonitorWall", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return QB_MTX_SetMonitorWall(c.login, in.get(), out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_GetSpliceScreen", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return QB_MTX_GetSpliceScreen(c.login, in.get(), out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_SetSpliceScreen", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return QB_MTX_SetSpliceScreen(c.login, in.get(), out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_GetVideoOutputCaps", "decoder.json", {}, "devVideoOutput.getCaps",
         [](Census& c) {
             QB_VideoOutputChannelQuery query{sizeof query, 66};
             QB_VideoOutputCaps caps{sizeof caps, 0, 0, 0, 0};
             return Census::Bool(QB_MTX_GetVideoOutputCaps(c.login, &query, &caps));
         }},
        {"QB_MTX_SetVideoOutput", "decoder.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return QB_MTX_SetVideoOutput(c.login, in.get(), out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_MTX_GetSplitGroupCount", "decoder.json", {}, "split.getGroupCount",
         [](Census& c) {
             QB_SplitModeQuery query{sizeof query, 64};
             Record out(65536);
             return QB_MTX_GetSplitGroupCount(c.login, &query, out.get()) ? 0 : QB_GetLastError();
         }},
        {"QB_ControlDevice", "recorder.json", {}, "log.clear",
         [](Census& c) {
             QB_ControlTypeParam type{};
             type.dwSize = sizeof type;
             type.nType = QB_CTRL_CLEAR_LOG;
             return Census::Bool(QB_ControlDevice(c.login, &type, nullptr, 0));
         }},
        {"QB_QueryConfig", "ipcamera.json", {}, "configManager.getConfig",
         [](Census& c) {
             char text[8192] = {};
             QB_QueryConfigParam param{sizeof param, "Network", -1};
             QB_QueryConfigResult result{sizeof result, text, sizeof text, 0};
             return Census::Bool(QB_QueryConfig(c.login, &param, &result, 0));
         }},
        {"QB_SetupConfig", "ipcamera.json", {}, "configManager.setConfig",
         [](Census& c) {
             QB_SetupConfigParam param{sizeof param, "SmartEncode", -1, "[{\"Enable\": false}]"};
             QB_SetupConfigResult result{sizeof result, 0};
             return Census::Bool(QB_SetupConfig(c.login, &param, &result, 0));
         }},
        {"QB_QueryState", "ipcamera.json", {}, "system.getAPIVersion",
         [](Census& c) {
             int32_t version = 0;
             // The output points at version and gives its size, so the export writes the API
             // version into that int.
             QB_QueryStateParam in{sizeof in, QB_STATE_API_VERSION, nullptr};
             QB_QueryStateResult out{sizeof out, &version, sizeof version, 0};
             return Census::Bool(QB_QueryState(c.login, &in, &out, 0));
         }},
        {"QB_QuerySystemInfo", "recorder.json", {}, "log.getCaps",
         [](Census& c) {
             QB_LogCaps caps{};
             caps.dwSize = sizeof caps;
             QB_SystemInfoCaps info{sizeof info, QB_SYSINFO_LOG_CAPS, 0, 0, 0, &caps, sizeof caps, 0};
             return Census::Bool(QB_QuerySystemInfo(c.login, &info));
         }},
        {"QB_QueryNewSystemInfo", "ipcamera.json", {}, "devVideoInput.getCaps",
         [](Census& c) {
             char text[4096] = {};
             // The method name serves both as the query text and as the request expected on the
             // wire.
             QB_NewSystemInfoParam param{sizeof param, "devVideoInput.getCaps", 0, text, sizeof text, 0};
             return Census::Bool(QB_QueryNewSystemInfo(c.login, &param));
         }},
        {"QB_GetDeviceTime", "ipcamera.json", {}, "global.getCurrentTime",
         [](Census& c) {
             QB_GetDeviceTimeParam in{sizeof in};
             QB_DeviceTime time{sizeof time, Time(0)};
             return Census::Bool(QB_GetDeviceTime(c.login, &in, &time, 0));
         }},
        {"QB_SetDeviceTime", "ipcamera.json", {}, "global.setCurrentTime",
         [](Census& c) {
             QB_DeviceTime time{sizeof time, QB_SdkTime{32, 2025, 6, 1, 12, 0, 0, 0}};
             QB_SetDeviceTimeResult out{sizeof out};
             return Census::Bool(QB_SetDeviceTime(c.login, &time, &out, 0));
         }},
        {"QB_GetCapsuleLockState", "doorstation.json", {"accessControl.getLockStatus"}, "accessControl.getLockStatus",
         [](Census& c) {
             QB_CapsuleChannelQuery in{sizeof in, 0};
             QB_CapsuleLockState out{sizeof out, 0, 0};
             return Census::Bool(QB_GetCapsuleLockState(c.login, &in, &out, 0));
         }},
        {"QB_GetCapsuleHumanNum", "doorstation.json", {"accessControl.getHumanNum"}, "accessControl.getHumanNum",
         [](Census& c) {
             QB_CapsuleChannelQuery in{sizeof in, 0};
             QB_CapsuleHumanCount out{sizeof out, 0};
             return Census::Bool(QB_GetCapsuleHumanNum(c.login, &in, &out, 0));
         }},
        {"QB_GetAuthClassifyList", "doorstation.json", {"userAuth.getClassify"}, "userAuth.getClassify",
         [](Census& c) {
             Record in(4);
             Record out(sizeof(QB_AuthClassifyList));
             return Census::Bool(QB_GetAuthClassifyList(c.login, in.get(), out.get(), 0));
         }},
        {"QB_SetSubsystemArmMode", "alarmhost.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return Census::Bool(QB_SetSubsystemArmMode(c.login, in.get(), out.get(), 0));
         }},
        {"QB_GetSubsystemArmMode", "alarmhost.json", {}, "alarm.getSubSystem",
         [](Census& c) {
             Record in(4);
             QB_ArmModeList out{};
             out.dwSize = sizeof out;
             return Census::Bool(QB_GetSubsystemArmMode(c.login, in.get(), &out, 0));
         }},
        {"QB_SetDefenceArmMode", "alarmhost.json", {}, nullptr,
         [](Census& c) {
             Record in(65536), out(65536);
             return Census::Bool(QB_SetDefenceArmMode(c.login, in.get(), out.get(), 0));
         }},
        {"QB_GetDefenceArmMode", "alarmhost.json", {"alarm.getDefenceArmMode"}, "alarm.getDefenceArmMode",
         [](Census& c) {
             QB_DefenceArmModeQuery in{};
             in.dwSize = sizeof in;
             in.nCount = 1;
             QB_ArmModeList out{};
             out.dwSize = sizeof out;
             return Census::Bool(QB_GetDefenceArmMode(c.login, &in, &out, 0));
         }},
        {"QB_StartUpgrade", "ipcamera.json", {}, nullptr,
         [](Census& c) {
             // A firmware file that is not there: the module's own check answers.
             QB_UpgradeParam param{};
             param.dwSize = sizeof param;
             param.szFile = "/nonexistent/firmware.bin";
             QB_HANDLE upgrade = QB_StartUpgrade(c.login, &param, nullptr, 0);
             EXPECT_EQ(upgrade, nullptr);
             // The error returned is the one the missing-file check set; it only has to differ
             // from QB_ERROR_NOT_SUPPORTED.
             return QB_GetLastError();
         }},
        {"QB_AttachLowRateWPAN", "alarmhost.json", {}, "LowRateWPAN.attach",
         [](Census& c) {
             QB_AttachWPANParam param{sizeof param, nullptr, nullptr};
             Record out(4);
             QB_HANDLE attachment = QB_AttachLowRateWPAN(c.login, &param, out.get(), 0);
             const int32_t error = Census::Handle(attachment);
             // The detach must succeed with the handle that the attach gave.
             EXPECT_EQ(QB_DetachLowRateWPAN(attachment), 1);
             return error;
         }},
        {"QB_SelectLockToUpdate", "doorstation.json", {"RemoteUpgrader.selectLock"}, "RemoteUpgrader.selectLock",
         [](Census& c) {
             QB_LockUpgradeSelection in{};
             in.dwSize = sizeof in;
             in.nCount = 1;
             return Census::Bool(QB_SelectLockToUpdate(c.login, &in, nullptr, 0));
         }},
        {"QB_ControlCabinLED", "doorstation.json", {}, "CabinLed.getTimeSchedule",
         [](Census& c) {
             QB_CabinLedIndexQuery in{sizeof in, 0};
             Record out(sizeof(QB_CabinLedSchedule));
             return Census::Bool(QB_ControlCabinLED(c.login, 6, &in, out.get(), 0));
         }},
        {"QB_SendNotifyToDev", "ipcamera.json", {"eventManager.notify"}, "eventManager.notify",
         [](Census& c) {
             QB_DeviceNotifyParam in{sizeof in, 1};
             Record out(4);
             return Census::Bool(QB_SendNotifyToDev(c.login, 1, &in, out.get(), 0));
         }},
        {"QB_GetUserAuthorityList", "ipcamera.json", {}, "userManager.getAuthorityList",
         [](Census& c) {
             QB_UserAuthorityItem rights[8] = {};
             for (auto& r : rights) r.dwSize = sizeof r;
             // These list exports answer with a count, and a negative count means failure, so only
             // a negative count reads the last error.
             return QB_GetUserAuthorityList(c.login, 8, rights, 0) >= 0 ? 0 : QB_GetLastError();
         }},
        {"QB_GetUserGroupList", "ipcamera.json", {}, "userManager.getGroupInfoAll",
         [](Census& c) {
             std::vector<QB_UserGroupInfo> groups(4);
             for (auto& g : groups) g.dwSize = sizeof g;
             return QB_GetUserGroupList(c.login, 4, groups.data(), 0) >= 0 ? 0 : QB_GetLastError();
         }},
        {"QB_GetUserList", "ipcamera.json", {}, "userManager.getUserInfoAll",
         [](Census& c) {
             std::vector<QB_UserInfo> users(8);
             for (auto& u : users) u.dwSize = sizeof u;
             return QB_GetUserList(c.login, 8, users.data(), 0) >= 0 ? 0 : QB_GetLastError();
         }},
        {"QB_GetActiveUserList", "ipcamera.json", {}, "userManager.getActiveUserInfoAll",
         [](Census& c) {
             QB_ActiveUserInfo active[4] = {};
             for (auto& a : active) a.dwSize = sizeof a;
             return QB_GetActiveUserList(c.login, 4, active, 0) >= 0 ? 0 : QB_GetLastError();
         }},
        {"QB_OperateUser", "ipcamera.json", {}, "userManager.deleteUser",
         [](Census& c) {
             char name[] = "nobody";
             QB_UserOperationParam param{sizeof param, QB_USER_DELETE_USER, name, 0};
             QB_OperateUser(c.login, &param, nullptr);
             // The export's own answer is ignored, because deleting a user who does not exist may
             // fail. Only a QB_ERROR_NOT_SUPPORTED last error counts against the case.
             return QB_GetLastError() == QB_ERROR_NOT_SUPPORTED ? QB_ERROR_NOT_SUPPORTED : 0;
         }},
        {"QB_FindRecordSet", "doorstation.json", {}, "RecordFinder.startFind",
         [](Census& c) {
             // Built with the start record from AccessRecords.h and passed through the public find
             // parameter type by reinterpret_cast.
             RecordFinderStartParam start{sizeof(RecordFinderStartParam), RECORD_TYPE_ACCESS_CONTROL_CARD, nullptr};
             uint32_t startOut = 4;
             QB_HANDLE find =
                 QB_FindRecordSet(c.login, reinterpret_cast<const QB_AccessRecordFindParam*>(&start), &startOut, 0);
             const int32_t error = Census::Handle(find);
             // The second element starts at -1, so a size the query never wrote stays visible.
             int32_t total[2] = {8, -1};
             EXPECT_EQ(QB_QueryRecordSetSize(find, nullptr, total, 0), 1);
             RecordAccessControlCard cards[1] = {};
             cards[0].dwSize = sizeof cards[0];
             int32_t wanted[2] = {8, 1};
             RecordFinderNextResult page{sizeof(RecordFinderNextResult), cards, 1, 0};
             EXPECT_EQ(QB_FindNextRecordSet(find, wanted, reinterpret_cast<QB_AccessRecordFindResult*>(&page), 0), 1);
             EXPECT_EQ(QB_FindCloseRecordSet(find), 1);
             return error;
         }},
        {"QB_ClearRepeatEnter", "doorstation.json", {}, "accessControlManager.clearRepeatEnter",
         [](Census& c) { return Census::Bool(QB_ClearRepeatEnter(c.login, "1234", 0)); }},
        {"QB_InsertAccessControlCards", "doorstation.json", {}, "AccessCardManager.insertCards",
         [](Census& c) {
             RecordAccessControlCard card{};
             card.dwSize = sizeof card;
             std::strcpy(card.CardNo, "7001");
             int32_t recNo = 0;
             return Census::Bool(
                 QB_InsertAccessControlCards(c.login, 1, reinterpret_cast<const QB_AccessCard*>(&card), &recNo, 0));
         }},
        {"QB_GetFileList", "ipcamera.json", {}, "FileManager.getFileNames",
         [](Census& c) {
             QB_FileListParam in{};
             in.dwSize = sizeof in;
             std::strcpy(in.szDirectory, "/");
             std::vector<QB_FileNameItem> items(16);
             for (auto& item : items) item.dwSize = sizeof item;
             QB_FileNameList out{sizeof out, items.data(), static_cast<int32_t>(items.size()), 0};
             const int32_t error = Census::Bool(QB_GetFileList(c.login, &in, &out, 0));
             // A listing of "/" with more names than the 16 slots answers
             // QB_ERROR_RESULT_TOO_LARGE; that still proves the module ran, so it counts as
             // success.
             return error == QB_ERROR_RESULT_TOO_LARGE ? 0 : error;
         }},
        {"QB_RemoveRemoteFiles", "ipcamera.json", {}, "FileManager.removeFiles",
         [](Census& c) {
             const char* const names[] = {"/census/none.bin"};
             QB_RemoveFilesParam param{sizeof param, names, 1};
             Record out(4);
             QB_RemoveRemoteFiles(c.login, &param, out.get(), 0);
             // As with the user delete: removing a file that is not there may fail, and only
             // QB_ERROR_NOT_SUPPORTED is held against the case.
             return QB_GetLastError() == QB_ERROR_NOT_SUPPORTED ? QB_ERROR_NOT_SUPPORTED : 0;
         }},
        {"QB_StartRecordBackupRestore", "ipcamera.json", {}, nullptr,
         [](Census& c) {
             QB_HANDLE session = QB_StartRecordBackupRestore(c.login);
             const int32_t error = Census::Handle(session);
             // Stopped only when a session came back, so that no stop runs on a null handle.
             if (session) QB_StopRecordBackupRestore(session);
             return error;
         }},
        {"QB_AudioBroadcastAddDev", "ipcamera.json", {}, nullptr,
         [](Census& c) {
             const int32_t error = Census::Bool(QB_AudioBroadcastAddDev(c.login));
             // Removing the device again leaves the broadcast list as it was before the case.
             QB_AudioBroadcastDelDev(c.login);
             return error;
         }},
        {"QB_AudioBroadcastDelDev", "ipcamera.json", {}, nullptr,
         [](Census& c) {
             QB_AudioBroadcastDelDev(c.login);
             return QB_GetLastError() == QB_ERROR_NOT_SUPPORTED ? QB_ERROR_NOT_SUPPORTED : 0;
         }},
        {"QB_SetDeviceMode", "ipcamera.json", {}, nullptr,
         [](Census& c) { return QB_SetDeviceMode(c.login, QB_TALK_MODE_1, nullptr); }},
        // The functions that start a transfer, talk or stream, without their record: the
        // module's own record check answers.
        {"QB_StartUpLoadFile", "ipcamera.json", {}, nullptr,
         [](Census& c) { return Census::Handle(QB_StartUpLoadFile(c.login, nullptr, nullptr, 0)); }},
        {"QB_StartDownLoadFile", "ipcamera.json", {}, nullptr,
         [](Census& c) { return Census::Handle(QB_StartDownLoadFile(c.login, nullptr, nullptr, 0)); }},
        {"QB_StartTalk", "ipcamera.json", {}, nullptr,
         [](Census& c) { return Census::Handle(QB_StartTalk(c.login, nullptr, 0)); }},
        {"QB_PlayBackByTime", "recorder.json", {}, nullptr,
         [](Census& c) { return Census::Handle(QB_PlayBackByTime(c.login, nullptr, nullptr)); }},
        {"QB_RealPlay", "ipcamera.json", {}, nullptr,
         [](Census& c) { return Census::Handle(QB_RealPlay(c.login, nullptr, nullptr)); }},
        {"QB_PlayBack", "recorder.json", {}, nullptr,
         [](Census& c) { return Census::Handle(QB_PlayBack(c.login, nullptr, nullptr)); }},
        {"QB_DownloadRecord", "recorder.json", {}, nullptr,
         [](Census& c) { return Census::Handle(QB_DownloadRecord(c.login, nullptr, nullptr)); }},
        {"QB_FindPicture", "ipcamera.json", {}, nullptr,
         // Picture search is not offered: the handle is checked and 0 returned.
         [](Census& c) { return QB_FindPicture(c.login, nullptr); }},
        {"QB_GetStatiscFlux", "ipcamera.json", {}, nullptr,
         [](Census& c) { return QB_GetStatiscFlux(c.login, nullptr) >= 0 ? 0 : QB_GetLastError(); }},
        {"QB_Logout", "ipcamera.json", {}, "global.logout",
         [](Census& c) {
             // After logout the handle is cleared, and the test copies the cleared value back, so
             // no later code sees the handle that was logged out.
             QB_Logout(c.login);
             c.login = nullptr;
             return 0;
         }},
    };
    return cases;
}

// The exports that work on a module's own handle: their device work is reached through the
// handle an export of DeviceCases() made (named there); here they are called with a handle the
// module never gave out and must answer as their module's list does, not as an unbuilt module.
const std::map<std::string, std::function<int32_t(void*)>>& HandleCases() {
    // Each entry calls one export with the handle it is given. Exports that answer 0 on success
    // are mapped to QB_ERROR_INVALID_HANDLE, or to the last error, when they answer anything else.
    // The others go through Census::Bool, so a refusal always gives a non-zero code.
    static const std::map<std::string, std::function<int32_t(void*)>> cases = {
        {"QB_FindNextRecord", [](void* h) { return QB_FindNextRecord(h, 1, nullptr); }},
        {"QB_CloseFindRecord", [](void* h) { return QB_CloseFindRecord(h); }},
        {"QB_GetNextLog", [](void* h) { return Census::Bool(QB_GetNextLog(h, nullptr, nullptr, 0)); }},
        {"QB_QueryLogCount", [](void* h) { return Census::Bool(QB_QueryLogCount(h, nullptr, nullptr, 0)); }},
        {"QB_StopQueryLog", [](void* h) { return Census::Bool(QB_StopQueryLog(h)); }},
        {"QB_ControlPTZ", [](void* h) { return QB_ControlPTZ(h, nullptr) ? 0 : QB_GetLastError(); }},
        {"QB_StopPTZ", [](void* h) { return QB_StopPTZ(h) == 0 ? 0 : QB_GetLastError(); }},
        {"QB_StopSubscribe", [](void* h) { return QB_StopSubscribe(h) ? 0 : QB_ERROR_INVALID_HANDLE; }},
        {"QB_ExecuteUpgrade", [](void* h) { return Census::Bool(QB_ExecuteUpgrade(h)); }},
        {"QB_StopUpgrade", [](void* h) { return Census::Bool(QB_StopUpgrade(h)); }},
        {"QB_DetachLowRateWPAN", [](void* h) { return QB_DetachLowRateWPAN(h) ? 0 : QB_ERROR_INVALID_HANDLE; }},
        {"QB_FindNextRecordSet", [](void* h) { return Census::Bool(QB_FindNextRecordSet(h, nullptr, nullptr, 0)); }},
        {"QB_QueryRecordSetSize", [](void* h) { return Census::Bool(QB_QueryRecordSetSize(h, nullptr, nullptr, 0)); }},
        {"QB_FindCloseRecordSet", [](void* h) { return Census::Bool(QB_FindCloseRecordSet(h)); }},
        {"QB_StopRealPlay", [](void* h) { return QB_StopRealPlay(h) == 0 ? 0 : QB_ERROR_INVALID_HANDLE; }},
        {"QB_SaveRealData", [](void* h) { return Census::Bool(QB_SaveRealData(h, nullptr)); }},
        {"QB_StopSaveRealData", [](void* h) { return Census::Bool(QB_StopSaveRealData(h)); }},
        {"QB_AdjustFluency", [](void* h) { return Census::Bool(QB_AdjustFluency(h, nullptr)); }},
        {"QB_CapturePicture", [](void* h) { return Census::Bool(QB_CapturePicture(h, nullptr)); }},
        {"QB_ClientSetVideoEffect", [](void* h) { return Census::Bool(QB_ClientSetVideoEffect(h, nullptr)); }},
        {"QB_ClientGetVideoEffect", [](void* h) { return Census::Bool(QB_ClientGetVideoEffect(h, nullptr)); }},
        {"QB_OpenSound", [](void* h) { return Census::Bool(QB_OpenSound(h)); }},
        {"QB_SetVolume", [](void* h) { return Census::Bool(QB_SetVolume(h, 50)); }},
        {"QB_StopPlayBack", [](void* h) { return QB_StopPlayBack(h) == 0 ? 0 : QB_ERROR_INVALID_HANDLE; }},
        {"QB_SeekPlayBack", [](void* h) { return Census::Bool(QB_SeekPlayBack(h, nullptr)); }},
        {"QB_PausePlayBack", [](void* h) { return Census::Bool(QB_PausePlayBack(h, 1)); }},
        {"QB_SetPlayBackSpeed", [](void* h) { return Census::Bool(QB_SetPlayBackSpeed(h, 1)); }},
        {"QB_StepPlayBack", [](void* h) { return Census::Bool(QB_StepPlayBack(h, 1)); }},
        {"QB_GetPlayBackOSDTime", [](void* h) { return Census::Bool(QB_GetPlayBackOSDTime(h, nullptr)); }},
        {"QB_StopDowndloadRecord", [](void* h) { return QB_StopDowndloadRecord(h) == 0 ? 0 : QB_ERROR_INVALID_HANDLE; }},
        {"QB_GetDownloadPos", [](void* h) { return Census::Bool(QB_GetDownloadPos(h, nullptr)); }},
        {"QB_StopRecordBackupRestore",
         [](void* h) { return QB_StopRecordBackupRestore(h) == 0 ? 0 : QB_ERROR_INVALID_HANDLE; }},
        {"QB_AddRecordBackupRestoreTask", [](void* h) { return Census::Bool(QB_AddRecordBackupRestoreTask(h, nullptr)); }},
        {"QB_RemoveRecordBackupRestoreTask",
         [](void* h) { return Census::Bool(QB_RemoveRecordBackupRestoreTask(h, nullptr)); }},
        {"QB_QueryRecordBackupRestoreTask",
         [](void* h) { return Census::Bool(QB_QueryRecordBackupRestoreTask(h, nullptr, nullptr)); }},
        {"QB_StopUpLoadFile", [](void* h) { return Census::Bool(QB_StopUpLoadFile(h, nullptr)); }},
        {"QB_StopDownLoadFile", [](void* h) { return Census::Bool(QB_StopDownLoadFile(h, nullptr)); }},
        {"QB_SendTalkData", [](void* h) { return Census::Bool(QB_SendTalkData(h, nullptr)); }},
        {"QB_StopTalk", [](void* h) { return QB_StopTalk(h) == 0 ? 0 : QB_ERROR_INVALID_HANDLE; }},
        {"QB_AudioDecEx",
         [](void* h) { return Census::Bool(QB_AudioDecEx(h, nullptr, 0)); }},
    };
    // Keys are unique by construction, so a name can appear only once within this list.
    return cases;
}

// The functions that do no module work at all: their answers are fixed by the interface.
const std::map<std::string, std::function<bool()>>& FixedAnswers() {
    // Each entry returns true when its export gave the answer the interface fixes. Entries that
    // just call and return true only need the call to come back.
    static const std::map<std::string, std::function<bool()>> cases = {
        {"QB_GetSDKVersion", [] { return QB_GetSDKVersion() == 0x03040000u; }},
        {"QB_FindNextPicture", [] { return QB_FindNextPicture(nullptr, nullptr, nullptr) == 0; }},
        {"QB_CloseFindPicture",
         [] {
             QB_CloseFindPicture(nullptr);
             return true;
         }},
        {"QB_GetLastError",
         [] {
             // The last error is checked through an export known to set it: a null handle given to
             // QB_FindPicture must leave QB_ERROR_INVALID_HANDLE.
             QB_FindPicture(nullptr, nullptr);
             return QB_GetLastError() == QB_ERROR_INVALID_HANDLE;
         }},
        {"QB_Startup", [] { return QB_Startup(1) == 1 && QB_Cleanup() == 0; }},
        {"QB_Cleanup", [] { return QB_Startup(1) == 1 && QB_Cleanup() == 0; }},
        {"QB_SetNetworkParam",
         [] {
             QB_SetNetworkParam(nullptr);
             return true;
         }},
        {"QB_RigisterDrawFun",
         [] {
             QB_RigisterDrawFun(nullptr, nullptr);
             return true;
         }},
        {"QB_SetDecCallBack",
         [] {
             QB_SetDecCallBack(nullptr, nullptr, nullptr);
             return true;
         }},
        {"QB_LogOpen", [] { return QB_LogOpen(nullptr) == 0; }},
        {"QB_LogClose",
         [] {
             QB_LogClose();
             return true;
         }},
        // No stream has its sound on.
        {"QB_CloseSound", [] { return QB_CloseSound() == 0; }},
        // The login functions are the device module's, no function module's: every device case
        // logs in with QB_Login; a null record is refused by both.
        {"QB_Login", [] { return QB_Login(nullptr, nullptr) == nullptr; }},
        {"QB_StartLogin", [] { return QB_StartLogin(nullptr, nullptr) == nullptr; }},
        // The talk module's local audio, which needs no device: it answers, whatever the machine
        // can capture.
        {"QB_StartRecord",
         [] {
             // Whether the machine can capture audio decides success here, so only
             // QB_ERROR_NOT_SUPPORTED fails. The stop that follows ends any recording that
             // started.
             const int32_t error = QB_StartRecord() ? 0 : QB_GetLastError();
             QB_StopRecord();
             return error != QB_ERROR_NOT_SUPPORTED;
         }},
        {"QB_StopRecord", [] { return QB_StopRecord() != QB_ERROR_NOT_SUPPORTED; }},
        {"QB_AudioDec", [] { return QB_AudioDec(nullptr, 0) != QB_ERROR_NOT_SUPPORTED; }},
        {"QB_StopLogin",
         [] {
             QB_StopLogin(nullptr);  // no login pending: nothing to stop
             return true;
         }},
    };
    return cases;
}

// Joins the fixture's emulator and login with the per-case parameter, so each DeviceCase runs as
// its own test.
class ExportCensusTest : public StateFixture, public ::testing::WithParamInterface<DeviceCase> {};

TEST_F(StateFixture, EveryExportHasACensusCase) {
    const std::set<std::string> declared = DeclaredExports();
    // An empty or wrong header folder would find no names at all; any scan that finds fewer than
    // 128 fails here.
    EXPECT_GE(declared.size(), 128u);
    std::set<std::string> covered;
    for (const DeviceCase& c : DeviceCases()) covered.insert(c.function);
    // insert().second is false when the name is already covered, so a name that sits in two lists
    // is reported. Device cases are inserted without this check, and a duplicate among them is not
    // reported here.
    for (const auto& [name, _] : HandleCases()) EXPECT_TRUE(covered.insert(name).second) << name << " twice";
    for (const auto& [name, _] : FixedAnswers()) EXPECT_TRUE(covered.insert(name).second) << name << " twice";
    for (const std::string& name : kPending) EXPECT_TRUE(covered.insert(name).second) << name << " twice";
    // Checked both ways: every declared export must have a case, and every case must name a
    // declared export, which catches a misspelt or removed name.
    for (const std::string& name : declared) EXPECT_TRUE(covered.count(name)) << name << " has no census case";
    for (const std::string& name : covered) EXPECT_TRUE(declared.count(name)) << name << " is not exported";
}

TEST_P(ExportCensusTest, ReachesTheModuleOnADeviceThatOffersTheMethod) {
    const DeviceCase& c = GetParam();
    // Logs in to the case's profile with its extra methods listed, and a fatal failure there ends
    // the case before any export runs.
    LogIn(c.profile, c.extraMethods);
    if (HasFatalFailure()) return;
    // The extra methods are given empty-object answers before the case runs, so the requests they
    // draw get a reply.
    for (const std::string& method : c.extraMethods) Answer(method.c_str(), Json::Value(Json::objectValue));
    Census census{login};
    const int32_t error = c.run(census);
    // Taking the handle back lets the fixture see a handle that the logout case cleared.
    login = census.login;
    EXPECT_NE(error, QB_ERROR_NOT_SUPPORTED) << c.function;
    // When the expected request never reached the device, the failure message lists every method
    // in the emulator's record, in order.
    if (c.method && Count(c.method) == 0) {
        std::string seen;
        const Json::Value record = Emulator().Call("record");
        for (const Json::Value& m : record["messages"]) seen += " " + m["method"].asString();
        ADD_FAILURE() << c.function << " did not send " << c.method << "; the device saw:" << seen;
    }
}

// Each test is named after its export, for example Exports/ExportCensusTest.QB_QueryConfig.
INSTANTIATE_TEST_SUITE_P(Exports, ExportCensusTest, ::testing::ValuesIn(DeviceCases()),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) {
                             return std::string(info.param.function);
                         });

TEST_F(StateFixture, HandleExportsAnswerFromTheirModulesList) {
    // The address of a local int is a handle that no module ever gave out.
    int stale = 0;
    for (const auto& [name, run] : HandleCases()) {
        const int32_t error = run(&stale);
        EXPECT_NE(error, QB_ERROR_NOT_SUPPORTED) << name;
        // A zero code would mean the export accepted that handle as one of its module's own.
        EXPECT_NE(error, 0) << name << " accepted a handle no module gave out";
    }
}

TEST_F(StateFixture, FixedAnswersAreTheInterfaces) {
    for (const auto& [name, answers] : FixedAnswers()) EXPECT_TRUE(answers()) << name;
}

}  // namespace
