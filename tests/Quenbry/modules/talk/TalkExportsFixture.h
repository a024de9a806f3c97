// A logged-in emulated camera with a PCM talk format, for the talk tests that go through the
// exports: what the talk callbacks delivered, and the device's side of a talk driven from the test.
#pragma once

#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Quenbry/modules/ModuleExportsFixture.h"
#include "TalkUdpPeer.h"

// What the talk callbacks delivered, by kind.
struct TalkEvents {
    struct Event {
        void* talk;
        int32_t kind;
        std::vector<uint8_t> data;
    };
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Event> events;

    static int32_t Callback(void* talk, int32_t kind, const uint8_t* data, int32_t length, int32_t, void* user) {
        auto* self = static_cast<TalkEvents*>(user);
        std::lock_guard guard(self->lock);
        self->events.push_back({talk, kind, std::vector<uint8_t>(data, data + length)});
        self->changed.notify_all();
        return 0;
    }
    size_t CountOf(int32_t kind) {
        size_t n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    bool WaitFor(int32_t kind, size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return CountOf(kind) >= count; });
    }
    std::vector<Event> Of(int32_t kind) {
        std::lock_guard guard(lock);
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

class TalkExportsTest : public ModuleExportsTest {
protected:
    void SetUp() override {
        ModuleExportsTest::SetUp();
        // The talk formats are the device's: a fresh login has none set.
        QB_TalkAudioFormat pcm{sizeof(QB_TalkAudioFormat), 0, 8000, 16, 40, {0, 0}};
        ASSERT_EQ(QB_SetDeviceMode(handle, QB_TALK_AUDIO_FORMAT, &pcm), 1);
    }

    // Tells the emulated device which states to notify and where its media end is.
    static void Configure(const std::vector<std::string>& states, uint16_t audioPort,
                          const char* mediaAddr = "127.0.0.1") {
        Json::Value talk;
        for (const std::string& s : states) talk["states"].append(s);
        talk["audio_port"] = audioPort;
        talk["video_port"] = audioPort;
        talk["media_addr"] = mediaAddr;
        Json::Value args;
        args["profile"]["talk"] = talk;
        Emulator().Call("configure", args);
    }

    QB_TalkParam Params(uint16_t rtpPort, int32_t channel = 0) {
        QB_TalkParam p{};
        p.dwSize = sizeof p;
        p.nChannel = channel;
        p.nRtpPort = rtpPort;
        p.pfnCallback = &TalkEvents::Callback;
        p.pUser = &events;
        p.nWaitMs = 3000;
        return p;
    }

    static bool Send(QB_HANDLE talk, const std::vector<uint8_t>& block) {
        QB_TalkData data{sizeof(QB_TalkData), block.data(), static_cast<uint32_t>(block.size())};
        return QB_SendTalkData(talk, &data) == 1;
    }

    // The device's "Answer" for the newest talk instance, pushed as the device would send it.
    static void PushAnswer(uint16_t audioPort, const char* mediaAddr) {
        const Json::Value talks = State()["talks"];
        Json::Value body;
        body["method"] = "client.notifyTalkState";
        body["callback"] = talks[talks.size() - 1]["proc"];
        Json::Value& state = body["params"]["state"];
        state["State"] = "Answer";
        state["Talkback"]["Audio"]["AudioPort"] = audioPort;
        state["Talkback"]["Video"]["VideoPort"] = audioPort;
        state["Talkback"]["MediaAddr"] = mediaAddr;
        Json::Value args;
        args["json"] = body;
        Emulator().Call("push", args);
    }

    static void WaitFor(const char* method, int count) {
        Json::Value args;
        args["method"] = method;
        args["count"] = count;
        Emulator().Call("wait", args);
    }

    TalkEvents events;
};
