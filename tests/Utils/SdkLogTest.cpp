/*
 * Exercises the SDK logger from open to close. Records from SDK_LOG, from SdkLogSetLocation with
 * SdkLogPrint, from DebugTrace and from the host-facing LogOne exports go to a file, to standard
 * output or to both, as the settings strategy picks, and none of them reach either before
 * SdkLogOpen or after SdkLogClose. The fixture closes the logger in TearDown, so every test starts
 * without one, and each test reads the output back to check the bracketed file, line, level and
 * code fields. Rotation, a failed rotation, the fallback folder, reopening and the unload step are
 * each covered, the unload inside death-test child processes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Utils/LogLine.h"
#include "DebugTrace.h"
#include "LogOneFile.h"
#include "LogOneRegistry.h"
#include "LogOneSdk.h"
#include "LogOneText.h"
#include "OsWrappers.h"
#include "SdkLog.h"
#include "Utils/TempFolder.h"
#include "quenbry/logone.h"

namespace {

// Starts from a zero-initialized struct and copies at most size minus one bytes, so the last byte
// stays zero and an over-long path is cut but still terminated. As the tests show, strategy 1 (the
// default here) writes the file, 2 writes standard output and 3 writes both.
LogOneSettings Settings(const std::string& path, int32_t strategy = 1, uint32_t maxSizeKB = 0, uint32_t fileCount = 0) {
    LogOneSettings settings{};
    strncpy(settings.path, path.c_str(), sizeof settings.path - 1);
    settings.maxSizeKB = maxSizeKB;
    settings.fileCount = fileCount;
    settings.strategy = strategy;
    return settings;
}

// How a host calls the exports: from its own variadic functions.
void HostTraceAll(E_LOG_LEVEL level, int32_t code, const char* file, int32_t line, const char* format, ...) {
    // The va_list started here is passed on as it is, so the export has to finish with it before
    // va_end; the wide helpers below follow the same pattern.
    va_list args;
    va_start(args, format);
    LogOneTraceOutAll(level, code, file, line, format, args);
    va_end(args);
}

void HostTraceAllW(E_LOG_LEVEL level, int32_t code, const char* file, int32_t line, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    LogOneTraceOutAllW(level, code, file, line, format, args);
    va_end(args);
}

void HostTraceW(int32_t code, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    LogOneTraceOutW(code, format, args);
    va_end(args);
}

class SdkLogTest : public testing::Test {
protected:
    // Closing here, even after a failed assertion, keeps one test's logger from receiving the next
    // test's records.
    void TearDown() override { SdkLogClose(); }

    TempFolder folder;
    // Initialized from folder, which is declared first; the logger has to create the sdk subfolder
    // itself.
    std::string path = folder / "sdk/sdk.log";
};

TEST_F(SdkLogTest, NothingIsWrittenOutsideOpenAndClose) {
    // Before any open, neither a record nor the level and size setters nor a host export may
    // create anything in the folder.
    SDK_LOG(kLogError, 0x90000001, "before open");
    LogOne_SetPrintLevel(3);
    LogOne_SetMaxSizeKB(0);
    HostTraceAll(0, 1, "Host.c", 1, "host before open");
    EXPECT_TRUE(folder.IsEmpty());

    EXPECT_EQ(SdkLogOpen(nullptr), -1);
    const LogOneSettings settings = Settings(path);
    ASSERT_EQ(SdkLogOpen(&settings), 0);
    EXPECT_FALSE(std::filesystem::exists(path)) << "the file is made by the first record";
    SDK_LOG(kLogInfo, 0x90000002, "info %s", "kept");
    // At the default level debug records are dropped; raising the print level to 3 just after lets
    // the next one through.
    SDK_LOG(kLogDebug, 0x90000003, "debug dropped at the default level");
    LogOne_SetPrintLevel(3);
    SDK_LOG(kLogDebug, 0x90000004, "debug kept at level 3");
    EXPECT_EQ(SdkLogClose(), 0);
    // A second close with nothing open still returns 0.
    EXPECT_EQ(SdkLogClose(), 0);
    SDK_LOG(kLogError, 0x90000005, "after close");
    HostTraceAll(0, 1, "Host.c", 1, "host after close");

    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("[90000002] info kept\r\n"), std::string::npos);
    EXPECT_EQ(text.find("debug dropped"), std::string::npos);
    EXPECT_NE(text.find("[Debug][90000004] debug kept at level 3\r\n"), std::string::npos);
    EXPECT_EQ(text.find("after close"), std::string::npos);
    EXPECT_EQ(text.find("before open"), std::string::npos);
}

TEST_F(SdkLogTest, StandardOutputStrategyMakesNoFile) {
    // Strategy 2 sends records to standard output only, so the folder must stay empty.
    const LogOneSettings settings = Settings(path, 2);
    ASSERT_EQ(SdkLogOpen(&settings), 0);
    testing::internal::CaptureStdout();
    // The location set here is used by the next SdkLogPrint on this thread; its directory is
    // stripped, and the code 0x1234 is printed as the hex text "1234".
    SdkLogSetLocation("/src/Console.cpp", 12, kLogWarning);
    SdkLogPrint(0x1234, "to the console %d", 5);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(out.empty());
    // Console lines end in a bare LF, unlike the CRLF in the file, so only that one byte is cut
    // before parsing.
    EXPECT_EQ(out.back(), '\n');
    const std::optional<LogLine> line = ParseLogLine(out.substr(0, out.size() - 1), "");
    ASSERT_TRUE(line) << out;
    EXPECT_EQ(line->file, "Console.cpp");
    EXPECT_EQ(line->line, "12");
    EXPECT_EQ(line->level, "Warning");
    EXPECT_EQ(line->code, "1234");
    EXPECT_EQ(line->message, "to the console 5");
    EXPECT_TRUE(folder.IsEmpty());
}

TEST_F(SdkLogTest, SmallFilesRotateThroughTwoNumberedCopies) {
    // With a 1 KB limit and records of over 300 bytes, a file holds only a few records, so twenty
    // records rotate it several times.
    const LogOneSettings settings = Settings(path, 1, 1, 2);
    ASSERT_EQ(SdkLogOpen(&settings), 0);
    const std::string filler(300, 'r');
    for (int i = 0; i < 20; ++i) SDK_LOG(kLogInfo, 0x90000010, "%02d %s", i, filler.c_str());
    SdkLogClose();

    for (const char* name : {"sdk.log", "1_sdk.log", "2_sdk.log"}) {
        const std::string file = folder / (std::string("sdk/") + name);
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        // The bound lets a file pass the limit by about one record.
        EXPECT_LT(std::filesystem::file_size(file), 1024u + 400u) << name;
    }
    // A fileCount of 2 caps the copies at 1_ and 2_, however many rotations happen.
    EXPECT_FALSE(std::filesystem::exists(folder / "sdk/3_sdk.log"));
    EXPECT_NE(ReadFile(path).find("19 rrr"), std::string::npos) << "the newest record is in the current file";
}

// A rotation that cannot keep its copy says so in the fresh file, not on the host's output.
TEST_F(SdkLogTest, FailedRotationIsNotedInTheFreshFileNotOnStandardOutput) {
    const LogOneSettings settings = Settings(path, 1, 1, 1);
    std::filesystem::create_directories(folder / "sdk/1_sdk.log");  // the copy's name is taken by a folder
    ASSERT_EQ(SdkLogOpen(&settings), 0);
    testing::internal::CaptureStdout();
    const std::string filler(300, 'r');
    // Six records of over 300 bytes pass 1 KB, so at least one rotation runs into the blocked
    // name.
    for (int i = 0; i < 6; ++i) SDK_LOG(kLogInfo, 0x90000010, "%02d %s", i, filler.c_str());
    SdkLogClose();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(ReadFile(path).find("_sdk.log] failed code["), std::string::npos) << ReadFile(path);
}

// The debug line helper writes into the opened log at the debug level, and nowhere before.
TEST_F(SdkLogTest, DebugTraceGoesIntoTheLogOnly) {
    // Capturing standard error checks that DebugTrace prints nothing there, with or without an
    // open log.
    testing::internal::CaptureStderr();
    DebugTrace("before the log %d", 1);
    const LogOneSettings settings = Settings(path);
    ASSERT_EQ(SdkLogOpen(&settings), 0);
    DebugTrace("at the info level %d", 2);
    LogOne_SetPrintLevel(3);
    DebugTrace("at the debug level %d", 3);
    SdkLogClose();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("before the log"), std::string::npos);
    EXPECT_EQ(text.find("at the info level"), std::string::npos);
    // The helper logs with code 0, and its message follows a closing parenthesis, as the expected
    // text shows.
    EXPECT_NE(text.find("[Debug][0] "), std::string::npos) << text;
    EXPECT_NE(text.find(") at the debug level 3\r\n"), std::string::npos) << text;
}

TEST_F(SdkLogTest, ConcurrentThreadsWriteWholeLinesWithTheirOwnLocation) {
    const LogOneSettings settings = Settings(path);
    ASSERT_EQ(SdkLogOpen(&settings), 0);
    static const char* const kSources[] = {"/a/thread0.cpp", "/a/thread1.cpp", "/a/thread2.cpp", "/a/thread3.cpp",
                                           "/a/thread4.cpp", "/a/thread5.cpp", "/a/thread6.cpp", "/a/thread7.cpp"};
    constexpr int kRecords = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int r = 0; r < kRecords; ++r) {
                SdkLogSetLocation(kSources[t], 100 + t, kLogInfo);
                // The writer's own thread id goes into the message so it can be compared with the
                // thread field the logger adds.
                SdkLogPrint(0x90000020, "thread %d record %d tid %u", t, r, OsGetCurrentThreadId());
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    SdkLogClose();

    std::map<int, int> counts;
    const std::string text = ReadFile(path);
    size_t start = text.find("\r\n") + 2;  // after the "Begin Time:" line
    // Walks every CRLF-terminated line; a record that is cut or mixed with another fails
    // ParseLogLine or the sscanf count of 3.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string one = text.substr(start, end - start);
        const std::optional<LogLine> line = ParseLogLine(one);
        ASSERT_TRUE(line) << one;
        int thread = -1, record = -1;
        unsigned writer = 0;
        ASSERT_EQ(sscanf(line->message.c_str(), "thread %d record %d tid %u", &thread, &record, &writer), 3) << one;
        EXPECT_EQ(line->thread, std::to_string(writer)) << "thread id of the line and of the writer";
        EXPECT_EQ(line->file, "thread" + std::to_string(thread) + ".cpp") << one;
        EXPECT_EQ(line->line, std::to_string(100 + thread)) << one;
        EXPECT_EQ(line->code, "90000020");
        ++counts[thread];
    }
    // Ending exactly at the text size proves the file ends with a complete line.
    EXPECT_EQ(start, text.size());
    ASSERT_EQ(counts.size(), 8u);
    for (const auto& [thread, count] : counts) EXPECT_EQ(count, kRecords) << "thread " << thread;
}

TEST_F(SdkLogTest, HostRecordsThroughTheExports) {
    const LogOneSettings settings = Settings(path);
    ASSERT_EQ(SdkLogOpen(&settings), 0);
    HostTraceW(1, L"wide before any location on this thread");  // this thread set none yet
    // Level 1 prints as Warning and level 2 as Info, and the "/host/" directory is dropped.
    HostTraceAll(1, 0x22, "/host/Host.c", 7, "narrow %s %d", "text", 1);
    // The wide text reaches the file as UTF-8, as the byte string checked below shows.
    HostTraceAllW(2, 0x23, "/host/Host.c", 8, L"wide %ls %d", L"\u00fc\u4e2d", 2);
    HostTraceW(0x24, L"wide at the stored location");
    LogOne_SetPrintStrategy(3);
    testing::internal::CaptureStdout();
    HostTraceAll(2, 0x25, "/host/Host.c", 9, "both");
    HostTraceAllW(2, 0x26, "/host/Host.c", 10, L"wide to the file only");
    const std::string out = testing::internal::GetCapturedStdout();
    SdkLogClose();

    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("before any location"), std::string::npos);
    EXPECT_NE(text.find("[Host.c:7][Warning][22] narrow text 1\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Host.c:8][Info][23] wide \xc3\xbc\xe4\xb8\xad 2\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Host.c:8][Info][24] wide at the stored location\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Host.c:9][Info][25] both\r\n"), std::string::npos);
    EXPECT_NE(text.find("[26] wide to the file only"), std::string::npos);
    // On standard output the message follows the code without a space and ends in LF, and the wide
    // record goes to the file only.
    EXPECT_NE(out.find("[Host.c:9][Info][25]both\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("wide to the file only"), std::string::npos);
}

TEST_F(SdkLogTest, UncreatableFolderFallsBackToTheLogFolderBesideTheProgram) {
    // Removing any old fallback file first keeps a file left by an earlier run from passing the
    // check.
    const std::string fallback = LogOneProgramDirectory() + "/Log/MyLog.log";
    std::filesystem::remove(fallback);
    { std::ofstream(folder / "plain-file") << "x"; }
    const LogOneSettings settings = Settings(folder / "plain-file/sub/sdk.log");
    ASSERT_EQ(SdkLogOpen(&settings), 0);
    SDK_LOG(kLogInfo, 0x90000030, "into the fallback");
    SdkLogClose();
    const std::string text = ReadFile(fallback);
    std::filesystem::remove(fallback);
    std::error_code ignored;
    std::filesystem::remove(LogOneProgramDirectory() + "/Log", ignored);  // only when empty
    EXPECT_NE(text.find("into the fallback"), std::string::npos);
}

TEST_F(SdkLogTest, ReopeningReplacesTheLogger) {
    const LogOneSettings first = Settings(folder / "one/a.log");
    const LogOneSettings second = Settings(folder / "two/b.log", 7);  // an unknown strategy means the file
    ASSERT_EQ(SdkLogOpen(&first), 0);
    SDK_LOG(kLogInfo, 1, "to a");
    // Opening while already open returns 0 and sends later records to the second file only.
    ASSERT_EQ(SdkLogOpen(&second), 0);
    SDK_LOG(kLogInfo, 2, "to b");
    SdkLogClose();
    EXPECT_EQ(ReadFile(folder / "one/a.log").find("to b"), std::string::npos);
    EXPECT_NE(ReadFile(folder / "two/b.log").find("to b"), std::string::npos);
    // The first path is no longer registered, and after close no current logger remains.
    EXPECT_FALSE(CLogOneRegistry::Get().Exists(LogOneUtf8ToWide(first.path, 260).c_str()));
    EXPECT_EQ(CurrentSdkLogger(), nullptr);
}

// The library's unload step runs while another thread is in the middle of a record (its
// write blocks on a full pipe): the unload waits for that record, and the record never
// touches a deleted logger.
void UnloadDuringARecord(const std::string& pipePath) {
    // Runs in the death-test child, where each failed setup step exits with its own code from 2 to
    // 5; _exit skips static destructors, so only this code decides the result.
    if (mkfifo(pipePath.c_str(), 0600) != 0) _exit(2);
    // Opening the FIFO for reading without blocking first lets the logger's later open for writing
    // go ahead without waiting.
    const int reader = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    const LogOneSettings settings = Settings(pipePath);
    if (reader < 0 || SdkLogOpen(&settings) != 0) _exit(3);
    // A pipe smaller than one record: from its first byte on, the writer is inside its first
    // record and cannot finish it until the pipe is read.
    fcntl(reader, F_SETPIPE_SZ, 4096);
    // The size is read back because the kernel can round the request; code 4 rejects one that
    // could hold a whole record.
    const int capacity = fcntl(reader, F_GETPIPE_SZ);
    if (capacity <= 0 || capacity >= 50000) _exit(4);

    std::atomic<bool> written{false};
    std::thread writer([&] {
        const std::string big(50000, 'b');
        for (int i = 0; i < 3; ++i) SDK_LOG(kLogInfo, 0x90000040, "%s", big.c_str());
        // Set only after all three big records are written, which needs the main thread to drain
        // the pipe.
        written = true;
        SDK_LOG(kLogInfo, 0x90000041, "after the unload");
    });
    // Spins until bytes are queued in the pipe, so the writer is known to be inside its first
    // record before the unload starts.
    for (int queued = 0; queued == 0; std::this_thread::yield())
        if (ioctl(reader, FIONREAD, &queued) != 0) _exit(4);

    auto unload = std::async(std::launch::async, [] { LogOneShutdown(); });
    unload.wait_for(std::chrono::milliseconds(200));  // a careless unload would be done by now
    char buffer[65536];
    // Draining lets the blocked write go on; the loop ends once the writer has returned from its
    // third record.
    while (!written.load())
        if (read(reader, buffer, sizeof buffer) <= 0) std::this_thread::yield();
    writer.join();
    unload.wait();
    // After the unload no logger may remain current.
    if (CurrentSdkLogger() != nullptr) _exit(5);
    while (read(reader, buffer, sizeof buffer) > 0) {
    }
    // A record after the unload must return without touching the deleted logger; reaching _exit(0)
    // is the pass.
    SDK_LOG(kLogError, 0x90000042, "after the unload");
    _exit(0);
}

// Static destruction at exit runs the unload step while other threads keep logging.
void ExitWhileLogging(const std::string& path) {
    const LogOneSettings settings = Settings(path);
    if (SdkLogOpen(&settings) != 0) _exit(2);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads log and change the print level until the process ends, so the unload
        // overlaps both kinds of call.
        threads.emplace_back([&] {
            while (!stop.load()) {
                SDK_LOG(kLogInfo, 0x90000043, "late record");
                LogOne_SetPrintLevel(2);
            }
        });
    }
    // Waits for at least 4096 bytes in the file, so the threads are known to be logging before
    // exit.
    for (std::error_code error;; std::this_thread::yield()) {
        const auto size = std::filesystem::file_size(path, error);
        if (!error && size >= 4096) break;
    }
    // exit rather than _exit, so static destruction runs the unload while the threads are still in
    // their loops.
    exit(0);
}

// Each case runs in a forked child and passes only if that child exits with code 0, so a crash or
// a setup code fails it.
TEST(SdkLogUnloadTest, LateLogCallsDuringUnloadAreHarmless) {
    TempFolder folder;
    EXPECT_EXIT(UnloadDuringARecord(folder / "pipe.log"), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ExitWhileLogging(folder / "exit.log"), testing::ExitedWithCode(0), "");
}

}  // namespace
