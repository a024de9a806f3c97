// A device session against the device emulator over real TCP on loopback: requests and their
// answers, long multi-packet answers, answers cut at odd places, damaged bytes from the device,
// notifications to subscriptions, and the bookkeeping of pending operations.
#include "device/Device.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <memory>
#include <string>

#include "device/DeviceOperation.h"
#include "Net/IocpEngine.h"
#include "OsWrappers.h"
#include "device/RequestOperation.h"
#include "Net/TcpSocket.h"
#include "support/EmulatorTest.h"

namespace {

using testsupport::EmulatorTest;

// The upper bound, in milliseconds, of each wait for an answer, a login or a notification.
constexpr int32_t kWaitMs = 5000;

// Only wakes the caller. `Finish` reads the answer from the operation afterwards.
int32_t WakeWaiter(CDeviceOperation*, const uint8_t*, uint32_t, const RequestSendContext* context, void*) {
    OsSetEvent(context->waitEvent);
    return 0;
}

// The emulator takes binary attachments as Base64 text.
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each step packs up to 3 bytes into a 24-bit value with the first byte highest, and missing
    // bytes count as zero.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | (left > 1 ? static_cast<uint8_t>(bytes[i + 1]) << 8 : 0) |
                           (left > 2 ? static_cast<uint8_t>(bytes[i + 2]) : 0);
        // Four 6-bit indices are taken from bits 18, 12, 6 and 0, with '=' padding where fewer
        // than 3 bytes remained. For example, 70000 bytes give 23333 full groups and 1 byte left
        // over: 93336 characters ending in "==".
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += left > 1 ? digits[n >> 6 & 63] : '=';
        out += left > 2 ? digits[n & 63] : '=';
    }
    return out;
}

// The outcome of one request. `json` and `binary` are filled only when `result` is 0.
struct Answer {
    int32_t wait = -1;    // 0 woken, 258 timed out
    int32_t result = -1;  // the operation's result
    Json::Value json;
    std::string binary;
};

class DeviceSessionTest : public EmulatorTest {
protected:
    // The library's tick thread is not running here: the sockets read the clock directly.
    static void SetUpTestSuite() {
        // The tick source is set before the engine starts and cleared only after it stops, so no
        // socket reads the clock without one. `StartSocketEngine` answers 1 on success.
        CIocpEngine::SetTickSource(&OsGetTickCount);
        ASSERT_EQ(StartSocketEngine(2), 1);
    }
    static void TearDownTestSuite() {
        StopSocketEngine();
        CIocpEngine::SetTickSource(nullptr);
    }

    void SetUp() override {
        EmulatorTest::SetUp();
        TcpConnectParam block;
        // The test connects to the emulator's login port when it reports one, otherwise to its
        // main port.
        const uint16_t port = Emulator().LoginPort() ? Emulator().LoginPort() : Emulator().Port();
        std::snprintf(block.address, sizeof(block.address), "127.0.0.1");
        block.port = port;
        // A nonzero receive buffer is required: the operations test shows that a zero buffer makes
        // no connection. This one is large enough for the 1 MiB answer to arrive in many packets.
        block.recvBufferSize = 256000;
        block.connectTimeout = 2000;
        block.connectAttempts = 2;
        CTcpSocket* connection = CreateTcpConnection(&block);
        ASSERT_NE(connection, nullptr);
        // Session 0 matches the `"session":0` that `Body` writes into every request.
        device = new CDevice(nullptr, connection, "127.0.0.1", port, "admin", "", 0, nullptr, nullptr, nullptr);
        // Every event from the socket (loss, restore, packet, byte count) is sent to the device,
        // which is passed as the user value.
        connection->SetCallbacks(OnDeviceConnectionLost, OnDeviceConnectionRestored, RoutePacket,
                                 OnDeviceBytesReceived, device);
    }

    void TearDown() override {
        if (device) {
            // The callbacks are cleared before `Close` and `Release`, so the socket has nothing
            // left to call into the device while it is shut down.
            device->MainConnection()->SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
            device->Close();
            device->Release();
        }
    }

    // `id` in the body repeats the request id that `Start` registers, so the answer can be
    // matched. `params` is written only when given.
    static std::string Body(const std::string& method, uint32_t id, const Json::Value& params = Json::Value()) {
        Json::Value root;
        root["id"] = id;
        root["method"] = method;
        root["session"] = 0;
        if (!params.isNull()) root["params"] = params;
        return Json::FastWriter().write(root);
    }

    // Registers and sends a request; the caller waits and stops it.
    CRequestOperation* Start(const std::string& text, uint32_t id, COsEvent* event) {
        // `jsonText` points into the caller's string, and every caller keeps that string alive
        // until `Finish`. The result is null when nothing could be sent (see the last test).
        RequestSendContext context;
        context.callback = WakeWaiter;
        context.requestId = id;
        context.jsonText = text.data();
        context.jsonLength = static_cast<uint32_t>(text.size());
        context.waitEvent = event;
        return static_cast<CRequestOperation*>(device->CreateOperation(&context, kRequestOperation));
    }

    // The result is read whether or not the wait woke: a timeout returns 258 with the operation
    // still unfinished. `Stop` always runs and removes the entry; a `waitMs` of 0 only polls.
    static Answer Finish(CRequestOperation* operation, COsEvent* event, int32_t waitMs = kWaitMs) {
        Answer answer;
        answer.wait = OsWaitEvent(event, waitMs);
        answer.result = operation->Result();
        if (answer.result == 0) {
            const auto* bytes = reinterpret_cast<const char*>(operation->Answer());
            Json::Reader().parse(bytes, bytes + operation->JsonLength(), answer.json, false);
            // The answer buffer is the JSON text followed directly by the binary part, each taken
            // by its own length.
            answer.binary.assign(bytes + operation->JsonLength(), operation->BinaryLength());
        }
        operation->Stop();
        return answer;
    }

    Answer Request(const std::string& method, uint32_t id, const Json::Value& params = Json::Value()) {
        COsEvent event;
        OsCreateEvent(&event, 0, 0);
        const std::string text = Body(method, id, params);
        CRequestOperation* operation = Start(text, id, &event);
        // When no operation was made, the default `Answer` (wait -1, result -1) marks the failure.
        if (!operation) return {};
        Answer answer = Finish(operation, &event);
        OsCloseEvent(&event);
        return answer;
    }

    // Tells the emulator what to answer for `method`; `extra` may carry `params` and a Base64
    // `binary`.
    void SetAnswer(const std::string& method, const Json::Value& extra) {
        Json::Value args = extra;
        args["method"] = method;
        Emulator().Call("set_answer", args);
    }

    // Installs an emulator fault. `kind` chooses the damage and `on` chooses the method whose
    // answer receives it.
    void Fault(const Json::Value& spec) { Emulator().Call("fault", spec); }

    CDevice* device = nullptr;
};

}  // namespace

TEST_F(DeviceSessionTest, RequestGetsItsAnswer) {
    Json::Value args;
    args["params"]["state"] = "Open";
    SetAnswer("door.open", args);
    const Answer answer = Request("door.open", 41);
    ASSERT_EQ(answer.wait, 0);
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.json["id"].asUInt(), 41u);
    EXPECT_TRUE(answer.json["result"].asBool());
    EXPECT_EQ(answer.json["params"]["state"].asString(), "Open");
    // The device saw one message with our request id.
    const Json::Value record = Emulator().Call("record");
    ASSERT_EQ(record["messages"].size(), 1u);
    EXPECT_EQ(record["messages"][0]["request_id"].asUInt(), 41u);
}

TEST_F(DeviceSessionTest, OneMegabyteAnswerOverManyPacketsArrivesIntact) {
    std::string big(1024 * 1024, 0);
    // The letters cycle with step 7 modulo 26, so the 1 MiB text carries no long runs that could
    // hide a misplaced packet.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + (i * 7) % 26);
    Json::Value args;
    args["params"]["blob"] = big;
    std::string binary(70000, 0);
    // Since 13 is odd, every 256 consecutive bytes take each byte value once, zero included. The
    // binary part must therefore be taken by length and never by a terminator.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 13);
    args["binary"] = Base64(binary);
    SetAnswer("file.read", args);
    const Answer answer = Request("file.read", 42);
    ASSERT_EQ(answer.wait, 0);
    ASSERT_EQ(answer.result, 0);
    EXPECT_EQ(answer.json["params"]["blob"].asString(), big);
    EXPECT_EQ(answer.binary, binary);
}

TEST_F(DeviceSessionTest, AnswerSplitAtOddOffsetsAcrossWritesArrivesIntact) {
    Json::Value args;
    args["params"]["text"] = std::string(40000, 'q');
    SetAnswer("file.read", args);
    Json::Value fault;
    fault["kind"] = "split";
    fault["on"] = "file.read";
    // The answer is cut into separate writes at these byte offsets: on either side of 32, the
    // header size the router needs, and at points deep inside and past the 40000-byte body.
    for (int offset : {1, 3, 31, 32, 33, 35, 999, 32799, 32800, 32801, 32833, 40001}) fault["offsets"].append(offset);
    fault["gap_ms"] = 2;
    Fault(fault);
    const Answer answer = Request("file.read", 43);
    ASSERT_EQ(answer.wait, 0);
    ASSERT_EQ(answer.result, 0);
    EXPECT_EQ(answer.json["params"]["text"].asString(), std::string(40000, 'q'));
}

// Damaged answers lose themselves only: the next answer on the connection still arrives. The
// first request's answer is processed before the second's (one connection, in order), so its
// fate is known once the second has arrived.
TEST_F(DeviceSessionTest, DamagedBytesLoseOnlyTheDamagedAnswer) {
    struct Case {
        const char* name;
        Json::Value fault;
    };
    // Builds a fault aimed at `door.open`, with one optional extra key.
    auto spec = [](const char* kind, const char* key = nullptr, const char* value = nullptr) {
        Json::Value f;
        f["kind"] = kind;
        f["on"] = "door.open";
        if (key) f[key] = value;
        return f;
    };
    // Garbage whose header would claim 8 body bytes: cut as a 40-byte packet without magic.
    const char* small = "41414141414141414141414141414141080000004141414141414141414141414141414141414141";
    const Case cases[] = {
        {"corrupt magic", spec("corrupt_magic")},
        {"header claims 2 GiB", spec("oversized_body")},
        {"noise before the answer", spec("garbage", "hex", "4141414141414141414141414141414141414141414141414141414141414141")},
        {"noise that looks like a short packet", spec("garbage", "hex", small)},
    };
    SetAnswer("door.open", Json::Value(Json::objectValue));
    SetAnswer("door.close", Json::Value(Json::objectValue));
    // The pre-increments give each case a fresh pair of ids (101/102, 103/104, ...), so a late
    // answer from an earlier case cannot match a later request.
    uint32_t id = 100;
    for (const auto& c : cases) {
        Fault(c.fault);
        COsEvent first;
        OsCreateEvent(&first, 0, 0);
        const std::string text = Body("door.open", ++id);
        CRequestOperation* damaged = Start(text, id, &first);
        ASSERT_NE(damaged, nullptr) << c.name;
        // The second request is answered on the same connection after the damaged one, so its
        // arrival settles the damaged answer's fate.
        const Answer next = Request("door.close", ++id);
        EXPECT_EQ(next.wait, 0) << c.name;
        EXPECT_EQ(next.result, 0) << c.name;
        EXPECT_EQ(next.json["id"].asUInt(), id) << c.name;
        const Answer lost = Finish(damaged, &first, 0);
        // Noise ahead of a whole answer leaves that answer intact. A corrupt magic or an oversized
        // header loses the answer, so the event stays unset (258) and the result stays -1.
        if (std::string(c.name).find("noise") != std::string::npos) {
            EXPECT_EQ(lost.result, 0) << c.name;  // noise before an answer costs only the noise
        } else {
            EXPECT_EQ(lost.wait, 258) << c.name;
            EXPECT_EQ(lost.result, -1) << c.name;
        }
        OsCloseEvent(&first);
    }
}

TEST_F(DeviceSessionTest, NotificationsGoToTheirSubscriptionAndTheLoginAnswerStays) {
    // Log in at stage 1 so that the emulator pushes notifications to this connection.
    Json::Value login;
    login["stage1"] = "accept";
    Emulator().Call("set_login", login);
    Json::Value params;
    params["userName"] = "admin";
    const std::string loginText = Body("global.login", 1, params);
    CTcpPacketReceiver& receiver = device->MainConnection()->Receiver();
    // The receiver must be told to expect id 1 before the login is sent, so that the answer with
    // that id is kept aside and its event set.
    receiver.ExpectLoginAnswer(1);
    ASSERT_EQ(device->SendRpcMessage(1, loginText.data(), static_cast<uint32_t>(loginText.size()), nullptr, 0,
                                     device->MainConnection()),
              1);
    ASSERT_EQ(OsWaitEvent(receiver.LoginEvent(), kWaitMs), 0);
    uint8_t loginAnswer[512];
    const int32_t loginLength = receiver.CopyLoginAnswer(loginAnswer, sizeof(loginAnswer));
    ASSERT_GT(loginLength, 0);

    // The callback runs while the test thread waits, so the count is atomic and `text` is read
    // only after the event.
    struct Seen {
        COsEvent event;
        std::atomic<int> calls{0};
        std::string text;
    };
    Seen seen;
    OsCreateEvent(&seen.event, 0, 0);
    auto* record = new SubscriptionCallbackRecord;
    // A lambda without captures converts to the callback's function pointer type. It keeps the
    // body after the 32-byte header.
    record->callback = [](void* module, const uint8_t* packet, uint32_t length, uintptr_t, void*) -> int32_t {
        auto* s = static_cast<Seen*>(module);
        s->text.assign(reinterpret_cast<const char*>(packet) + 32, length - 32);
        ++s->calls;
        OsSetEvent(&s->event);
        return 0;
    };
    record->module = &seen;
    ASSERT_TRUE(device->AddSubscription(7, record));
    auto* duplicate = new SubscriptionCallbackRecord;
    // A second record under SID 7 is refused, and the refused record stays with its caller, which
    // deletes it.
    EXPECT_FALSE(device->AddSubscription(7, duplicate));
    delete duplicate;

    Json::Value push;
    push["json"]["method"] = "client.notifyEventStream";
    push["json"]["params"]["SID"] = 7;
    push["json"]["params"]["eventList"][0]["Code"] = "VideoMotion";
    push["request_id"] = 1;  // even with the login's request id it is no login answer
    Emulator().Call("push", push);
    ASSERT_EQ(OsWaitEvent(&seen.event, kWaitMs), 0);
    EXPECT_NE(seen.text.find("VideoMotion"), std::string::npos);
    EXPECT_EQ(seen.calls.load(), 1);

    uint8_t after[512];
    // The push is routed as a notification, so the stored login answer is unchanged in length and
    // bytes.
    ASSERT_EQ(receiver.CopyLoginAnswer(after, sizeof(after)), loginLength);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(after), loginLength),
              std::string(reinterpret_cast<char*>(loginAnswer), loginLength));
    device->RemoveSubscription(7);
    EXPECT_EQ(device->FindSubscription(7), nullptr);
    OsCloseEvent(&seen.event);
}

TEST_F(DeviceSessionTest, OperationsWithTheSameIdKeepTheirOwnEntries) {
    SetAnswer("door.open", Json::Value(Json::objectValue));
    COsEvent a, b;
    OsCreateEvent(&a, 0, 0);
    OsCreateEvent(&b, 0, 0);
    Json::Value mute;
    mute["kind"] = "mute";
    mute["on"] = "door.open";
    // Muting `door.open` keeps both operations with id 60 pending until the test sends its own
    // request.
    Fault(mute);
    const std::string text = Body("door.open", 60);
    CRequestOperation* first = Start(text, 60, &a);
    CRequestOperation* second = Start(text, 60, &b);
    ASSERT_TRUE(first && second);
    // The first caller gives up; the second still waits under the same id.
    first->Stop();
    // `FindOperation` hands out a reference that the caller releases. It finds only `second`,
    // because stopping `first` removed just its own entry.
    CDeviceOperation* found = device->FindOperation(60, kRequestOperation);
    EXPECT_EQ(found, second);
    if (found) found->Release();
    Emulator().Call("clear_faults");
    const std::string again = Body("door.open", 60);
    // With the faults cleared, the same id is sent again without a new operation, and the answer
    // goes to the one still waiting.
    ASSERT_EQ(device->SendRpcMessage(60, again.data(), static_cast<uint32_t>(again.size()), nullptr, 0,
                                     device->MainConnection()),
              1);
    const Answer answer = Finish(second, &b);
    EXPECT_EQ(answer.wait, 0);
    EXPECT_EQ(answer.result, 0);
    // Once `second` is stopped, no entry remains under id 60.
    EXPECT_EQ(device->FindOperation(60, kRequestOperation), nullptr);
    OsCloseEvent(&a);
    OsCloseEvent(&b);
}

TEST_F(DeviceSessionTest, NothingSentMeansNoOperation) {
    // With the main connection closed the send fails, so no operation is returned and no entry is
    // left under id 70.
    device->MainConnection()->Close();
    COsEvent event;
    OsCreateEvent(&event, 0, 0);
    const std::string text = Body("door.open", 70);
    EXPECT_EQ(Start(text, 70, &event), nullptr);
    EXPECT_EQ(device->FindOperation(70, kRequestOperation), nullptr);
    uint32_t connected = 1;
    EXPECT_EQ(device->GetInfo(kInfoConnected, &connected), 0);
    EXPECT_EQ(connected, 0u);
    OsCloseEvent(&event);
}
