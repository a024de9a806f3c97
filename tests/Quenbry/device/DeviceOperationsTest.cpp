// The device's tables and the operations fed by the router, without a connection: routing of
// each kind of packet, reassembly and its failures as the waiter sees them, stream answers,
// subscriptions and the information types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/CallbackRequestOperation.h"
#include "device/Device.h"
#include "device/DeviceRef.h"
#include "exports/LastError.h"
#include "OsWrappers.h"
#include "device/RequestOperation.h"
#include "Net/TcpConnectParam.h"
#include "QBProtocolStack/wire/TnipTestPackets.h"
#include "quenbry/quenbry.h"

namespace {

struct Calls {
    int count = 0;
    std::string last;
};

// Callback for the tests' operations: it counts the call and copies exactly `length` answer bytes,
// so binary parts and embedded zeros survive. It signals only when a wait event is set, because
// the routing test clears `waitEvent`.
int32_t Record(CDeviceOperation*, const uint8_t* answer, uint32_t length, const RequestSendContext* context, void*) {
    auto* calls = static_cast<Calls*>(context->userValue);
    ++calls->count;
    calls->last.assign(reinterpret_cast<const char*>(answer), length);
    if (context->waitEvent) OsSetEvent(context->waitEvent);
    return 0;
}

// Subscription callback: `module` carries the `Calls` record. The first 32 bytes are skipped so
// that `last` holds the message body only; this relies on every routed packet being longer than 32
// bytes, and the router refuses 31.
int32_t Notified(void* module, const uint8_t* packet, uint32_t length, uintptr_t, void*) {
    auto* calls = static_cast<Calls*>(module);
    ++calls->count;
    calls->last.assign(reinterpret_cast<const char*>(packet) + 32, length - 32);
    return 0;
}

// Builds one fragment of a multi-packet message. `index` is the fragment's position; `json` and
// `binary` are the totals of the whole message, not of this fragment. The default request id 7
// matches `Context`'s default, so the operation built from it claims the fragment.
std::vector<uint8_t> Part(const std::string& body, uint32_t index, uint32_t json, uint32_t binary = 0,
                          uint32_t requestId = 7) {
    return MakeTestPacket(body, {.requestId = requestId, .packetIndex = index, .totalJson = json, .totalBinary = binary});
}

// Hands a packet straight to the operation, past the router. In these tests -1 means the message
// is not yet complete or the packet was not taken, and 0 means the answer was delivered.
int32_t Feed(CDeviceOperation* operation, const std::vector<uint8_t>& packet) {
    return operation->OnPacket(packet.data(), static_cast<int32_t>(packet.size()));
}

// The device has no main connection (second argument null) and session id 5, which
// `GetInfo(kInfoSessionId)` reports later. `TearDown` releases the reference the constructor gave.
struct DeviceFixture : ::testing::Test {
    CDevice* device = new CDevice(nullptr, nullptr, "10.0.0.9", 37777, "admin", "pw", 5, nullptr, nullptr, nullptr);
    COsEvent event;
    Calls calls;

    void SetUp() override { OsCreateEvent(&event, 0, 0); }
    void TearDown() override {
        device->Release();
        OsCloseEvent(&event);
    }
    // The default request id 7 pairs with `Part`'s default. `waitEvent` points at the fixture's
    // event so that `Record`, or a failure, wakes it; tests change fields afterwards as they need.
    RequestSendContext Context(uint32_t requestId = 7) {
        RequestSendContext context;
        context.callback = Record;
        context.userValue = &calls;
        context.requestId = requestId;
        context.waitEvent = &event;
        return context;
    }
};

}  // namespace

TEST_F(DeviceFixture, RequestOperationJoinsPacketsAndFailsFastOnAGap) {
    auto* operation = new CRequestOperation(device, Context());
    // The totals are 12 JSON bytes plus 3 binary bytes, 15 in all: 4 + 6 + 5 bytes arrive in
    // order. The first two fragments leave `Result` at -1, and only the third completes the
    // answer.
    EXPECT_EQ(Feed(operation, Part("{\"re", 0, 12, 3)), -1);
    EXPECT_EQ(Feed(operation, Part("sult\":", 1, 12, 3)), -1);
    EXPECT_EQ(operation->Result(), -1);
    EXPECT_EQ(Feed(operation, Part("1}abc", 2, 12, 3)), 0);
    EXPECT_EQ(operation->Result(), 0);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.last, "{\"result\":1}abc");
    // The answer buffer holds the 15 payload bytes followed by zero bytes at offsets 15 and 16, so
    // the text is terminated even after the binary part.
    EXPECT_EQ(operation->Answer()[15], 0);
    EXPECT_EQ(operation->Answer()[16], 0);
    // A complete answer is not touched by late packets.
    EXPECT_EQ(Feed(operation, Part("x", 0, 1)), -1);
    EXPECT_EQ(calls.last, "{\"result\":1}abc");
    operation->Release();

    auto* gap = new CRequestOperation(device, Context());
    // Index 0 followed by index 2 skips index 1. The operation fails at once with
    // `QB_ERROR_INVALID_ANSWER` instead of waiting for a fragment that cannot fill the hole.
    Feed(gap, Part("ab", 0, 6));
    EXPECT_EQ(Feed(gap, Part("ef", 2, 6)), -1);
    EXPECT_EQ(gap->Result(), QB_ERROR_INVALID_ANSWER);
    EXPECT_EQ(OsWaitEvent(&event, 0), 0);  // the waiter is woken at once
    gap->Release();

    // Totals from the device that would take more than the cap: refused, logged, waiter woken.
    auto* huge = new CRequestOperation(device, Context());
    // Each total is 0xFFFFFFF0. Added in 32 bits they would wrap to 0xFFFFFFE0, yet the operation
    // must refuse them with `QB_ERROR_CREATE_FAILED` instead of sizing a buffer.
    EXPECT_EQ(Feed(huge, Part("ab", 0, 0xFFFFFFF0u, 0xFFFFFFF0u)), -1);
    EXPECT_EQ(huge->Result(), QB_ERROR_CREATE_FAILED);
    EXPECT_EQ(OsWaitEvent(&event, 0), 0);
    huge->Release();
}

TEST_F(DeviceFixture, RouterHandsEachKindOfPacketToItsOwner) {
    // Key 9 is what a packet's `callback` field must carry to reach this stream. `waitEvent` is
    // null, so `Record` signals nothing.
    RequestSendContext context = Context();
    context.key = 9;
    context.waitEvent = nullptr;
    // A stream operation can be made without a connection, unlike the request operation refused
    // near the end of the information test.
    CDeviceOperation* stream = device->CreateOperation(&context, kCallbackOperation);
    ASSERT_NE(stream, nullptr);
    Calls notified;
    // The record is not deleted here: once `AddSubscription` accepts it, the device keeps it,
    // while a refused record stays with its caller (see the duplicate in the session test).
    auto* record = new SubscriptionCallbackRecord;
    record->callback = Notified;
    record->module = &notified;
    ASSERT_TRUE(device->AddSubscription(3, record));

    // Routes a one-packet message with request id 7. A return of 1 means the router took the
    // packet, even when no owner was found and it was dropped.
    auto route = [&](const std::string& body, uint32_t requestId = 7) {
        const auto p = MakeTestPacket(body, {.requestId = requestId});
        return RoutePacket(p.data(), static_cast<uint32_t>(p.size()), device);
    };
    // `params.SID` 3 matches the subscription, so the packet goes to `Notified` and not to the
    // stream.
    EXPECT_EQ(route("{\"params\":{\"SID\":3,\"n\":1}}"), 1);
    EXPECT_EQ(notified.count, 1);
    // `callback` 9 with no `result` field goes to the stream registered under key 9.
    EXPECT_EQ(route("{\"callback\":9,\"params\":{}}"), 1);
    EXPECT_EQ(calls.count, 1);
    // A second complete message on the stream is a second callback.
    EXPECT_EQ(route("{\"callback\":9,\"params\":{\"n\":2}}"), 1);
    EXPECT_EQ(calls.count, 2);
    EXPECT_EQ(calls.last, "{\"callback\":9,\"params\":{\"n\":2}}");
    // With a result it is an answer: by request id, where nothing waits: dropped.
    EXPECT_EQ(route("{\"result\":true,\"callback\":9}"), 1);
    EXPECT_EQ(route("{\"params\":{\"SID\":4}}"), 1);  // unknown subscription
    // Neither dropped packet reached a callback: both counts are unchanged.
    EXPECT_EQ(calls.count, 2);
    EXPECT_EQ(notified.count, 1);
    // Short packets, no device, legacy packets.
    const auto p = MakeTestPacket("{}");
    // 31 bytes are refused, so a packet needs at least 32 bytes to be routed.
    EXPECT_EQ(RoutePacket(p.data(), 31, device), -1);
    EXPECT_EQ(RoutePacket(p.data(), static_cast<uint32_t>(p.size()), nullptr), -1);
    const auto legacy = MakeLegacyPacket(1);
    // A legacy packet of exactly 32 bytes is taken (1) without reaching any callback.
    EXPECT_EQ(RoutePacket(legacy.data(), 32, device), 1);

    // After its stop the stream is gone from the table.
    stream->Stop();
    EXPECT_EQ(device->FindOperation(9, kCallbackOperation), nullptr);
    // After the stop the packet is still taken (1) but reaches nobody, and the count stays 2.
    EXPECT_EQ(route("{\"callback\":9}"), 1);
    EXPECT_EQ(calls.count, 2);
}

TEST_F(DeviceFixture, StreamOperationDropsBrokenMessagesAndTakesTheNext) {
    RequestSendContext context = Context();
    context.key = 2;
    CDeviceOperation* stream = device->CreateOperation(&context, kCallbackOperation);
    EXPECT_EQ(Feed(stream, Part("ab", 0, 6)), -1);
    // A gap on a stream is reported directly as the return value of `OnPacket`, not through a
    // waiter.
    EXPECT_EQ(Feed(stream, Part("ef", 2, 6)), QB_ERROR_INVALID_ANSWER);
    // An interrupted message does not cost the next one.
    EXPECT_EQ(Feed(stream, Part("abc", 0, 6)), -1);
    // A new index 0 restarts the message. The first "abc" is thrown away, so the result is
    // "abcdef" and not "abcabcdef", and `JsonLength` is 3 + 3 = 6.
    EXPECT_EQ(Feed(stream, Part("abc", 0, 6)), -1);
    EXPECT_EQ(Feed(stream, Part("def", 1, 6)), 0);
    EXPECT_EQ(calls.last, "abcdef");
    EXPECT_EQ(static_cast<CCallbackRequestOperation*>(stream)->JsonLength(), 6u);
    stream->Stop();
}

TEST_F(DeviceFixture, SubscriptionsAndInformationTypes) {
    // A null record is refused and nothing is stored under id 1.
    EXPECT_FALSE(device->AddSubscription(1, nullptr));
    EXPECT_EQ(device->FindSubscription(1), nullptr);
    device->RemoveSubscription(1);  // absent: nothing happens

    // With a null output pointer every type from -1 to 13 returns -1, whether the type is known or
    // not.
    for (int32_t type = -1; type <= 13; ++type) EXPECT_EQ(device->GetInfo(type, nullptr), -1) << type;

    uint32_t connected = 1;
    EXPECT_EQ(device->GetInfo(kInfoConnected, &connected), 0);
    EXPECT_EQ(connected, 0u);  // no connection

    TalkFormatRecord talk;
    EXPECT_EQ(device->GetInfo(kInfoTalkFormat, &talk), 0);
    // `GetInfo` fills the size field of each record it writes: 28 here and 12 for the video
    // record.
    EXPECT_EQ(talk.dwSize, 28u);
    TalkVideoFormatRecord video;
    device->GetInfo(kInfoTalkVideoFormat, &video);
    EXPECT_EQ(video.dwSize, 12u);

    uint32_t session = 0;
    device->GetInfo(kInfoSessionId, &session);
    // The session id is 5, the value given to the constructor.
    EXPECT_EQ(session, 5u);
    session = 77;
    device->SetInfo(kInfoSessionId, &session);
    EXPECT_EQ(device->SessionId(), 77u);

    DeviceMethodList unknown{"configManager", {"x"}};
    // For an unknown family the call still succeeds, but it empties the list that arrived holding
    // "x", so the caller is not left with stale entries.
    EXPECT_EQ(device->GetInfo(kInfoMethodList, &unknown), 0);
    EXPECT_TRUE(unknown.methods.empty());
    // Method lists are stored per family name; reading "magicBox" back returns the stored list.
    DeviceMethodList list{"magicBox", {"magicBox.getSerialNo", "magicBox.reboot"}};
    device->SetInfo(kInfoMethodList, &list);
    DeviceMethodList read{"magicBox", {}};
    device->GetInfo(kInfoMethodList, &read);
    EXPECT_EQ(read.methods, list.methods);

    std::vector<std::string> names = {"Encode", "Network"};
    device->SetInfo(kInfoConfigNames, &names);
    std::vector<std::string> back;
    device->GetInfo(kInfoConfigNames, &back);
    EXPECT_EQ(back, names);

    uint64_t seed = 0x1122334455667788ull;
    device->SetInfo(kInfoKeySeed, &seed);
    uint64_t seedBack = 0;
    device->GetInfo(kInfoKeySeed, &seedBack);
    EXPECT_EQ(seedBack, seed);

    // Losing the main connection clears the re-login flag and step; a restore sets the flag.
    uint32_t one = 1;
    device->SetInfo(kInfoReloginFlag, &one);
    device->SetInfo(kInfoReconnectLoginStep, &one);
    EXPECT_EQ(OnDeviceConnectionLost(device), 1);
    uint32_t flag = 9, step = 9;
    device->GetInfo(kInfoReloginFlag, &flag);
    device->GetInfo(kInfoReconnectLoginStep, &step);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(step, 0u);
    // A restore sets the re-login flag to 1. The step is not checked here.
    EXPECT_EQ(OnDeviceConnectionRestored(device), 1);
    device->GetInfo(kInfoReloginFlag, &flag);
    EXPECT_EQ(flag, 1u);

    // Byte counting: off until started; stop answers the count and resets it.
    EXPECT_EQ(OnDeviceBytesReceived(nullptr, 100, device), 1);
    device->StartCountBytes();
    // Only bytes seen after `StartCountBytes` count: the earlier 100 are left out, so the total is
    // 100 + 50 = 150.
    OnDeviceBytesReceived(nullptr, 100, device);
    OnDeviceBytesReceived(nullptr, 50, device);
    EXPECT_EQ(device->StopCountBytes(), 150u);
    // The first stop reset the count, so a second stop answers 0.
    EXPECT_EQ(device->StopCountBytes(), 0u);
    // A null device is refused with -1.
    EXPECT_EQ(OnDeviceBytesReceived(nullptr, 1, nullptr), -1);

    // Without a connection a request cannot be sent, so no operation is made.
    RequestSendContext context = Context(30);
    const std::string text = "{\"method\":\"a.b\"}";
    context.jsonText = text.data();
    context.jsonLength = static_cast<uint32_t>(text.size());
    EXPECT_EQ(device->CreateOperation(&context, kRequestOperation), nullptr);
    EXPECT_EQ(device->CreateOperation(nullptr, kRequestOperation), nullptr);
    // An operation kind value of 1 is refused even with a valid context.
    EXPECT_EQ(device->CreateOperation(&context, 1), nullptr);
    // Sending nothing returns 0. Sending 3 bytes with no connection and no socket argument returns
    // -1.
    EXPECT_EQ(device->SendRpcMessage(1, nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(device->SendRpcMessage(1, text.data(), 3, nullptr, 0, nullptr), -1);
}

// The typed setters and getters and the untyped `GetInfo`/`SetInfo` read and write the same
// fields, whichever side writes first.
TEST_F(DeviceFixture, TypedFieldsAndTheUntypedAccessAgree) {
    std::vector<std::string> names = {"Encode"};
    device->SetConfigNames(names);
    std::vector<std::string> back;
    device->GetInfo(kInfoConfigNames, &back);
    EXPECT_EQ(back, names);
    uint32_t session = 91;
    device->SetInfo(kInfoSessionId, &session);
    EXPECT_EQ(device->SessionId(), 91u);
    device->SetMethodList("magicBox", {"magicBox.reboot"});
    EXPECT_EQ(device->MethodList("magicBox"), std::vector<std::string>{"magicBox.reboot"});
    EXPECT_TRUE(device->MethodList("unknown").empty());
    // The challenge is value-initialised, so `realm` stays zero-terminated after the one-character
    // copy.
    LoginDigestContext challenge{};
    std::strcpy(challenge.realm, "R");
    device->SetInfo(kInfoLoginChallenge, &challenge);
    EXPECT_STREQ(device->LoginChallenge().realm, "R");
    device->SetReloginPending(true);
    uint32_t flag = 0;
    device->GetInfo(kInfoReloginFlag, &flag);
    EXPECT_EQ(flag, 1u);
}

TEST_F(DeviceFixture, DeviceRefGivesItsReferenceBackOnScopeExit) {
    const int32_t before = device->References();
    {
        // `Adopt` takes over a reference already held, so the test adds one first. The count reads
        // `before` + 1 inside the scope and `before` after it.
        device->AddRef();
        DeviceRef ref = DeviceRef::Adopt(device);
        // After the move `ref` is empty, so only `moved` gives the reference back. A second
        // release would leave the count below `before`.
        DeviceRef moved = std::move(ref);
        EXPECT_FALSE(ref);
        EXPECT_EQ(moved.get(), device);
        EXPECT_EQ(device->References(), before + 1);
    }
    EXPECT_EQ(device->References(), before);
}

TEST_F(DeviceFixture, DataConnectionsAreRefusedForOtherModesAndUnreachablePeers) {
    TcpConnectParam block;
    // Mode 1 is refused, and `QB_ERROR_NOT_SUPPORTED` is recorded as the last error.
    block.mode = 1;
    EXPECT_EQ(device->CreateDataConnection(&block), nullptr);
    EXPECT_EQ(GetSdkLastError(), QB_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(device->CreateDataConnection(nullptr), nullptr);
    block.mode = 0;
    block.recvBufferSize = 0;  // no buffer: nothing to connect
    // With mode 0 but a zero receive buffer no connection is made, and the last error becomes
    // `QB_ERROR_CONNECT_FAILED`.
    EXPECT_EQ(device->CreateDataConnection(&block), nullptr);
    EXPECT_EQ(GetSdkLastError(), QB_ERROR_CONNECT_FAILED);

    // A data-connection record with no socket, bound to the device the packets are credited to.
    DataConnectionRecord record{nullptr, device};
    EXPECT_EQ(OnDataConnectionPacket(nullptr, 40, &record), -1);
    const auto p = MakeTestPacket("{}");
    // The same 32-byte minimum as the main router: 31 bytes are refused and 34 are taken.
    EXPECT_EQ(OnDataConnectionPacket(p.data(), 31, &record), -1);
    EXPECT_EQ(OnDataConnectionPacket(p.data(), 34, &record), 1);
    device->StartCountBytes();
    // Only the accepted 34-byte call is counted; the refused 31-byte call adds nothing, so the
    // stop answers 34.
    EXPECT_EQ(OnDataConnectionBytes(p.data(), 34, &record), 1);
    EXPECT_EQ(OnDataConnectionBytes(p.data(), 31, &record), -1);
    EXPECT_EQ(device->StopCountBytes(), 34u);
    EXPECT_EQ(OnDataConnectionLost(nullptr), -1);
    // Loss and restore on the data connection both answer 1 when the record is present; a null
    // record answers -1.
    EXPECT_EQ(OnDataConnectionLost(&record), 1);
    EXPECT_EQ(OnDataConnectionRestored(&record), 1);
}
