// The PTZ family through the exports against the emulated PTZ camera over real TCP.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Manager.h"
#include "device/DeviceFunMdl.h"
#include "modules/ptz/PTZFunMdl.h"
#include "Quenbry/modules/ModuleExportsFixture.h"

namespace {

class PtzExportsTest : public ModuleExportsTest {
protected:
    // Every test starts a PTZ instance on channel 0 of the base fixture's login. If it fails, the
    // test stops here.
    void SetUp() override {
        ModuleExportsTest::SetUp();
        ptz = QB_StartPTZ(handle, 0);
        ASSERT_NE(ptz, nullptr) << std::hex << QB_GetLastError();
    }

    // The final field of the control record is passed as 0 on every call.
    int32_t Control(int32_t command, void* param) {
        QB_PTZControlParam control{sizeof(control), command, param, 0};
        return QB_ControlPTZ(ptz, &control);
    }
    // Takes the record by value and passes its address, so a braced temporary can be given inline.
    // The assertion prints the command and the last error in hex.
    template <class Record>
    void Run(int32_t command, Record record) {
        ASSERT_EQ(Control(command, &record), 1) << "command " << command << std::hex << " " << QB_GetLastError();
    }
    // Reads channel "0" of the emulator's PTZ state; Position compares against Vector's
    // three-element array.
    static Json::Value Camera() { return State()["ptz"]["0"]; }
    static Json::Value Position() { return Camera()["position"]; }
    static Json::Value Vector(double x, double y, double z) {
        Json::Value v;
        v.append(x);
        v.append(y);
        v.append(z);
        return v;
    }

    QB_HANDLE ptz = nullptr;
};

// A sized zero vector, passed as the speed where a move has no speed of its own.
constexpr QB_PtzVector kNoVector{sizeof(QB_PtzVector), 0, 0, 0};

TEST_F(PtzExportsTest, MovesAndLensCommandsMoveTheCamera) {
    // The last field of 1 leaves the speed out even though it is filled with 9s. A last field of
    // 0, as two lines down, sends it: the camera's speed becomes (1, 1, 0).
    Run(QB_PTZ_MOVE_ABSOLUTELY, QB_PtzMoveParam{40, {16, 0.5f, 0.25f, 1}, {16, 9, 9, 9}, 1});
    EXPECT_EQ(Position(), Vector(0.5, 0.25, 1));
    // A move without a speed sends the position only.
    const Json::Value params = LastMessage("ptz.moveAbsolutely")["json"]["params"];
    EXPECT_EQ(params.getMemberNames(), std::vector<std::string>{"position"});

    // The relative move adds 0.25 to pan: 0.5 + 0.25 = 0.75.
    Run(QB_PTZ_MOVE_RELATIVELY, QB_PtzMoveParam{40, {16, 0.25f, 0, 0}, {16, 1, 1, 0}, 0});
    EXPECT_EQ(Position(), Vector(0.75, 0.25, 1));
    EXPECT_EQ(Camera()["speed"], Vector(1, 1, 0));
    // The emulator's result is pan and tilt each raised by 0.25 and zoom set to 2: (0.75, 0.25, 1)
    // → (1, 0.5, 2).
    Run(QB_PTZ_MOVE_DIRECTLY, QB_PtzMoveParam{40, {16, 0.25f, 0.25f, 2}, kNoVector, 1});
    EXPECT_EQ(Position(), Vector(1, 0.5, 2));
    // A continuous pan of 0.5 moves 1 → 1.5 and records the 30 as the moving timeout. The stop
    // below clears it.
    Run(QB_PTZ_MOVE_CONTINUOUSLY, QB_PtzMoveContinuouslyParam{24, {16, 0.5f, 0, 0}, 30});
    EXPECT_EQ(Position(), Vector(1.5, 0.5, 2));
    EXPECT_EQ(Camera()["moving"]["timeout"], 30);
    Run(QB_PTZ_STOP_MOVE, QB_PtzEmptyParam{4});
    EXPECT_TRUE(Camera()["moving"].isNull());

    Run(QB_PTZ_FOCUS_MANUALLY, QB_PtzChangeParam{8, 0.5f});
    Run(QB_PTZ_ADJUST_IRIS, QB_PtzChangeParam{8, -0.25f});
    Run(QB_PTZ_SET_HOME_POSITION, QB_PtzEmptyParam{4});
    Run(QB_PTZ_MOVE_ABSOLUTELY, QB_PtzMoveParam{40, {16, 0, 0, 0}, kNoVector, 1});
    Run(QB_PTZ_GOTO_HOME_POSITION, QB_PtzEmptyParam{4});
    Run(QB_PTZ_MENU_CONTROL, QB_PtzMenuKeyParam{8, QB_PTZ_KEY_MENU});
    Run(QB_PTZ_AUX_CONTROL, QB_PtzAuxParam{sizeof(QB_PtzAuxParam), "Light", 1});
    Run(QB_PTZ_RESTART, QB_PtzEmptyParam{4});
    const Json::Value camera = Camera();
    // Home was set at (1.5, 0.5, 2). The move to zero then the home command bring the camera back
    // there.
    EXPECT_EQ(camera["position"], Vector(1.5, 0.5, 2));
    EXPECT_EQ(camera["focus"], 0.5);
    EXPECT_EQ(camera["iris"], -0.25);
    EXPECT_EQ(camera["menu"][0], "Menu");
    EXPECT_EQ(camera["aux"]["Light"], true);
    EXPECT_EQ(camera["restarts"], 1);
}

TEST_F(PtzExportsTest, PresetsToursAndPatternsAreStored) {
    Run(QB_PTZ_MOVE_ABSOLUTELY, QB_PtzMoveParam{40, {16, 0.5f, 0.5f, 1}, kNoVector, 1});
    QB_PtzNamedItemParam door{76, {72, 1, "Door"}};
    Run(QB_PTZ_SET_PRESET, door);
    Run(QB_PTZ_MOVE_ABSOLUTELY, QB_PtzMoveParam{40, {16, 0, 0, 0}, kNoVector, 1});
    // With a last field of 1 only the index is sent; with 0, as in the next call, the speed goes
    // too.
    Run(QB_PTZ_GOTO_PRESET, QB_PtzGotoPresetParam{28, 1, {16, 1, 1, 0}, 1});
    EXPECT_EQ(Position(), Vector(0.5, 0.5, 1));
    EXPECT_EQ(LastMessage("ptz.gotoPreset")["json"]["params"].getMemberNames(), std::vector<std::string>{"index"});
    Run(QB_PTZ_GOTO_PRESET, QB_PtzGotoPresetParam{28, 1, {16, 1, 1, 0}, 0});
    EXPECT_EQ(LastMessage("ptz.gotoPreset")["json"]["params"]["speed"], Vector(1, 1, 0));

    // A record too short for its item sends index 0 and an empty name.
    Run(QB_PTZ_SET_TOUR, QB_PtzNamedItemParam{40, {72, 2, "Round"}});
    EXPECT_EQ(LastMessage("ptz.setTour")["json"]["params"]["name"], "");
    Run(QB_PTZ_SET_TOUR, QB_PtzNamedItemParam{76, {72, 2, "Round"}});
    // Adds preset 1 as a point of tour 2.
    Run(QB_PTZ_ADD_TOUR_POINT, QB_PtzTourPointParam{12, 2, 1});
    Run(QB_PTZ_START_TOUR, QB_PtzIndexParam{8, 2});
    EXPECT_EQ(Camera()["touring"], 2);
    Run(QB_PTZ_STOP_TOUR, QB_PtzIndexParam{8, 2});
    Run(QB_PTZ_AUTO_TOUR, QB_PtzEmptyParam{4});

    Run(QB_PTZ_START_PATTERN_RECORD, QB_PtzNamedItemParam{76, {72, 3, "Sweep"}});
    Run(QB_PTZ_MOVE_RELATIVELY, QB_PtzMoveParam{40, {16, 0.25f, 0, 0}, kNoVector, 1});
    Run(QB_PTZ_STOP_PATTERN_RECORD, QB_PtzIndexParam{8, 3});
    Run(QB_PTZ_MOVE_ABSOLUTELY, QB_PtzMoveParam{40, {16, 0, 0, 0}, kNoVector, 1});
    Run(QB_PTZ_START_PATTERN_REPLAY, QB_PtzIndexParam{8, 3});
    // The pattern recorded a 0.25 pan from (0.5, 0.5, 1). Replaying it after the move to zero ends
    // at (0.75, 0.5, 1).
    EXPECT_EQ(Position(), Vector(0.75, 0.5, 1));
    Run(QB_PTZ_STOP_PATTERN_REPLAY, QB_PtzIndexParam{8, 3});

    Json::Value camera = Camera();
    EXPECT_EQ(camera["presets"]["1"]["name"], "Door");
    EXPECT_EQ(camera["tours"]["2"]["name"], "Round");
    EXPECT_EQ(camera["tours"]["2"]["points"][0], 1);
    EXPECT_EQ(camera["patterns"]["3"]["name"], "Sweep");
    EXPECT_EQ(camera["auto_tour"], true);

    // The queries of the system information family read them back on an instance of their own.
    auto* module = static_cast<CPTZFunMdl*>(GetManager().Module(kSlotPTZ));
    CDevice* device = nullptr;
    // Checking out the device takes a reference; ReleaseDevice at the end returns it, after the
    // instance is destroyed.
    ASSERT_EQ(GetManager().DeviceModule()->Registry()->CheckDevice(handle, 1, &device), 0);
    int32_t result = -1;
    const uint32_t instance = module->CreateInstance(device, 0, &result);
    // An instance id of 0 means creation failed; `result` receives the reason.
    ASSERT_NE(instance, 0u);
    std::vector<PtzListEntry> presets;
    EXPECT_EQ(module->GetPresets(device, presets, instance, 0), 0);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, "Door");
    QB_PtzProtocolCaps caps{};
    caps.dwSize = sizeof caps;
    EXPECT_EQ(module->GetProtocolCaps(device, &caps, instance, 0), 0);
    EXPECT_EQ(caps.nPresetMax, 255);
    EXPECT_STREQ(caps.szAuxs[1], "Wiper");
    // Instance 0 is rejected as an invalid parameter before anything is read.
    EXPECT_EQ(module->GetTours(device, presets, 0, 0), QB_ERROR_INVALID_PARAM);
    module->DestroyInstance(device, instance);
    GetManager().DeviceModule()->Registry()->ReleaseDevice(device);

    Run(QB_PTZ_REMOVE_TOUR_POINT, QB_PtzTourPointParam{12, 2, 1});
    Run(QB_PTZ_REMOVE_TOUR, QB_PtzIndexParam{8, 2});
    // Removing tour 0, which was never set, is still accepted.
    Run(QB_PTZ_REMOVE_TOUR, QB_PtzIndexParam{8, 0});
    Run(QB_PTZ_REMOVE_PATTERN, QB_PtzIndexParam{8, 3});
    Run(QB_PTZ_REMOVE_PRESET, QB_PtzIndexParam{8, 1});
    camera = Camera();
    EXPECT_TRUE(camera["presets"].empty() && camera["tours"].empty() && camera["patterns"].empty()) << camera;
    // The device's refusal comes back as the decoder's code.
    QB_PtzIndexParam gone{8, 1};
    EXPECT_EQ(Control(QB_PTZ_REMOVE_PRESET, &gone), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_ANSWER);
}

TEST_F(PtzExportsTest, RefusedCommandsAndRecords) {
    QB_PtzEmptyParam empty{4};
    // Counts the messages these refusals could send, to show below that none reached the device.
    const int before = Count("ptz.restartPtz") + Count("ptz.stopMove");
    EXPECT_EQ(Control(27, &empty), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    EXPECT_EQ(Control(-1, &empty), 0);
    EXPECT_EQ(Control(QB_PTZ_STOP_MOVE, nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    // A zero size in the item record and a zero size in the control record are each refused on
    // their own.
    QB_PtzEmptyParam zero{0};
    EXPECT_EQ(Control(QB_PTZ_STOP_MOVE, &zero), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    QB_PTZControlParam noSize{0, QB_PTZ_STOP_MOVE, &empty, 0};
    EXPECT_EQ(QB_ControlPTZ(ptz, &noSize), 0);
    EXPECT_EQ(Count("ptz.restartPtz") + Count("ptz.stopMove"), before) << "nothing refused was sent";
    EXPECT_EQ(QB_StartPTZ(handle, 7), nullptr) << "the camera has one channel";
    EXPECT_EQ(QB_StartPTZ(nullptr, 0), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST_F(PtzExportsTest, StopSucceedsOnceTheHandleIsClosedEvenWhenTheAnswerIsLate) {
    Json::Value late;
    late["method"] = "ptz.destroy";
    late["delay_ms"] = 300;
    // The emulator answers ptz.destroy 300 ms late. The stop must not wait for that answer to drop
    // the handle.
    Emulator().Call("set_answer", late);
    EXPECT_EQ(QB_StopPTZ(ptz), 0);
    EXPECT_EQ(static_cast<CPTZFunMdl*>(GetManager().Module(kSlotPTZ))->HandleCount(), 0u);
    QB_PtzEmptyParam empty{4};
    EXPECT_EQ(Control(QB_PTZ_STOP_MOVE, &empty), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    // A second stop on the closed handle returns -1 with an invalid-handle error.
    EXPECT_EQ(QB_StopPTZ(ptz), -1);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST_F(PtzExportsTest, LogoutClosesTheInstances) {
    ASSERT_NE(QB_StartPTZ(handle, 0), nullptr);
    // The fixture's instance plus this one make two on the camera.
    EXPECT_EQ(State()["ptz_instances"], 2);
    QB_Logout(handle);
    handle = nullptr;
    Json::Value wait;
    wait["method"] = "ptz.destroy";
    wait["count"] = 2;
    // Waits until the emulator has received both ptz.destroy calls that logout sends.
    EXPECT_TRUE(Emulator().Command("wait", wait)["ok"].asBool());
    EXPECT_EQ(static_cast<CPTZFunMdl*>(GetManager().Module(kSlotPTZ))->HandleCount(), 0u);
}

}  // namespace
