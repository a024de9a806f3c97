// The device module against the emulated door station over real TCP on loopback, with the
// library started as a host starts it: requests and their answers through send-and-wait (also
// from many threads at once), the module's answer wait time, method support and its cache, the
// raw-answer copy, login handles, the secure envelope, and the host's disconnect callbacks.
#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <future>
#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "Quenbry/device/LoggedInDevice.h"
#include "core/Manager.h"
#include "core/ReqGeneric.h"
#include "Base64Codec.h"
#include "exports/LastError.h"
#include "quenbry/quenbry.h"
#include "support/DeviceEmulator.h"

namespace {

using dispatchtest::LoggedInDevice;
using dispatchtest::LogIn;
using testsupport::DeviceEmulator;

// One emulator for the whole process, built on first use from the door-station profile under
// QB_SOURCE_DIR, or under the current directory when that is unset; each test's SetUp resets it.
DeviceEmulator& DoorStation() {
    static DeviceEmulator emulator([] {
        DeviceEmulator::Options options;
        const char* source = std::getenv("QB_SOURCE_DIR");
        options.profile = std::string(source ? source : ".") + "/tests/peers/devsim/profiles/doorstation.json";
        return options;
    }());
    return emulator;
}

// Remembers the id of the answer it parsed.
class CReqSerialNo : public CReqBase {
public:
    // Decodes like any request but keeps the id of the answer it parsed, so a test can check that
    // it got the answer to its own request id. answeredId stays 0 when no answer was decoded.
    CReqSerialNo() : CReqBase("magicBox.getSerialNo") {}
    int32_t DecodeResult(const Json::Value& root) override {
        answeredId = root["id"].asUInt();
        return BaseAnswerRule(root);
    }
    uint32_t answeredId = 0;
};

Json::Value OpenDoorParams(int door) {
    Json::Value params;
    params["DoorIndex"] = door;
    params["Type"] = "Remote";
    return params;
}

// Starts the library once per suite and logs into the emulated door station before each test.
// TearDown logs out every login made through Login and puts the network parameters back to their
// defaults, so a test that changed them cannot affect the next.
class DeviceDispatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }

    void SetUp() override {
        DoorStation().Reset();
        module = GetManager().DeviceModule();
        door = Login();
        ASSERT_NE(door.device, nullptr);
    }

    void TearDown() override {
        for (LoggedInDevice& logged : logins) module->Logout(logged.handle);
        // dwSize 24 covers all five fields after it: wait 5,000 ms, connect 1,500 ms, 1 connect
        // try, query 1,000 ms and a receive buffer of 256,000 bytes.
        QB_NetworkParam defaults{24, 5000, 1500, 1, 1000, 256000};
        QB_SetNetworkParam(&defaults);
    }

    LoggedInDevice Login(HostDisconnectCallback callback = nullptr, void* userValue = nullptr) {
        // Uses the emulator's login port when it has one and its main port otherwise; only
        // successful logins are kept for TearDown.
        const uint16_t port = DoorStation().LoginPort() ? DoorStation().LoginPort() : DoorStation().Port();
        LoggedInDevice logged = LogIn(*module, port, "admin", "admin123", callback, userValue);
        if (logged.device) logins.push_back(logged);
        return logged;
    }

    CReqEnvelope Envelope(CDevice* device) const {
        // Each envelope takes a fresh request id from the manager's counter, so requests built
        // this way get distinct ids.
        return CReqEnvelope{device->SessionId(), GetManager().NextRequestId(), 0};
    }

    static Json::Value Messages() { return DoorStation().Call("record")["messages"]; }
    // Tallies the recorded messages whose method matches exactly.
    static int Count(const std::string& method) {
        int n = 0;
        for (const Json::Value& message : Messages()) n += message["method"].asString() == method;
        return n;
    }
    static void SetAnswer(const std::string& method, Json::Value args) {
        args["method"] = method;
        DoorStation().Call("set_answer", args);
    }
    // Mode none makes the emulator leave the method unanswered; Restore goes back to its default
    // answer.
    static void Silence(const std::string& method) {
        Json::Value args;
        args["mode"] = "none";
        SetAnswer(method, args);
    }
    static void Restore(const std::string& method) {
        Json::Value args;
        args["mode"] = "default";
        SetAnswer(method, args);
    }

    CDeviceFunMdl* module = nullptr;
    LoggedInDevice door;
    std::vector<LoggedInDevice> logins;
};

TEST_F(DeviceDispatchTest, RequestAndParsedAnswerRoundTrip) {
    CReqGeneric request("magicBox.getDeviceType");
    request.SetEnvelope(Envelope(door.device));
    // A wait of 0 means the module's own answer wait time.
    ASSERT_EQ(module->SendRequestAndWait(door.device, &request, 0), 0);
    EXPECT_EQ(request.GetResult()["type"].asString(), "ASC-D200");

    // A device refusal is the request's own parse result; a request without id is never sent.
    CReqGeneric refused("accessControl.openDoor");
    refused.SetEnvelope(Envelope(door.device));
    refused.SetParams(OpenDoorParams(7));
    EXPECT_EQ(module->SendRequestAndWait(door.device, &refused, 0), QB_ERROR_INVALID_ANSWER);
    CReqGeneric noId("magicBox.getSerialNo");
    EXPECT_EQ(module->SendRequestAndWait(door.device, &noId, 0), -1);
    EXPECT_EQ(Count("magicBox.getSerialNo"), 0);
}

TEST_F(DeviceDispatchTest, ConcurrentRequestsOnOneDeviceEachGetTheirOwnAnswer) {
    // 8 threads × 25 requests = 200 overlapping requests on one connection. Each must succeed with
    // the answer carrying its own id, and the device must see exactly 200 requests, so none is
    // lost or sent twice.
    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    // Held answers make the requests overlap on the connection.
    Json::Value delay;
    delay["kind"] = "delay";
    delay["ms"] = 5;
    DoorStation().Call("fault", delay);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                CReqSerialNo request;
                request.SetEnvelope(Envelope(door.device));
                const int32_t result = module->SendRequestAndWait(door.device, &request, 5000);
                if (result != 0 || request.answeredId != request.RequestId()) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(Count("magicBox.getSerialNo"), kThreads * kEach);
}

TEST_F(DeviceDispatchTest, WaitTimeZeroTakesTheModulesAnswerWaitTime) {
    QB_NetworkParam param{};
    // dwSize 8 covers only nWaitTime. The mute fault leaves requests unanswered, and both 0 and -1
    // must fall back to that 200 ms.
    param.dwSize = 8;
    param.nWaitTime = 200;
    QB_SetNetworkParam(&param);
    Json::Value mute;
    mute["kind"] = "mute";
    DoorStation().Call("fault", mute);

    for (int32_t wait : {0, -1}) {
        CReqGeneric request("magicBox.getSerialNo");
        request.SetEnvelope(Envelope(door.device));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(module->SendRequestAndWait(door.device, &request, wait), QB_ERROR_TIMEOUT);
        // 200 ms, not the default 5 s; the bound is generous on purpose.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST_F(DeviceDispatchTest, NetworkParamTakesTheFieldsItsSizeCoversAndPositiveValuesOnly) {
    struct Case {
        QB_NetworkParam given;
        QB_NetworkParam expected;
    };
    // A field is taken only when dwSize covers it and its value is positive; fields not taken keep
    // their earlier value across cases. Size 12 covers the wait and connect times only, size 24
    // covers everything but 0 and -5 are ignored, and size 4 or a size that reads as negative
    // covers nothing.
    const Case cases[] = {
        {{12, 300, 700, 9, 9, 9}, {0, 300, 700, 1, 1000, 256000}},
        {{24, 0, -5, 3, 400, 4096}, {0, 300, 700, 3, 400, 4096}},
        {{4, 1, 1, 1, 1, 1}, {0, 300, 700, 3, 400, 4096}},
        {{0xFFFFFFFFu, 2, 2, 2, 2, 2}, {0, 300, 700, 3, 400, 4096}},  // dwSize read as signed: -1
    };
    for (const Case& c : cases) {
        QB_SetNetworkParam(&c.given);
        QB_NetworkParam now{};
        // GetNetworkParam fills the structure and returns the pointer it was given; given null, it
        // returns null.
        ASSERT_EQ(module->GetNetworkParam(&now), &now);
        EXPECT_EQ(now.nWaitTime, c.expected.nWaitTime);
        EXPECT_EQ(now.nConnectTime, c.expected.nConnectTime);
        EXPECT_EQ(now.nConnectTryNum, c.expected.nConnectTryNum);
        EXPECT_EQ(now.nQueryTime, c.expected.nQueryTime);
        EXPECT_EQ(now.nRecvBufSize, c.expected.nRecvBufSize);
    }
    QB_SetNetworkParam(nullptr);
    EXPECT_EQ(module->GetNetworkParam(nullptr), nullptr);
}

TEST_F(DeviceDispatchTest, MethodSupportAsksEachServiceOnceAndRefusesUnlistedMethodsWithoutTraffic) {
    // The first question about a service asks its listMethod once and caches the list. Later
    // questions about that service, and CheckMethod, use the cache, and a method absent from the
    // list is refused without being sent. The match is exact, case included.
    EXPECT_TRUE(module->IsMethodSupported(door.device, "accessControl.openDoor", 0));
    EXPECT_FALSE(module->IsMethodSupported(door.device, "accessControl.openDoors", 0));
    EXPECT_FALSE(module->IsMethodSupported(door.device, "accesscontrol.openDoor", 0));
    EXPECT_EQ(module->CheckMethod(door.device, "accessControl.unlockAll", 0), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(module->CheckMethod(door.device, "accessControl.closeDoor", 0), 0);
    EXPECT_EQ(Count("accessControl.listMethod"), 1);
    EXPECT_EQ(Count("accessControl.openDoors"), 0);
    EXPECT_EQ(Count("accessControl.unlockAll"), 0);

    // An empty list is kept too: the service is not asked again.
    Json::Value empty;
    empty["params"]["method"] = Json::Value(Json::arrayValue);
    SetAnswer("spare.listMethod", empty);
    EXPECT_FALSE(module->IsMethodSupported(door.device, "spare.a", 0));
    EXPECT_FALSE(module->IsMethodSupported(door.device, "spare.b", 0));
    EXPECT_EQ(Count("spare.listMethod"), 1);
}

// The manager's own question asks the named list every time and keeps nothing.
TEST_F(DeviceDispatchTest, MethodInListAsksTheNamedListEachTime) {
    CManager& manager = GetManager();
    // The last error is cleared first so that it shows what each call set: 0 after a found method,
    // QB_ERROR_NOT_SUPPORTED after a missing one.
    SetSdkLastError(0);
    EXPECT_TRUE(manager.IsMethodInList(door.device, "accessControl.listMethod", "accessControl.openDoor", 0));
    EXPECT_EQ(QB_GetLastError(), 0);
    EXPECT_FALSE(manager.IsMethodInList(door.device, "accessControl.listMethod", "accessControl.open", 0));
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(Count("accessControl.listMethod"), 2);

    // A failing list request leaves the last error alone; null arguments send nothing.
    SetSdkLastError(0);
    Json::Value failure;
    failure["mode"] = "error";
    failure["code"] = 0x10000002;
    SetAnswer("spare.listMethod", failure);
    EXPECT_FALSE(manager.IsMethodInList(door.device, "spare.listMethod", "spare.a", 0));
    EXPECT_EQ(QB_GetLastError(), 0);
    EXPECT_FALSE(manager.IsMethodInList(door.device, nullptr, "spare.a", 0));
    // A null list name is the case that sets QB_ERROR_INVALID_PARAM.
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_FALSE(manager.IsMethodInList(nullptr, "spare.listMethod", "spare.a", 0));
    EXPECT_FALSE(manager.IsMethodInList(door.device, "spare.listMethod", nullptr, 0));
    EXPECT_EQ(Count("spare.listMethod"), 1);
}

TEST_F(DeviceDispatchTest, AListThatTimedOutIsAskedAgainNextTime) {
    // A list whose request timed out is not cached. Two timed-out asks, then one successful ask
    // whose list the second true answer reuses, make three.
    Silence("Security.listMethod");
    EXPECT_FALSE(module->IsMethodSupported(door.device, "Security.getEncryptInfo", 200));
    EXPECT_EQ(module->CheckMethod(door.device, "Security.getEncryptInfo", 200), QB_ERROR_TIMEOUT);
    Restore("Security.listMethod");
    EXPECT_TRUE(module->IsMethodSupported(door.device, "Security.getEncryptInfo", 0));
    EXPECT_TRUE(module->IsMethodSupported(door.device, "Security.getEncryptInfo", 0));
    EXPECT_EQ(Count("Security.listMethod"), 3);
}

TEST_F(DeviceDispatchTest, AWaitingRequestWakesWhenTheDeviceClosesOrResetsTheConnection) {
    // For both a closed and a reset connection, the waiting request must return within 45 s while
    // its own wait is 90 s, so the connection loss woke it. It reports QB_ERROR_TIMEOUT and never
    // decoded an answer.
    for (const char* kind : {"close", "reset"}) {
        SCOPED_TRACE(kind);
        const LoggedInDevice device = Login();
        ASSERT_NE(device.device, nullptr);
        // The device drops the connection instead of answering.
        Json::Value fault;
        fault["kind"] = kind;
        fault["on"] = "magicBox.getSerialNo";
        DoorStation().Call("fault", fault);
        CReqSerialNo request;
        request.SetEnvelope(Envelope(device.device));
        // Far longer than the wake-up may take: a wait served out to its end fails here.
        std::future<int32_t> result = std::async(std::launch::async, [&] {
            return module->SendRequestAndWait(device.device, &request, 90000);
        });
        ASSERT_EQ(result.wait_for(std::chrono::seconds(45)), std::future_status::ready);
        EXPECT_EQ(result.get(), QB_ERROR_TIMEOUT);
        EXPECT_EQ(request.answeredId, 0u);
    }
}

TEST_F(DeviceDispatchTest, AMethodListLostWithTheConnectionIsNeitherNotSupportedNorKept) {
    // The device closes the connection on the listMethod request. The first CheckMethod is woken
    // with QB_ERROR_TIMEOUT, the next finds no connection and gets QB_ERROR_SEND_FAILED, and no
    // list, not even an empty one, is cached, so the method is not reported unsupported.
    Json::Value close;
    close["kind"] = "close";
    close["on"] = "magicBox.listMethod";
    DoorStation().Call("fault", close);
    EXPECT_EQ(module->CheckMethod(door.device, "magicBox.getSerialNo", 60000), QB_ERROR_TIMEOUT);
    EXPECT_EQ(module->CheckMethod(door.device, "magicBox.getSerialNo", 0), QB_ERROR_SEND_FAILED);
    EXPECT_TRUE(door.device->MethodList("magicBox").empty());
}

// A 64 KiB binary answer against the 51,200-byte poll buffer, the device's TCP writes cut at
// awkward offsets: packets below the limit are joined across reads; a packet at the limit costs
// its own answer only, and the connection goes on.
TEST_F(DeviceDispatchTest, AnswersOf64KiBArriveWholeAcrossReadsUpToThePacketLimit) {
    // A 64 KiB pattern is sent base64-encoded and copied back decoded, so every byte can be
    // compared.
    std::string binary(65536, '\0');
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7 + i / 251);
    std::string encoded;
    ASSERT_TRUE(CBase64Codec::Encode(binary, encoded));
    struct Case {
        int firstPacketBody;  // body bytes of the answer's first packet; the rest in a second
        bool delivered;
    };
    // 51,167 + 32 header bytes stay under the 51,200-byte poll buffer and arrive. 51,168 + 32
    // reaches it and the answer is lost, and that case uses a 1,000 ms wait instead of the
    // module's.
    for (const Case& c : {Case{32768, true}, Case{51167, true}, Case{51168, false}}) {
        SCOPED_TRACE(c.firstPacketBody);
        Json::Value answer;
        answer["binary"] = encoded;
        answer["cuts"].append(c.firstPacketBody);
        answer["times"] = 1;
        SetAnswer("magicBox.getDeviceType", answer);
        Json::Value split;
        split["kind"] = "split";
        split["on"] = "magicBox.getDeviceType";
        // Offsets around the 32-byte header and around the poll-buffer size end the device's
        // writes inside headers and just before, at and after the limit.
        for (int offset : {1, 31, 33, 4096, 51199, 51200, 51201, 60000}) split["offsets"].append(offset);
        split["gap_ms"] = 2;
        DoorStation().Call("fault", split);

        CReqGeneric request("magicBox.getDeviceType");
        request.SetEnvelope(Envelope(door.device));
        // 16 spare bytes; used must report exactly the decoded length.
        std::vector<uint8_t> copied(binary.size() + 16);
        int32_t used = 0;
        const int32_t result = module->SendRequestAndCopyBinary(door.device, &request, copied.data(),
                                                                static_cast<int32_t>(copied.size()), &used,
                                                                c.delivered ? 0 : 1000);
        if (c.delivered) {
            ASSERT_EQ(result, 0);
            ASSERT_EQ(used, static_cast<int32_t>(binary.size()));
            EXPECT_TRUE(std::equal(binary.begin(), binary.end(), copied.begin(),
                                   [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
        } else {
            EXPECT_NE(result, 0);
        }
        // The stream is in step again: the next answer on the same connection is read.
        CReqGeneric next("magicBox.getDeviceType");
        next.SetEnvelope(Envelope(door.device));
        ASSERT_EQ(module->SendRequestAndWait(door.device, &next, 0), 0);
        EXPECT_EQ(next.GetResult()["type"].asString(), "ASC-D200");
    }
}

TEST_F(DeviceDispatchTest, CopyReplyCutsTheAnswerAndAlwaysTerminatesIt) {
    // One request id for all, so that the answers are the same text.
    const CReqEnvelope envelope{door.device->SessionId(), 4242, 0};
    CReqGeneric whole("magicBox.getSerialNo");
    whole.SetEnvelope(envelope);
    char big[1024];
    std::memset(big, 'x', sizeof big);
    ASSERT_EQ(module->SendRequestAndCopyReply(door.device, &whole, big, sizeof big, 0), 0);
    // big was filled with 'x', so strnlen stops at the terminator the copy wrote, or at 1,024 if
    // there is none.
    const std::string answer(big, strnlen(big, sizeof big));
    EXPECT_NE(answer.find("\"EMU0000002\""), std::string::npos);
    ASSERT_GT(answer.size(), 16u);

    // kept = min(length, size - 1): size 1 keeps only the terminator, 16 keeps 15 characters, the
    // answer's own length loses its last character, and one more keeps it whole. The byte at index
    // size must still be 'x', so nothing is written past the given size.
    for (int32_t size : {1, 16, static_cast<int32_t>(answer.size()), static_cast<int32_t>(answer.size()) + 1}) {
        SCOPED_TRACE(size);
        CReqGeneric request("magicBox.getSerialNo");
        request.SetEnvelope(envelope);
        std::vector<char> buffer(static_cast<size_t>(size) + 1, 'x');  // one guard byte after the buffer
        ASSERT_EQ(module->SendRequestAndCopyReply(door.device, &request, buffer.data(), size, 0), 0);
        const size_t kept = std::min(answer.size(), static_cast<size_t>(size) - 1);
        EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), answer.substr(0, kept));
        EXPECT_EQ(buffer[static_cast<size_t>(size)], 'x');
    }
}

TEST_F(DeviceDispatchTest, UnknownAndStaleHandlesAreRefused) {
    // A null handle, an arbitrary number and the device pointer itself are all refused: a login
    // handle is not the device's address.
    for (LoginHandle bogus : {LoginHandle{}, reinterpret_cast<LoginHandle>(0x12345), static_cast<LoginHandle>(door.device)}) {
        EXPECT_EQ(module->CheckDevice(bogus, 1), -1);
        EXPECT_EQ(module->Logout(bogus), QB_ERROR_INVALID_HANDLE);
    }
    CDevice* found = nullptr;
    // A successful lookup hands out the device, which the test gives back with ReleaseDevice;
    // References reads 2 while it is held.
    ASSERT_EQ(module->CheckDevice(door.handle, 1, &found), 0);
    EXPECT_EQ(found, door.device);
    EXPECT_EQ(found->References(), 2);
    module->ReleaseDevice(found);

    // Logged out, then a new login: the new device may well get the old one's memory, but the
    // old handle never names it.
    const LoginHandle old = door.handle;
    ASSERT_EQ(module->Logout(old), 0);
    // The handle is already logged out, so it is dropped from logins before TearDown would log it
    // out again.
    logins.clear();
    EXPECT_EQ(module->CheckDevice(old, 0), -1);
    const LoggedInDevice fresh = Login();
    ASSERT_NE(fresh.device, nullptr);
    EXPECT_NE(fresh.handle, old);
    EXPECT_EQ(module->CheckDevice(fresh.handle, 0), 0);
    EXPECT_EQ(module->CheckDevice(old, 0), -1);
    EXPECT_EQ(module->Logout(old), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(module->DeviceCount(), 1u);
}

TEST_F(DeviceDispatchTest, DoorCommandsTravelInTheEnvelopeWhenTheDeviceOffersIt) {
    // With the profile offering the envelope, openDoor is never sent plain. Each send is preceded
    // by Security.getEncryptInfo under its own non-zero request id and then wrapped in
    // system.multiSec, whose inner message keeps the caller's params and request id.
    // system.listMethod is asked once for both sends.
    std::set<std::string> salts;
    for (int i = 0; i < 2; ++i) {
        CReqGeneric request("accessControl.openDoor");
        request.SetEnvelope(Envelope(door.device));
        request.SetParams(OpenDoorParams(1));
        ASSERT_EQ(module->SendRequestAndWait(door.device, &request, 0), 0);

        const Json::Value messages = Messages();
        const Json::Value& last = messages[messages.size() - 1];
        ASSERT_EQ(last["method"].asString(), "system.multiSec");
        EXPECT_EQ(last["inner"]["method"].asString(), "accessControl.openDoor");
        EXPECT_EQ(last["inner"]["json"]["params"], OpenDoorParams(1));
        EXPECT_EQ(last["inner"]["json"]["id"].asUInt(), request.RequestId());
        const Json::Value& info = messages[messages.size() - 2];
        EXPECT_EQ(info["method"].asString(), "Security.getEncryptInfo");
        EXPECT_NE(info["request_id"].asUInt(), 0u);
        EXPECT_NE(info["request_id"].asUInt(), request.RequestId());
        salts.insert(last["json"]["params"]["salt"].asString());
    }
    EXPECT_EQ(salts.size(), 2u) << "every send has a key of its own";
    EXPECT_EQ(Count("accessControl.openDoor"), 0);
    EXPECT_EQ(Count("system.listMethod"), 1);
}

TEST_F(DeviceDispatchTest, DoorCommandsGoPlainToADeviceWithoutTheEnvelope) {
    // The system service of this profile lists only listMethod, so the device does not offer the
    // envelope: openDoor goes plain, and no encryption traffic is sent.
    Json::Value profile;
    profile["services"]["system"].append("system.listMethod");
    profile["services"]["accessControl"].append("accessControl.openDoor");
    Json::Value args;
    args["profile"] = profile;
    DoorStation().Call("configure", args);

    CReqGeneric request("accessControl.openDoor");
    request.SetEnvelope(Envelope(door.device));
    request.SetParams(OpenDoorParams(0));
    ASSERT_EQ(module->SendRequestAndWait(door.device, &request, 0), 0);
    EXPECT_EQ(Count("accessControl.openDoor"), 1);
    EXPECT_EQ(Count("system.multiSec"), 0);
    EXPECT_EQ(Count("Security.getEncryptInfo"), 0);
}

TEST_F(DeviceDispatchTest, DoorCommandIsNotSentPlainWhileTheDeviceHasNotSaidWhetherItOffersTheEnvelope) {
    // While system.listMethod goes unanswered, the module cannot tell whether the envelope is
    // offered, so it times out instead of sending openDoor plain. Once the list answers, the
    // envelope is used.
    Silence("system.listMethod");
    CReqGeneric request("accessControl.openDoor");
    request.SetEnvelope(Envelope(door.device));
    request.SetParams(OpenDoorParams(1));
    EXPECT_EQ(module->SendRequestAndWait(door.device, &request, 200), QB_ERROR_TIMEOUT);
    EXPECT_EQ(Count("accessControl.openDoor"), 0);

    Restore("system.listMethod");
    CReqGeneric again("accessControl.openDoor");
    again.SetEnvelope(Envelope(door.device));
    again.SetParams(OpenDoorParams(1));
    ASSERT_EQ(module->SendRequestAndWait(door.device, &again, 0), 0);
    EXPECT_EQ(Count("system.multiSec"), 1);
    EXPECT_EQ(Count("accessControl.openDoor"), 0);
}

// What the host's disconnect callback saw.
struct Disconnects {
    // Collects callback calls under a lock. The user value passed at login is the Disconnects
    // object itself, so each login reports into its own collector.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::tuple<LoginHandle, int32_t, std::string, int32_t, void*>> calls;

    static int32_t Callback(LoginHandle handle, int32_t state, const char* address, int32_t port, void* user) {
        Disconnects& self = *static_cast<Disconnects*>(user);
        std::lock_guard<std::mutex> guard(self.lock);
        self.calls.emplace_back(handle, state, address, port, user);
        self.changed.notify_all();
        return 0;
    }
    bool WaitFor(size_t n) {
        std::unique_lock<std::mutex> guard(lock);
        // Waits at most 5 s for n calls; false means they did not arrive in time.
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return calls.size() >= n; });
    }
};

TEST_F(DeviceDispatchTest, EachDeviceKeepsItsOwnDisconnectCallback) {
    Disconnects first, second;
    const LoggedInDevice a = Login(&Disconnects::Callback, &first);
    const LoggedInDevice b = Login(&Disconnects::Callback, &second);
    const LoggedInDevice c = Login();  // a login without a callback clears no one else's
    ASSERT_TRUE(a.device && b.device && c.device);

    // Closing a's session must reach a's callback with state 0, the loopback address, a's port and
    // a's user value. Closing b's session then reaches b's callback while first still holds one
    // call, so the callbacks are not shared.
    Json::Value close;
    close["kind"] = "close";
    close["session"] = a.device->SessionId();
    DoorStation().Call("fault", close);
    ASSERT_TRUE(first.WaitFor(1));
    {
        std::lock_guard<std::mutex> guard(first.lock);
        const auto& [handle, state, address, port, user] = first.calls[0];
        EXPECT_EQ(handle, a.handle);
        EXPECT_EQ(state, 0);
        EXPECT_EQ(address, "127.0.0.1");
        EXPECT_EQ(port, a.device->Port());
        EXPECT_EQ(user, &first);
    }
    close["session"] = b.device->SessionId();
    DoorStation().Call("fault", close);
    ASSERT_TRUE(second.WaitFor(1));
    std::lock_guard<std::mutex> guard(first.lock);
    EXPECT_EQ(first.calls.size(), 1u);
}

}  // namespace

namespace {

TEST_F(DeviceDispatchTest, OldDoorStationsOfferWhatTheirListsLack) {
    struct Case {
        const char* type;
        const char* buildDate;
        bool supported;
    };
    // The device identity is reconfigured three times. unlockAll, absent from the list, counts as
    // supported only for the VTO2000A with the earlier build date, not one built a day later and
    // not another type, while the listed openDoor is supported in every case.
    for (const Case& c : {Case{"VTO2000A", "2015-08-01", true}, Case{"VTO2000A", "2015-08-02", false},
                          Case{"ASC-D200", "2014-01-01", false}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.buildDate);
        Json::Value identity;
        identity["class"] = "VTO";
        identity["type"] = c.type;
        identity["serial"] = "EMU0000002";
        identity["software_version"] = "1.000.0000.0.R";
        identity["build_date"] = c.buildDate;
        identity["web_version"] = "1.0.2";
        identity["hardware_version"] = "1.00";
        Json::Value args;
        args["profile"]["identity"] = identity;
        DoorStation().Call("configure", args);
        EXPECT_EQ(module->IsMethodSupported(door.device, "accessControl.unlockAll", 0), c.supported);
        EXPECT_TRUE(module->IsMethodSupported(door.device, "accessControl.openDoor", 0));
    }
    // The two questions are asked on every miss, never kept.
    EXPECT_EQ(Count("magicBox.getDeviceType"), 3);
    // Three type questions but only two version questions, which matches the version being asked
    // only in the two VTO2000A cases.
    EXPECT_EQ(Count("magicBox.getSoftwareVersion"), 2);
}

TEST_F(DeviceDispatchTest, QueuedDisconnectsReachTheHostOneAfterAnotherButNotThoseOfDataConnections) {
    Disconnects seen;
    const LoggedInDevice a = Login(&Disconnects::Callback, &seen);
    ASSERT_NE(a.device, nullptr);
    int dataConnection = 0;
    // A disconnect queued for a data connection is not passed to the host. The three queued for
    // the login itself arrive in order, with states 0, 1, 0 and ports 100 + state, the middle one
    // 101.
    module->QueueDisconnect(a.device, &dataConnection, 0, "127.0.0.1", 1);
    for (int32_t state : {0, 1, 0}) module->QueueDisconnect(a.device, nullptr, state, "127.0.0.1", 100 + state);
    ASSERT_TRUE(seen.WaitFor(3));
    std::lock_guard<std::mutex> guard(seen.lock);
    ASSERT_EQ(seen.calls.size(), 3u);
    EXPECT_EQ(std::get<1>(seen.calls[0]), 0);
    EXPECT_EQ(std::get<1>(seen.calls[1]), 1);
    EXPECT_EQ(std::get<3>(seen.calls[1]), 101);
    EXPECT_EQ(std::get<1>(seen.calls[2]), 0);
}

TEST_F(DeviceDispatchTest, StopLogsOutEveryDevice) {
    ASSERT_NE(Login().device, nullptr);
    ASSERT_EQ(module->DeviceCount(), 2u);
    // Stop logs out both logins, the fixture's and the one above, so the emulator must see two
    // global.logout requests. logins is cleared because TearDown has nothing left to log out.
    EXPECT_EQ(module->Stop(), 0);
    EXPECT_EQ(module->DeviceCount(), 0u);
    EXPECT_EQ(module->CheckDevice(door.handle, 0), -1);
    Json::Value wait;
    wait["method"] = "global.logout";
    wait["count"] = 2;
    EXPECT_TRUE(DoorStation().Command("wait", wait)["ok"].asBool());
    logins.clear();
    EXPECT_EQ(module->Start(), 0);  // the library stays started for the other tests
}

}  // namespace
