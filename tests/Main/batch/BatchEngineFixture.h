// The batch job engine's end-to-end fixture: a workbook made with openpyxl, the sheet reader,
// the worker task on loop 3's real thread, emulated devices over loopback TCP, the result
// handler on loop 1 under the offscreen QApplication, and the result column read back with
// openpyxl.
#pragma once

#include "Main/workbook/ReadColumn.h"
#include "support/DeviceEmulator.h"

#include "pages/BatchPage.h"
#include "app/LanguageTable.h"
#include "QtTestWait.h"
#include "workbook/SaveToExcel.h"
#include "batch/BatchScheduler.h"

#include <SFMessageLoops.h>
#include <SFStreamConvert.h>

#include <ostrynet.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace workbook_test;
using testsupport::DeviceEmulator;

namespace batch_engine_test {

// Translates the key with TranslateText and converts the result to code page 65001 (UTF-8), so the
// expected text has the same form as the cells that openpyxl reads back.
inline std::string Utf8(const wchar_t* key) {
    SF_SOFT_BASE::CSFStreamConvert convert(TranslateText(key), 65001);
    return convert.GetMultiByteString();
}

// The page gives its own address as its window, so a test can check that a message box's parent
// equals m_page.get().
class FakePage : public IBatchPage {
public:
    void* GetUIWnd() override { return this; }
};

// One captured message-box call: its text, its title and the parent window it was given.
struct Shown {
    std::wstring message;
    std::wstring title;
    void* parent;
};

class BatchEngine : public ::testing::Test {
protected:
    // A function-local static, so the four-device emulator is built on first use and shared by
    // every BatchEngine test in the process; SetUp resets it rather than building a new one.
    static DeviceEmulator& Devices() {
        static DeviceEmulator emulator(DeviceEmulator::Options{"", 4});
        return emulator;
    }

    // The message-box handler is installed before the scheduler is created, so any box a job shows
    // is captured. The workbook is then written by the script, which gets the four emulator ports
    // and a firmware path. BatchPageBusy is set true so that tests can check that a finished job
    // clears it.
    void SetUp() override {
        Devices().Reset();
        ASSERT_EQ(ONET_Init(nullptr, nullptr), 1);
        ASSERT_EQ(m_loops.Start(), 1);
        // Records each box instead of showing it, and returns 1 to the caller.
        SetMessageBoxHandler([this](const std::wstring& message, const std::wstring& title, void* parent, int, int) {
            m_shown.push_back({message, title, parent});
            return 1;
        });
        m_page = std::make_shared<FakePage>();
        m_engine = CBatchScheduler::Create(m_page);
        m_workbook = m_dir.path() + "/batch.xlsx";
        std::string output;
        const std::string cmd = "/usr/bin/python3 " + Quote(ENGINE_FIXTURE_SCRIPT) + " " + Quote(m_workbook) + " " +
                                std::to_string(Devices().Port(0)) + " " + std::to_string(Devices().Port(1)) + " " +
                                std::to_string(Devices().Port(2)) + " " + std::to_string(Devices().Port(3)) + " " +
                                Quote(m_dir.path() + "/firmware.bin") + " 2>&1";
        // The script's stderr is merged into its output, and the command itself is printed when
        // the script exits nonzero.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        BatchPageBusy = true;
    }

    void TearDown() override {
        // The loops are stopped first, so no task still running on them can reach the handler or
        // the network library after those are removed.
        m_loops.Stop();
        SetMessageBoxHandler({});
        ONET_Cleanup();
    }

    template <class Record, class Read>
    std::vector<Record> ReadSheet(Read read) {
        CSaveToExcel excel;
        EXPECT_TRUE(excel.OpenExcel(m_workbook));
        std::vector<Record> records;
        (excel.*read)(records);
        excel.CloseExcel();
        return records;
    }

    bool WaitForMessage() {
        // Pumps Qt events until the handler has captured a box, giving up after 30000 ms.
        return ProcessEventsUntil([this] { return !m_shown.empty(); }, 30000);
    }

    int Events(int device, const char* kind) {
        int count = 0;
        Json::Value args;
        args["device"] = device;
        const Json::Value record = Devices().Call("record", args);
        // Counts the device's recorded events whose "event" field equals kind, adding each
        // comparison's bool result to the count.
        for (const Json::Value& e : record["events"]) count += e["event"].asString() == kind;
        return count;
    }

    // True once the device has received that many requests of the method.
    bool WaitForMethod(int device, const char* method, int count = 1) {
        Json::Value args;
        args["device"] = device;
        args["method"] = method;
        args["count"] = count;
        args["timeout_ms"] = 10000;
        const Json::Value reply = Devices().Call("wait", args);
        // A reply without an "ok" member counts as ok, so only "seen" decides the result.
        return reply.get("ok", true).asBool() && reply["seen"].asInt() >= count;
    }

    Json::Value State(int device) {
        Json::Value args;
        args["device"] = device;
        return Devices().Call("state", args);
    }

    // Replaces top-level members of a device's profile until the next test.
    void Configure(int device, const Json::Value& members) {
        Json::Value args;
        args["device"] = device;
        args["profile"] = members;
        // ASSERT inside a void helper only returns from this helper; the calling test still
        // continues.
        ASSERT_TRUE(Devices().Call("configure", args)["ok"].asBool());
    }

    Json::Value Config(int device, const char* name) {
        Json::Value args;
        args["device"] = device;
        // Reads one top-level member of the device's current config, such as "Network" or
        // "AccessFilter".
        return Devices().Call("state", args)["config"][name];
    }

    TempDir m_dir;
    std::string m_workbook;
    QuivraBase::CSFMessageLoops m_loops;
    std::shared_ptr<FakePage> m_page;
    std::shared_ptr<CBatchScheduler> m_engine;
    // Filled by the handler, once for each message box in the order they are shown.
    std::vector<Shown> m_shown;
};

}  // namespace batch_engine_test
