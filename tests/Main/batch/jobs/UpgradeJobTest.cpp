// The firmware upgrade end to end: four emulated devices, at most three at a time, progress
// from the network library's thread, and the timer (with a short period) timing out devices.
#include "Main/batch/BatchEngineFixture.h"

#include <SFConcreteTask.h>
#include <SFMessageLoopManager.h>

#include <cstring>

#include <future>

namespace {

using namespace batch_engine_test;

class UpgradeJob : public BatchEngine {
protected:
    void Upgrade(int device, const char* outcome, int polls) {
        Json::Value members;
        members["upgrade"]["outcome"] = outcome;
        members["upgrade"]["polls"] = polls;
        Configure(device, members);
    }

    // Returns once loop 3 has run every task posted to it before: the start tasks of all
    // devices the scheduler has handed out so far.
    static void DrainWorker() {
        struct Marker {
            std::promise<void> reached;
            void Reach() { reached.set_value(); }
        };
        auto marker = std::make_shared<Marker>();
        std::future<void> reached = marker->reached.get_future();
        QuivraBase::CSFMessageLoopManager::GetInstance()->GetMessageLoop(QuivraBase::ML_SDK)->PostTask(
            QuivraBase::CreateTask(&Marker::Reach, marker));
        reached.wait();
    }
};

TEST_F(UpgradeJob, StartsThreeAtATimeAndReportsEveryOutcome) {
    Upgrade(0, "succeed", 0);
    Upgrade(1, "fail", 0);
    auto rows = ReadSheet<DEVICE_BATCHTEMPLATE>(&CSaveToExcel::ReadUpgradeSheet);
    ASSERT_EQ(rows.size(), 4u);
    std::strcpy(rows[2].szPassword, "wrong-pass");
    m_engine->StartUpgrade(rows);
    EXPECT_EQ(m_engine->UpgradeNextIndex(), 3);
    // Until loop 1 hears of a finished device, the fourth one has not been asked for.
    DrainWorker();
    EXPECT_EQ(Events(3, "connect"), 0);

    ASSERT_TRUE(WaitForMessage());
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].message, TranslateText(L"upgread done,please check excel."));
    EXPECT_EQ(m_shown[0].title, TranslateText(L"Attention"));
    EXPECT_FALSE(BatchPageBusy);

    const auto column = ReadColumnWithOpenpyxl(m_workbook, 1, 6);
    EXPECT_EQ(column.at(2), Utf8(L"Success"));
    EXPECT_EQ(column.at(3), Utf8(L"File send completed,upgrade failed"));
    EXPECT_EQ(column.at(4), Utf8(L"password error"));
    EXPECT_EQ(column.at(5), Utf8(L"Success"));
    EXPECT_EQ(State(0)["upgrade"]["received"].asInt(), 256 * 64);
    EXPECT_EQ(State(3)["upgrade"]["state"].asString(), "Succeeded");
    // Successful devices were left with their handles cleared.
    EXPECT_EQ(m_engine->UpgradeDevices()[0]->lLoginHandle, 0);
}

TEST_F(UpgradeJob, RunningDevicesTimeOutAfterTwoTicksWhileAWaitingOneDoesNotAge) {
    // Devices 0 to 2 take the file and then never finish; device 3 waits for a slot through
    // their three ticks and then succeeds.
    for (int d = 0; d < 3; ++d) Upgrade(d, "succeed", 1000000);
    Upgrade(3, "succeed", 0);
    m_engine->SetUpgradeTimerInterval(800);
    auto rows = ReadSheet<DEVICE_BATCHTEMPLATE>(&CSaveToExcel::ReadUpgradeSheet);
    m_engine->StartUpgrade(rows);

    ASSERT_TRUE(ProcessEventsUntil([this] { return m_engine->UpgradeNextIndex() == 4; }, 30000));
    // The waiting device was handed out by the time-outs, with no tick counted against it.
    EXPECT_EQ(m_engine->UpgradeDevices()[3]->dwTickCount, 0u);
    for (int d = 0; d < 3; ++d) EXPECT_EQ(m_engine->UpgradeDevices()[d]->dwTickCount, 3u) << d;

    ASSERT_TRUE(WaitForMessage());
    EXPECT_EQ(m_shown.size(), 1u);
    const auto column = ReadColumnWithOpenpyxl(m_workbook, 1, 6);
    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(column.at(row), Utf8(L"File send completed,OverTime(Check whether the upgrade is succeed)")) << row;
    EXPECT_EQ(column.at(5), Utf8(L"Success"));
    // The timed-out upgrades were stopped and their sessions closed on the worker.
    for (int d = 0; d < 3; ++d) EXPECT_TRUE(WaitForMethod(d, "global.logout")) << d;
}

TEST_F(UpgradeJob, AnEmptySheetEndsAtOnce) {
    std::vector<DEVICE_BATCHTEMPLATE> none;
    m_engine->StartUpgrade(none);
    ASSERT_TRUE(WaitForMessage());
    EXPECT_EQ(m_shown.at(0).message, TranslateText(L"upgread done,please check excel."));
    EXPECT_FALSE(BatchPageBusy);
}

}  // namespace
