// Download against the emulated recorder: one file and a span of files, byte for byte, the
// progress the host sees, and the failures that leave nothing behind.
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "Quenbry/modules/recordfind/RecorderFixture.h"

using namespace std::chrono_literals;

namespace {

using namespace recorder;

// Shared between the thread that runs the progress callback and the test thread. Every field is
// written and read under mutex, and changed is signalled after each callback so a waiter can test
// its predicate again.
struct Progress {
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t total = 0;
    uint32_t position = 0;
    int calls = 0;
};

// QB_DownloadRecord is given this as its progress callback. It keeps only the latest total and
// position and counts the calls, so the test can tell that the file came in several pieces. The
// first pointer and the two int32 arguments are ignored.
void OnProgress(void*, uint64_t total, uint32_t position, int32_t, int32_t, void* user) {
    auto* p = static_cast<Progress*>(user);
    std::lock_guard lock(p->mutex);
    p->total = total;
    p->position = position;
    ++p->calls;
    p->changed.notify_all();
}

// Reads the whole local file into a byte vector. A file that cannot be opened gives an empty
// vector, so the byte comparison fails instead of the test stopping with an exception.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits until the download has written all it expects; the last answer of QB_GetDownloadPos.
QB_DownloadPos WaitWritten(QB_HANDLE download) {
    // The counters start at zero, so the loop cannot end before the library reports a nonzero
    // total.
    QB_DownloadPos pos{sizeof pos, 0, 0, 0};
    // Polls every 5 ms for up to 10 s. On timeout the last position is returned anyway, and the
    // caller's equality checks then show how far the download got.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        EXPECT_EQ(QB_GetDownloadPos(download, &pos), 1);
        // A total of zero is not taken as done; otherwise 0 >= 0 would end the wait before the
        // first answer.
        if (pos.nTotal != 0 && pos.nWritten >= pos.nTotal) break;
        std::this_thread::sleep_for(5ms);
    }
    return pos;
}

using DownloadTest = RecorderTest;

TEST_F(DownloadTest, OneFileArrivesByteForByteWithItsProgress) {
    // Index(8, 15, ...) sets up the recorder's file index. The span from 00:00 to 02:00 must then
    // return exactly eight files, which the assertion below checks before any download starts.
    Index(8, 15, {"tnv", "mp4"});
    const QB_RecordFindParam span{sizeof span, 0, Time(2024, 3, 15, 0, 0, 0), Time(2024, 3, 15, 2, 0, 0), 0};
    const auto files = FindAllPages(span);
    ASSERT_EQ(files.size(), 8u);
    // files[5] is the sixth of the eight files found.
    const QB_RecordFileInfo& file = files[5];
    const std::string local = ::testing::TempDir() + "/download-one.mp4";
    Progress progress;
    const QB_DownloadParam param{sizeof param, &file, local.c_str(), OnProgress, &progress};
    QB_HANDLE download = QB_DownloadRecord(login, &param, nullptr);
    ASSERT_NE(download, nullptr) << std::hex << QB_GetLastError();
    {
        std::unique_lock lock(progress.mutex);
        // Waits on the condition variable for up to 10 s. The predicate is checked first, so a
        // callback that fired before the wait began is not missed, and spurious wakeups are
        // ignored.
        ASSERT_TRUE(progress.changed.wait_for(lock, 10s, [&] { return progress.position >= file.nLength; }));
        EXPECT_EQ(progress.total, file.nLength);
        EXPECT_GE(progress.calls, 2);  // the file comes in more than one piece
    }
    // The callback reports what has arrived. nWritten is polled separately, so the local file is
    // read back only once the library reports it fully written.
    const QB_DownloadPos pos = WaitWritten(download);
    EXPECT_EQ(pos.nWritten, file.nLength);
    EXPECT_EQ(pos.nPosition, file.nLength);
    // The first stop succeeds with 0 and the second gets QB_ERROR_INVALID_HANDLE: a handle can be
    // stopped only once, and after that the position query on it fails too.
    EXPECT_EQ(QB_StopDowndloadRecord(download), 0);
    EXPECT_EQ(QB_StopDowndloadRecord(download), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_GetDownloadPos(download, nullptr), 0);
    EXPECT_EQ(ReadFile(local), FileBytes(file.stuFileName.szName));

    // The reader is destroyed and the download's own connection closed.
    Json::Value wait;
    wait["method"] = "mediaFileReader.destroy";
    Recorder().Call("wait", wait);
    wait = Json::Value();
    wait["event"] = "disconnect";
    Recorder().Call("wait", wait);
    // Counts connection events in the emulator's record. Two connects (the login and the download)
    // and one disconnect show that only the download's connection closed, while the login stays
    // open.
    int connects = 0, disconnects = 0;
    const Json::Value record = Recorder().Call("record");
    for (const auto& e : record["events"]) {
        connects += e["event"].asString() == "connect" ? 1 : 0;
        disconnects += e["event"].asString() == "disconnect" ? 1 : 0;
    }
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(disconnects, 1);
}

TEST_F(DownloadTest, SpanOfThreeFilesArrivesWholeAndInOrder) {
    Index(8, 15, {"tnv", "mp4", "jpg"});
    // 00:00 to 00:45 holds the files of 00:00 and 00:15, a picture at 00:30, and with 01:00 the
    // recording of 00:45: three recordings.
    const QB_DownloadByTimeParam param{sizeof param, 0, 0, Time(2024, 3, 15, 0, 0, 0), Time(2024, 3, 15, 1, 0, 0),
                                       nullptr, nullptr, nullptr};
    const std::string local = ::testing::TempDir() + "/download-span.bin";
    QB_DownloadByTimeParam withPath = param;
    // param leaves the local path null; this copy fills it in before the call.
    withPath.szLocalFile = local.c_str();
    QB_HANDLE download = QB_DownloadRecordByTime(login, &withPath, nullptr);
    ASSERT_NE(download, nullptr) << std::hex << QB_GetLastError();
    std::vector<uint8_t> expected;
    // The expected bytes are the three recordings joined in time order without the picture.
    // Comparing the whole local file therefore checks the order as well as the contents.
    for (const char* path : {"/mnt/sd/2024-03-15/000/00.00.00.tnv", "/mnt/sd/2024-03-15/000/00.15.00.mp4",
                             "/mnt/sd/2024-03-15/000/00.45.00.tnv"}) {
        const auto bytes = FileBytes(path);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    const QB_DownloadPos pos = WaitWritten(download);
    // The total reported for the span equals the sum of the three file lengths.
    EXPECT_EQ(pos.nTotal, expected.size());
    EXPECT_EQ(pos.nWritten, expected.size());
    // One reader start for each of the three files.
    EXPECT_EQ(Count("mediaFileReader.start"), 3);
    EXPECT_EQ(QB_StopDowndloadRecord(download), 0);
    EXPECT_EQ(ReadFile(local), expected);
}

TEST_F(DownloadTest, RefusedInputsLeaveNothingOnTheDevice) {
    Index(4, 15, {"tnv"});
    QB_RecordFileInfo file = Empty();
    std::strcpy(file.stuFileName.szName, "/mnt/sd/2024-03-15/000/00.00.00.tnv");
    // The local folder does not exist, so the local file cannot be created. The call fails before
    // anything is asked of the device.
    const QB_DownloadParam noFolder{sizeof noFolder, &file, "/nonexistent/folder/x.tnv", nullptr, nullptr};
    EXPECT_EQ(QB_DownloadRecord(login, &noFolder, nullptr), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_DOWNLOAD_FILE_CREATE);

    const std::string local = ::testing::TempDir() + "/download-refused.bin";
    // A span whose start equals its end is empty and is refused as an invalid parameter.
    QB_DownloadByTimeParam same{sizeof same, 0, 0, Time(2024, 3, 15, 0, 0, 0), Time(2024, 3, 15, 0, 0, 0),
                                local.c_str(), nullptr, nullptr};
    EXPECT_EQ(QB_DownloadRecordByTime(login, &same, nullptr), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_PARAM);
    // A well-formed span with no recordings in the index gives QB_ERROR_NOTHING_FOUND instead.
    same.stuStartTime = Time(2025, 1, 1, 0, 0, 0);
    same.stuEndTime = Time(2025, 1, 1, 1, 0, 0);
    EXPECT_EQ(QB_DownloadRecordByTime(login, &same, nullptr), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOTHING_FOUND);
    // None of the three refused calls created a reader on the device.
    EXPECT_EQ(Count("mediaFileReader.factory.create"), 0);
}

}  // namespace
