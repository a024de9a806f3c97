// Bodies and answers of the record backup requests: the task object with its times and only the
// counted channels, refused blocks, the id list, the task decoder's words, cuts and re-use, and
// the add-task copier's cut points.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "BackupRecords.h"
#include "QBProtocolStack/ReqTestFixture.h"
#include "recordBackupRestore/ReqRecordBackupRestoreAddTask.h"
#include "recordBackupRestore/ReqRecordBackupRestoreGetTasks.h"
#include "recordBackupRestore/ReqRecordBackupRestoreRemoveTask.h"

namespace {

using BackupRequestsTest = ReqTest;

// Both times are shared by the add-task test. The expected body writes them without zero padding,
// so kStart goes out as "2018-5-1 0:0:0".
const SdkTimeRecord kStart{32, 2018, 5, 1, 0, 0, 0, 0};
const SdkTimeRecord kEnd{32, 2018, 5, 1, 12, 30, 0, 0};

// The block's count of 2 limits the body to the first two channels, so 9 never appears. The
// expected text lists the task's keys in alphabetical order.
TEST_F(BackupRequestsTest, AddTaskSendsTheCountedChannelsAndTheTimes) {
    const int32_t channels[] = {3, 5, 9};
    // The block's fields are, in order: device, channel array, channel count, start pointer and
    // end pointer.
    BackupTaskBlock block{"dev1", channels, 2, &kStart, &kEnd};
    CReqRecordBackupRestoreAddTask add;
    add.SetParams(kEnvelope, block);
    EXPECT_EQ(EncodeBody(add),
              EnvelopeBody("recordBackupRestore.addTask",
                           "{ \"task\" : { \"Channels\" : [ 3, 5 ], \"Device\" : \"dev1\", \"EndTime\" : \"2018-5-1 "
                           "12:30:0\", \"StartTime\" : \"2018-5-1 0:0:0\" } }"));

    // Each row breaks exactly one rule: an empty or null device, a null channel array, a zero
    // count, or a null start or end time.
    const BackupTaskBlock refused[] = {
        {"", channels, 2, &kStart, &kEnd},      {nullptr, channels, 2, &kStart, &kEnd},
        {"dev1", nullptr, 2, &kStart, &kEnd},   {"dev1", channels, 0, &kStart, &kEnd},
        {"dev1", channels, 2, nullptr, &kEnd},  {"dev1", channels, 2, &kStart, nullptr},
    };
    for (const BackupTaskBlock& b : refused) {
        // A fresh request for each row keeps every refusal independent of the parameters set
        // before it.
        CReqRecordBackupRestoreAddTask request;
        request.SetParams(kEnvelope, b);
        EXPECT_EQ(EncodeBody(request), "<none>");
    }
}

TEST_F(BackupRequestsTest, RemoveTaskSendsTheIdsOrNothing) {
    const uint32_t ids[] = {7, 9};
    CReqRecordBackupRestoreRemoveTask remove;
    remove.SetParams(kEnvelope, ids, 2);
    EXPECT_EQ(EncodeBody(remove), EnvelopeBody("recordBackupRestore.removeTask", "{ \"tasks\" : [ 7, 9 ] }"));
    // The same object is re-used with a count of 0. This shows that SetParams replaces the earlier
    // ids and that an empty list sends nothing.
    remove.SetParams(kEnvelope, ids, 0);
    EXPECT_EQ(EncodeBody(remove), "<none>");
}

TEST_F(BackupRequestsTest, GetTasksReadsEachTaskInOrderAndDropsEarlierAnswers) {
    CReqRecordBackupRestoreGetTasks tasks;
    // The device name is 70 characters, but the decoded szDevice keeps only the first 63 of them.
    const std::string longDevice(70, 'd');
    // The first task mixes unpadded and zero-padded time text, and both forms decode. The second
    // task has a lowercase state word and a number where a time string belongs.
    ASSERT_EQ(ParseAnswer(tasks, R"({"result": true, "params": {"tasks": [
        {"Id": 4, "Device": ")" + longDevice + R"(", "Channel": 2, "StartTime": "2018-5-1 0:0:0",
         "EndTime": "2018-05-01 12:30:00", "Progress": "2018-5-1 6:0:0", "State": "Finished"},
        {"Id": 5, "State": "running", "StartTime": 17}]}})"),
              0);
    ASSERT_EQ(tasks.Tasks().size(), 2u);
    const BackupRestoreTaskInfo& first = tasks.Tasks()[0];
    EXPECT_EQ(first.dwSize, 176u);
    EXPECT_EQ(first.nId, 4u);
    EXPECT_EQ(std::string(first.szDevice), std::string(63, 'd'));
    EXPECT_EQ(first.nChannel, 2);
    EXPECT_EQ(first.stuEndTime.nHour, 12);
    EXPECT_EQ(first.stuEndTime.nMinute, 30);
    EXPECT_EQ(first.stuProgress.nHour, 6);
    EXPECT_EQ(first.nState, QB_BACKUP_TASK_FINISHED);
    const BackupRestoreTaskInfo& second = tasks.Tasks()[1];
    EXPECT_EQ(second.nState, QB_BACKUP_TASK_NORMAL);  // the word is compared case and all
    EXPECT_EQ(second.stuStartTime.dwSize, 0u);        // no text: the record stays all zero

    // A refused answer returns -1 and empties the list, even though it carries a task, so no
    // earlier result survives.
    EXPECT_EQ(ParseAnswer(tasks, R"({"result": false, "params": {"tasks": [{"Id": 1}]}})"), -1);
    EXPECT_TRUE(tasks.Tasks().empty());
    // An accepted answer without params returns 0 and also leaves the list empty.
    EXPECT_EQ(ParseAnswer(tasks, R"({"result": true})"), 0);
    EXPECT_TRUE(tasks.Tasks().empty());
}

// The copier measures source.dwSize to decide which times to take. startEnd is the first byte
// after stuStartTime. One byte short of it copies no time; exactly startEnd copies the start but
// not the end; the full size copies both. nChannelCount is copied in every case.
TEST_F(BackupRequestsTest, AddTaskCopierTakesEachTimeOnlyWhenBothRecordsHoldIt) {
    const int32_t channels[] = {1};
    AddBackupRestoreTask source{sizeof(AddBackupRestoreTask), "dev", channels, 1, {32, 2020, 1, 2, 3, 4, 5, 0},
                                {32, 2021, 6, 7, 8, 9, 10, 0}};
    struct Case {
        uint32_t sourceSize;
        int32_t startYear;
        int32_t endYear;
    };
    const uint32_t startEnd = offsetof(AddBackupRestoreTask, stuStartTime) + sizeof(QB_SdkTime);
    const Case cases[] = {
        {startEnd - 1, 0, 0},
        {startEnd, 2020, 0},
        {sizeof(AddBackupRestoreTask), 2020, 2021},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceSize);
        source.dwSize = c.sourceSize;
        AddBackupRestoreTask destination{};
        // The destination is given its full size and full time sizes, so only the source's dwSize
        // limits the copy.
        destination.dwSize = sizeof destination;
        destination.stuStartTime.dwSize = destination.stuEndTime.dwSize = sizeof(QB_SdkTime);
        ParamConvertAddBackupRestoreTask(&source, &destination);
        EXPECT_EQ(destination.nChannelCount, 1);
        EXPECT_EQ(destination.stuStartTime.nYear, c.startYear);
        EXPECT_EQ(destination.stuEndTime.nYear, c.endYear);
    }
}

}  // namespace
