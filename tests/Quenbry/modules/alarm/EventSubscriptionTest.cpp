// QB_Subscribe / QB_StopSubscribe end to end against the device emulator: the attach on the
// device, the events it pushes for the subscription's SID reassembled, filtered and handed to
// the host's callback on the manager's event thread, and the ends of a subscription.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modules/alarm/AlarmFunMdl.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "OsWrappers.h"
#include "quenbry/quenbry.h"
#include "support/AdminLogin.h"
#include "support/EmulatorTest.h"

namespace {

using testsupport::EmulatorTest;

// What the host's callback saw of one event.
struct SeenEvent {
    // The handle that the callback received, compared with the login that subscribed.
    QB_HANDLE login;
    std::string code;
    uint32_t index;
    int32_t action;
    uint32_t dataSize;
    // A copy of the record's data, since the test reads it after the callback has returned.
    std::vector<uint8_t> data;
    // Id of the thread the callback ran on, compared with the manager's event thread.
    uint32_t thread;
};

struct Host {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<SeenEvent> events;

    // Waits up to the given milliseconds for at least count events and returns whether that count
    // was reached. The predicate is checked under the lock on each wake.
    bool WaitForCount(size_t count, int milliseconds = 5000) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return events.size() >= count; });
    }
    // Returns a copy taken under the lock, so the test can read it while the callback may still
    // append.
    std::vector<SeenEvent> Events() {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }
};

// Builds the SeenEvent before taking the lock, then appends it and wakes every waiter. Data is
// copied only when the record has a pointer; a null data pointer leaves the vector empty while
// dataSize is kept. It returns 0.
int32_t OnEvent(QB_HANDLE login, const char* code, const QB_EventStreamRecord* record, void* user) {
    auto* host = static_cast<Host*>(user);
    SeenEvent seen{login, code, record->index, record->action, record->dataSize, {}, OsGetCurrentThreadId()};
    if (record->data) {
        const auto* bytes = static_cast<const uint8_t*>(record->data);
        seen.data.assign(bytes, bytes + record->dataSize);
    }
    std::lock_guard<std::mutex> guard(host->lock);
    host->events.push_back(std::move(seen));
    host->changed.notify_all();
    return 0;
}

class EventSubscriptionTest : public EmulatorTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QB_Startup(2), 1); }
    static void TearDownTestSuite() { QB_Cleanup(); }
    // Stops and restarts the device module, then dispatches any events still queued in the alarm
    // module on this thread until none remain.
    void TearDown() override {
        CDeviceFunMdl* devices = GetManager().DeviceModule();
        devices->Stop();
        devices->Start();
        // Nothing of this test may reach the next one's host.
        while (GetManager().AlarmModule()->PendingEventCount() > 0) GetManager().AlarmModule()->DispatchEvent();
    }

    // A failed login is a non-fatal failure here and returns null, so each test asserts the handle
    // itself.
    QB_HANDLE Login(int device = 0) {
        int32_t error = 0;
        QB_HANDLE handle = testsupport::LoginAsAdmin(Emulator().Port(device), false, "127.0.0.1", &error);
        EXPECT_NE(handle, nullptr) << "login error " << error;
        return handle;
    }

    // strncpy copies at most one byte less than the field, and the value-initialized record leaves
    // that last byte zero, so a code list that is too long still ends in a terminator.
    QB_SubscribeParam Param(const char* codes, Host* host) {
        QB_SubscribeParam param{};
        param.dwSize = sizeof param;
        param.codeList.dwSize = sizeof param.codeList;
        std::strncpy(param.codeList.szCodes, codes, sizeof param.codeList.szCodes - 1);
        param.pfnCallback = &OnEvent;
        param.pUser = host;
        return param;
    }

    // Builds one event the way the emulator pushes it, leaving out Data when the given data is
    // null.
    static Json::Value Event(const char* code, uint32_t index, const char* action, const Json::Value& data) {
        Json::Value event;
        event["Code"] = code;
        event["Index"] = index;
        event["Action"] = action;
        if (!data.isNull()) event["Data"] = data;
        return event;
    }

    // Extra keys, such as a sid to address one subscription or packet cuts, travel with the push;
    // device and events overwrite any keys of the same name.
    static Json::Value Push(const Json::Value& events, int device = 0, Json::Value extra = Json::Value()) {
        Json::Value args = extra.isNull() ? Json::Value(Json::objectValue) : extra;
        args["device"] = device;
        args["events"] = events;
        return Emulator().Call("push_events", args);
    }

    // Unlike AlarmHostTest's Sent, this keeps whole message records, so a body sits under "json".
    static Json::Value Messages(const char* method, int device = 0) {
        Json::Value args;
        args["device"] = device;
        const Json::Value all = Emulator().Call("record", args)["messages"];
        Json::Value picked(Json::arrayValue);
        for (const Json::Value& message : all)
            if (message["method"].asString() == method) picked.append(message);
        return picked;
    }
};

TEST_F(EventSubscriptionTest, TheHostReceivesExactlyTheSubscribedCodesOnTheEventThreadUntilItStops) {
    QB_HANDLE login = Login();
    ASSERT_NE(login, nullptr);
    Host host;
    // "&&" joins two codes, which reach the device as an array of two.
    const QB_SubscribeParam param = Param("AlarmLocal&&DoorStatus", &host);
    QB_HANDLE subscription = QB_Subscribe(login, &param, nullptr, 0);
    ASSERT_NE(subscription, nullptr) << std::hex << QB_GetLastError();

    // The device was asked for an instance and attached to the two codes on it.
    const Json::Value attach = Messages("eventManager.attach");
    ASSERT_EQ(attach.size(), 1u);
    Json::Value codes(Json::arrayValue);
    codes.append("AlarmLocal");
    codes.append("DoorStatus");
    EXPECT_EQ(attach[0]["json"]["params"]["codes"], codes);
    EXPECT_EQ(Messages("eventManager.factory.instance").size(), 1u);
    // The attach names a nonzero object, the instance made for it.
    EXPECT_NE(attach[0]["json"]["object"].asUInt(), 0u);

    Json::Value events(Json::arrayValue);
    Json::Value alarm;
    // UTC 1551945900 with UTCMS 250 reads back as year 2019, with the 250 in nReserved.
    alarm["UTC"] = 1551945900;
    alarm["UTCMS"] = 250;
    alarm["SenseMethod"] = "GasSensor";
    alarm["EventID"] = 41;
    events.append(Event("AlarmLocal", 1, "Start", alarm));
    // VideoMotion is not subscribed. The exact count of three below shows it never reached the
    // host.
    events.append(Event("VideoMotion", 0, "Start", Json::Value()));
    Json::Value door;
    door["Status"] = "Open";
    door["UTC"] = 1551945901;
    events.append(Event("DoorStatus", 2, "Stop", door));
    Push(events);

    // A last subscribed event: once it is here, everything pushed before it has been delivered.
    Json::Value marker(Json::arrayValue);
    marker.append(Event("AlarmLocal", 9, "Pulse", alarm));
    Push(marker);
    ASSERT_TRUE(host.WaitForCount(3));
    const std::vector<SeenEvent> seen = host.Events();
    ASSERT_EQ(seen.size(), 3u);

    EXPECT_EQ(seen[0].login, login);
    EXPECT_EQ(seen[0].code, "AlarmLocal");
    EXPECT_EQ(seen[0].index, 1u);
    // The checks below fix the actions: "Start" arrives as 1, "Stop" as 0 and "Pulse" as 2.
    EXPECT_EQ(seen[0].action, 1);
    ASSERT_EQ(seen[0].dataSize, sizeof(QB_AlarmLocalEventData));
    QB_AlarmLocalEventData local;
    std::memcpy(&local, seen[0].data.data(), sizeof local);
    EXPECT_EQ(local.dwSize, 44u);
    EXPECT_EQ(local.time.nYear, 2019);
    EXPECT_EQ(local.time.nReserved, 250u);
    EXPECT_EQ(local.senseMethod, 2);
    EXPECT_EQ(local.eventId, 41u);

    EXPECT_EQ(seen[1].code, "DoorStatus");
    EXPECT_EQ(seen[1].index, 2u);
    EXPECT_EQ(seen[1].action, 0);
    ASSERT_EQ(seen[1].dataSize, sizeof(QB_DoorStatusEventData));
    QB_DoorStatusEventData status;
    std::memcpy(&status, seen[1].data.data(), sizeof status);
    // "Open" arrives as status 1.
    EXPECT_EQ(status.status, 1);
    EXPECT_EQ(status.time.nSecond, 1);

    EXPECT_EQ(seen[2].index, 9u);
    EXPECT_EQ(seen[2].action, 2);
    // Every callback ran on the manager's event thread, which is not the test's thread.
    for (const SeenEvent& event : seen) EXPECT_EQ(event.thread, GetManager().EventThreadId());
    EXPECT_NE(GetManager().EventThreadId(), OsGetCurrentThreadId());

    // Stopped: detached and destroyed on the device, and nothing more reaches the host.
    const Json::Value sid = Emulator().Call("subscriptions")["subscriptions"][0]["sid"];
    ASSERT_EQ(QB_StopSubscribe(subscription), 1);
    EXPECT_EQ(Messages("eventManager.detach").size(), 1u);
    EXPECT_EQ(Messages("eventManager.destroy").size(), 1u);
    EXPECT_EQ(Emulator().Call("subscriptions")["subscriptions"].size(), 0u);
    Json::Value late;
    late["sid"] = sid;
    // The marker is pushed again, addressed to the stopped SID.
    Push(marker, 0, late);
    // A second subscription's event shows that the first one's would have arrived by now.
    Host other;
    const QB_SubscribeParam all = Param("all", &other);
    QB_HANDLE second = QB_Subscribe(login, &all, nullptr, 0);
    ASSERT_NE(second, nullptr);
    Push(marker);
    ASSERT_TRUE(other.WaitForCount(1));
    EXPECT_EQ(host.Events().size(), 3u);

    // A second stop of the same handle fails as an invalid handle.
    EXPECT_EQ(QB_StopSubscribe(subscription), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_StopSubscribe(second), 1);
    EXPECT_EQ(QB_Logout(login), 1);
}

// A host whose callback holds the event thread, so that events stay queued while the test acts.
struct BlockingHost {
    // Guards release, entered and logins, which the callback on the event thread and the test
    // thread both touch.
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    int entered = 0;
    std::vector<QB_HANDLE> logins;
};

// Records the login, counts the entry and wakes the test, then blocks the event thread until
// release is set. While it waits, later events stay queued.
int32_t OnEventBlocking(QB_HANDLE login, const char*, const QB_EventStreamRecord*, void* user) {
    auto* host = static_cast<BlockingHost*>(user);
    std::unique_lock<std::mutex> guard(host->lock);
    host->logins.push_back(login);
    ++host->entered;
    host->changed.notify_all();
    host->changed.wait(guard, [&] { return host->release; });
    return 0;
}

TEST_F(EventSubscriptionTest, LogoutEndsTheSubscriptionAndDropsTheDevicesQueuedEvents) {
    QB_HANDLE a = Login(0);
    QB_HANDLE b = Login(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    BlockingHost host;
    // Both logins subscribe with this same param, so both subscriptions call into one host.
    QB_SubscribeParam param = Param("All", nullptr);
    param.pfnCallback = &OnEventBlocking;
    param.pUser = &host;
    QB_HANDLE subA = QB_Subscribe(a, &param, nullptr, 0);
    ASSERT_NE(subA, nullptr);
    // A's SID is read while it is the only subscription.
    const uint32_t sidA = Emulator().Call("subscriptions")["subscriptions"][0]["sid"].asUInt();
    QB_HANDLE subB = QB_Subscribe(b, &param, nullptr, 0);
    ASSERT_NE(subB, nullptr);

    Json::Value one(Json::arrayValue);
    one.append(Event("VideoLoss", 0, "Start", Json::Value()));
    Json::Value toA;
    toA["sid"] = sidA;
    // The first event of A holds the event thread; two more of A and one of B wait behind it.
    Push(one, 0, toA);
    {
        std::unique_lock<std::mutex> guard(host.lock);
        ASSERT_TRUE(host.changed.wait_for(guard, std::chrono::seconds(5), [&] { return host.entered == 1; }));
    }
    Json::Value three(Json::arrayValue);
    three.append(Event("VideoLoss", 1, "Start", Json::Value()));
    three.append(Event("VideoBlind", 2, "Stop", Json::Value()));
    Push(three, 0, toA);
    Push(one);  // the newest subscription: B's
    // The queue fills on the socket engine's thread; nothing can announce it while the event
    // thread is held, so watch the count, bounded.
    CAlarmFunMdl* alarms = GetManager().AlarmModule();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (alarms->PendingEventCount() < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // A's first event is inside the callback; A's two later events and B's one are queued.
    ASSERT_EQ(alarms->PendingEventCount(), 3u);

    EXPECT_EQ(QB_Logout(a), 1);
    EXPECT_EQ(Messages("eventManager.detach").size(), 0u) << "the device was unlisted before the modules were told";
    // The logout dropped A's two queued events and left B's one in the queue.
    EXPECT_EQ(alarms->PendingEventCount(), 1u);
    {
        std::lock_guard<std::mutex> guard(host.lock);
        host.release = true;
        host.changed.notify_all();
    }
    {
        std::unique_lock<std::mutex> guard(host.lock);
        ASSERT_TRUE(host.changed.wait_for(guard, std::chrono::seconds(5), [&] { return host.entered == 2; }));
    }
    // Once released, the held callback was A's and the next was B's, so none of A's dropped events
    // got through.
    EXPECT_EQ(host.logins[0], a);
    EXPECT_EQ(host.logins[1], b);
    EXPECT_EQ(QB_StopSubscribe(subA), 0) << "the logout ended it";
    EXPECT_EQ(QB_StopSubscribe(subB), 1);
    EXPECT_EQ(QB_Logout(b), 1);
}

TEST_F(EventSubscriptionTest, RefusalsLeaveNoHandle) {
    Host host;
    QB_SubscribeParam param = Param("AlarmLocal", &host);
    // A null login and a null param are both refused as invalid handles.
    EXPECT_EQ(QB_Subscribe(nullptr, &param, nullptr, 0), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    QB_HANDLE login = Login();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(QB_Subscribe(login, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);

    // An attach that gives no SID: the device does not offer subscriptions.
    Json::Value noSid;
    noSid["method"] = "eventManager.attach";
    noSid["params"] = Json::Value(Json::objectValue);
    Emulator().Call("set_answer", noSid);
    // An attach answer whose params hold no SID is reported as not supported.
    EXPECT_EQ(QB_Subscribe(login, &param, nullptr, 0), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOT_SUPPORTED);

    Json::Value refused;
    refused["method"] = "eventManager.attach";
    refused["mode"] = "error";
    // An error answer from the host surfaces as last error -1, whatever the host's code.
    refused["code"] = 0x10000004;
    Emulator().Call("set_answer", refused);
    EXPECT_EQ(QB_Subscribe(login, &param, nullptr, 0), nullptr);
    EXPECT_EQ(QB_GetLastError(), -1);
    EXPECT_EQ(QB_StopSubscribe(nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_Logout(login), 1);
}

}  // namespace

TEST_F(EventSubscriptionTest, ANotificationCutIntoSeveralPacketsReachesItsSubscription) {
    QB_HANDLE login = Login();
    ASSERT_NE(login, nullptr);
    Host host;
    const QB_SubscribeParam param = Param("AlarmLocal", &host);
    QB_HANDLE subscription = QB_Subscribe(login, &param, nullptr, 0);
    ASSERT_NE(subscription, nullptr) << std::hex << QB_GetLastError();

    // A long text member carries the body well past one packet; the device sends it as three
    // packets, cut inside the text.
    Json::Value alarm;
    alarm["UTC"] = 1551945900;
    alarm["EventID"] = 77;
    alarm["Memo"] = std::string(45000, 'm');
    Json::Value events(Json::arrayValue);
    events.append(Event("AlarmLocal", 3, "Start", alarm));
    Json::Value cuts(Json::arrayValue);
    // Cuts at 20000 and 40000 bytes split the body, which the 45000-byte memo makes longer than
    // that, into three packets; these must be reassembled before the event reaches the host.
    cuts.append(20000);
    cuts.append(40000);
    Json::Value options;
    options["cuts"] = cuts;
    Push(events, 0, options);

    ASSERT_TRUE(host.WaitForCount(1));
    const std::vector<SeenEvent> seen = host.Events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].login, login);
    EXPECT_EQ(seen[0].code, "AlarmLocal");
    EXPECT_EQ(seen[0].index, 3u);
    ASSERT_EQ(seen[0].dataSize, sizeof(QB_AlarmLocalEventData));
    QB_AlarmLocalEventData local;
    std::memcpy(&local, seen[0].data.data(), sizeof local);
    EXPECT_EQ(local.eventId, 77u);

    // A one-packet notification after it is still delivered.
    Json::Value small(Json::arrayValue);
    small.append(Event("AlarmLocal", 4, "Stop", Json::Value()));
    // A one-packet push right after the cut one shows that reassembly left the stream in step.
    Push(small);
    ASSERT_TRUE(host.WaitForCount(2));
    EXPECT_EQ(host.Events()[1].index, 4u);

    EXPECT_EQ(QB_StopSubscribe(subscription), 1);
    EXPECT_EQ(QB_Logout(login), 1);
}

namespace {

// A notification text of exactly `length` bytes for the subscription, its one event padded by a
// text member.
std::string NotificationOfLength(uint32_t sid, uint32_t index, size_t length) {
    // The padding is the length minus head and tail, so the length must be at least their sum, or
    // the size_t subtraction wraps.
    const std::string head = "{\"method\":\"client.notifyEventStream\",\"params\":{\"SID\":" + std::to_string(sid) +
                             ",\"eventList\":[{\"Code\":\"AlarmLocal\",\"Index\":" + std::to_string(index) +
                             ",\"Action\":\"Start\",\"Data\":{\"Memo\":\"";
    const std::string tail = "\"}}]}}";
    return head + std::string(length - head.size() - tail.size(), 'm') + tail;
}

}  // namespace

TEST_F(EventSubscriptionTest, NotificationsUpToTheLimitArriveAndLongerOnesAreRefused) {
    QB_HANDLE login = Login();
    ASSERT_NE(login, nullptr);
    Host host;
    const QB_SubscribeParam param = Param("AlarmLocal", &host);
    QB_HANDLE subscription = QB_Subscribe(login, &param, nullptr, 0);
    ASSERT_NE(subscription, nullptr) << std::hex << QB_GetLastError();
    const uint32_t sid = Emulator().Call("subscriptions", Json::Value(Json::objectValue))["subscriptions"][0]["sid"].asUInt();

    // Sends raw text in packets of 1 << 14 = 16384 bytes.
    const auto push = [&](uint32_t index, size_t length) {
        Json::Value args;
        args["device"] = 0;
        args["text"] = NotificationOfLength(sid, index, length);
        args["packet_size"] = 1 << 14;
        Emulator().Call("push", args);
    };
    constexpr size_t kLimit = EventSubscription::kMaxNotificationLength;
    push(1, kLimit);
    ASSERT_TRUE(host.WaitForCount(1)) << "a notification of exactly the limit is delivered";
    // The notification one byte past the limit is refused; the 200-byte one after it still arrives
    // as the second event.
    push(2, kLimit + 1);
    push(3, 200);
    ASSERT_TRUE(host.WaitForCount(2));
    const std::vector<SeenEvent> seen = host.Events();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].index, 1u);
    EXPECT_EQ(seen[1].index, 3u) << "the one past the limit is refused, the next one is not";

    EXPECT_EQ(QB_StopSubscribe(subscription), 1);
    EXPECT_EQ(QB_Logout(login), 1);
}
