// The record backup family through the exports against the emulated camera over real TCP:
// sessions, adding, listing and removing tasks, the refusals, and the sessions a logout ends,
// whatever the device answers to their stop.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Quenbry/modules/ModuleExportsFixture.h"

namespace {

class BackupExportsTest : public ModuleExportsTest {
protected:
    // Both times are 2018-5-1, from midnight to 12:30; the first test reads the end back from the
    // sent request as "2018-5-1 12:30:0", with no zero padding.
    static QB_BackupRestoreTask Task(const char* device, const int32_t* channels, int32_t count) {
        QB_BackupRestoreTask task{};
        task.dwSize = sizeof task;
        task.szDevice = device;
        task.pChannels = channels;
        task.nChannelCount = count;
        task.stuStartTime = {32, 2018, 5, 1, 0, 0, 0, 0};
        task.stuEndTime = {32, 2018, 5, 1, 12, 30, 0, 0};
        return task;
    }
    // The tasks of the session, into an array of `capacity` items.
    static std::vector<QB_BackupRestoreTaskInfo> Query(QB_HANDLE session, int32_t capacity) {
        // Each item carries its own dwSize before the call. nReturned starts at -1, so a count the
        // library never writes shows up as an empty result.
        std::vector<QB_BackupRestoreTaskInfo> items(static_cast<size_t>(capacity));
        for (QB_BackupRestoreTaskInfo& item : items) item.dwSize = sizeof item;
        const QB_BackupRestoreQuery query{sizeof query};
        QB_BackupRestoreTaskList list{sizeof list, items.data(), capacity, -1};
        EXPECT_EQ(QB_QueryRecordBackupRestoreTask(session, &query, &list), 1) << std::hex << QB_GetLastError();
        // A negative count gives an empty vector; otherwise the vector is cut to the items
        // returned, so a capacity of 5 with two tasks yields size 2.
        items.resize(list.nReturned < 0 ? 0 : static_cast<size_t>(list.nReturned));
        return items;
    }
    static Json::Value Backup() { return State()["backup"]; }
    // Blocks on the emulator until it has received `method` `count` times, so the state checks
    // after it see those requests; a failed wait aborts the test.
    static void WaitFor(const char* method, int count) {
        Json::Value args;
        args["method"] = method;
        args["count"] = count;
        ASSERT_TRUE(Emulator().Call("wait", args)["ok"].asBool()) << method;
    }
};

TEST_F(BackupExportsTest, TasksAreAddedListedAndRemoved) {
    QB_HANDLE session = QB_StartRecordBackupRestore(handle);
    ASSERT_NE(session, nullptr) << std::hex << QB_GetLastError();
    const int32_t first[] = {1};
    // The array holds two channels but the count is 1, so only channel 4 is sent, as the list
    // check below expects.
    const int32_t second[] = {4, 99};  // only the counted channel goes
    QB_BackupRestoreTask task = Task("cam1", first, 1);
    ASSERT_EQ(QB_AddRecordBackupRestoreTask(session, &task), 1) << std::hex << QB_GetLastError();
    task = Task("cam2", second, 1);
    ASSERT_EQ(QB_AddRecordBackupRestoreTask(session, &task), 1) << std::hex << QB_GetLastError();
    EXPECT_EQ(LastMessage("recordBackupRestore.addTask")["json"]["params"]["task"]["EndTime"], "2018-5-1 12:30:0");

    std::vector<QB_BackupRestoreTaskInfo> tasks = Query(session, 5);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_STREQ(tasks[0].szDevice, "cam1");
    EXPECT_EQ(tasks[0].nChannel, 1);
    EXPECT_STREQ(tasks[1].szDevice, "cam2");
    EXPECT_EQ(tasks[1].nChannel, 4);
    EXPECT_EQ(tasks[1].stuEndTime.nHour, 12);
    EXPECT_EQ(tasks[1].stuEndTime.nMinute, 30);
    EXPECT_EQ(tasks[1].nState, QB_BACKUP_TASK_NORMAL);
    // A short array takes what fits.
    EXPECT_EQ(Query(session, 1).size(), 1u);

    // The task is removed by the id the query reported, not by its position.
    const uint32_t ids[] = {tasks[0].nId};
    const QB_BackupRestoreTaskId remove{sizeof remove, ids, 1};
    ASSERT_EQ(QB_RemoveRecordBackupRestoreTask(session, &remove), 1) << std::hex << QB_GetLastError();
    tasks = Query(session, 5);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_STREQ(tasks[0].szDevice, "cam2");

    // A successful stop returns 0 and sets the last error to 0; the session's handle is then
    // released, as the second stop shows.
    EXPECT_EQ(QB_StopRecordBackupRestore(session), 0);
    EXPECT_EQ(QB_GetLastError(), 0);
    WaitFor("recordBackupRestore.destroy", 1);
    EXPECT_EQ(Backup()["instances"].size(), 0u);
    EXPECT_EQ(QB_StopRecordBackupRestore(session), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
}

TEST_F(BackupExportsTest, IncompleteInputIsRefusedBeforeAnythingIsSent) {
    QB_HANDLE session = QB_StartRecordBackupRestore(handle);
    ASSERT_NE(session, nullptr);
    const int32_t channels[] = {1};
    // The four refusals are an empty device name, a null device name, a null channel array and a
    // channel count of 0.
    const QB_BackupRestoreTask refused[] = {Task("", channels, 1), Task(nullptr, channels, 1),
                                            Task("cam1", nullptr, 1), Task("cam1", channels, 0)};
    for (const QB_BackupRestoreTask& task : refused) {
        EXPECT_EQ(QB_AddRecordBackupRestoreTask(session, &task), 0);
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    }
    EXPECT_EQ(QB_AddRecordBackupRestoreTask(session, nullptr), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    // A null id array is refused even though its count says one id follows.
    const QB_BackupRestoreTaskId noIds{sizeof noIds, nullptr, 1};
    EXPECT_EQ(QB_RemoveRecordBackupRestoreTask(session, &noIds), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    const QB_BackupRestoreQuery query{sizeof query};
    QB_BackupRestoreTaskList noArray{sizeof noArray, nullptr, 5, 0};
    EXPECT_EQ(QB_QueryRecordBackupRestoreTask(session, &query, &noArray), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    const QB_BackupRestoreTask task = Task("cam1", channels, 1);
    // The address of a plain integer does not name a session, so the handle is refused.
    int32_t notASession = 0;
    EXPECT_EQ(QB_AddRecordBackupRestoreTask(&notASession, &task), 0);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    // All three counts are zero, so each refusal above was decided before any request reached the
    // device.
    EXPECT_EQ(Count("recordBackupRestore.addTask") + Count("recordBackupRestore.removeTask") +
                  Count("recordBackupRestore.getTasks"),
              0);
}

TEST_F(BackupExportsTest, LogoutEndsEverySession) {
    ASSERT_NE(QB_StartRecordBackupRestore(handle), nullptr);
    ASSERT_NE(QB_StartRecordBackupRestore(handle), nullptr);
    EXPECT_EQ(Backup()["instances"].size(), 2u);
    ASSERT_EQ(QB_Logout(handle), 1);
    handle = nullptr;
    // Two destroys, one for each session the logout ended.
    WaitFor("recordBackupRestore.destroy", 2);
    EXPECT_EQ(Backup()["instances"].size(), 0u);
}

TEST_F(BackupExportsTest, SessionsWhoseStopFailsAtLogoutAreFreedToo) {
    QB_HANDLE first = QB_StartRecordBackupRestore(handle);
    QB_HANDLE second = QB_StartRecordBackupRestore(handle);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Json::Value args;
    args["method"] = "recordBackupRestore.stop";
    args["mode"] = "error";
    args["code"] = 0x10070001;
    // From here on, every stop the device receives is answered with this error.
    Emulator().Call("set_answer", args);

    // Refused by the device: the session stays open and can be stopped again.
    EXPECT_EQ(QB_StopRecordBackupRestore(first), -1);
    // The device's refusal surfaces as -1, not as its own error code.
    EXPECT_EQ(QB_GetLastError(), -1);
    ASSERT_EQ(QB_Logout(handle), 1);
    handle = nullptr;
    // Three stops: the refused one above, then one for each session at logout. Both handles are
    // invalid afterwards, although their stops failed again.
    WaitFor("recordBackupRestore.stop", 3);
    EXPECT_EQ(QB_StopRecordBackupRestore(first), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_StopRecordBackupRestore(second), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(Count("recordBackupRestore.stop"), 3);
}

}  // namespace
