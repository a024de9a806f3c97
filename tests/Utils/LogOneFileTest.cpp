/*
 * Tests CLogOneFile by writing records to a log under a temporary folder and reading the file
 * back. It covers the line format and file mode, level filtering, per-thread source location, hex
 * dumps, numbered rotation, the size limit and the fallback file name. The last test checks
 * CLogOneRegistry, the process-wide table of named loggers with integer ids. Records are split on
 * CR LF and parsed with ParseLogLine.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Utils/LogLine.h"
#include "LogOneFile.h"
#include "LogOneRegistry.h"
#include "LogOneSdk.h"
#include "OsWrappers.h"
#include "SdkLog.h"
#include "Utils/TempFolder.h"

namespace {

// Splits the text on CR LF and flags any text after the last CR LF, so every record must end with
// one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

class LogOneFileTest : public testing::Test {
protected:
    TempFolder folder;
    // The log sits in a logs subfolder of a new temporary folder, so each test starts with no
    // file.
    std::string path = folder / "logs/app.log";
};

TEST_F(LogOneFileTest, LineFormatAndFileMode) {
    CLogOneFile logger(path.c_str(), 1);
    EXPECT_EQ(logger.Directory(), folder.path + "/logs/");
    EXPECT_FALSE(std::filesystem::exists(path)) << "the first record opens the file";
    // Level 2 prints as Info and the code 0x9000abcd as hex digits without a prefix, and only the
    // base name of the source path is kept.
    logger.TraceOutAll(2, 0x9000abcd, "/src/some/Foo.cpp", 42, "hello %d", 7);

    const std::vector<std::string> lines = Lines(ReadFile(path));
    // A new file starts with a "Begin Time:" line holding a stamp, followed by the record.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 11), "Begin Time:");
    EXPECT_TRUE(IsStamp(lines[0].substr(11))) << lines[0];
    const std::optional<LogLine> line = ParseLogLine(lines[1]);
    ASSERT_TRUE(line) << lines[1];
    EXPECT_EQ(line->process, std::to_string(getpid()));
    EXPECT_EQ(line->thread, std::to_string(OsGetCurrentThreadId()));
    EXPECT_EQ(line->file, "Foo.cpp");
    EXPECT_EQ(line->line, "42");
    EXPECT_EQ(line->level, "Info");
    EXPECT_EQ(line->code, "9000abcd");
    EXPECT_EQ(line->message, "hello 7");

    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0037, 0u) << "no group write and nothing for others";
}

TEST_F(LogOneFileTest, LevelsDecideWhatIsWritten) {
    CLogOneFile logger(path.c_str(), 1);
    const char* source = "Levels.cpp";
    // At print level 2 a level-3 record is dropped and a level-2 one is kept.
    logger.SetPrintLevel(2);
    logger.TraceOutAll(3, 1, source, 1, "debug at 2");
    logger.TraceOutAll(2, 2, source, 2, "info at 2");
    logger.SetLocation(source, 3, 2);
    logger.TraceEnterLeave(3, true);
    logger.SetPrintLevel(3);
    logger.TraceEnterLeave(4, false);
    logger.TraceOutAll(4, 5, source, 5, "level 4 at 3");
    // At print level 5 a level-4 record is written with an empty level label, and so is a negative
    // level.
    logger.SetPrintLevel(5);
    logger.TraceOutAll(4, 6, source, 6, "level 4 at 5");
    logger.TraceOutAll(-1, 7, source, 7, "negative at 5");

    std::string kept;
    for (const std::string& line : Lines(ReadFile(path))) {
        if (line.rfind("Begin Time:", 0) == 0) continue;
        // Each kept record is cut to start at its location field, which drops the stamp and ids
        // that differ from run to run.
        kept += line.substr(line.find("[Levels.cpp:")) + "\n";
    }
    EXPECT_EQ(kept,
              "[Levels.cpp:2][Info][2] info at 2\n"
              "[Levels.cpp:3][Leave][4]\n"
              "[Levels.cpp:6][][6] level 4 at 5\n"
              "[Levels.cpp:7][][7] negative at 5\n");
}

TEST_F(LogOneFileTest, ThreadWithoutLocationWritesNothing) {
    CLogOneFile logger(path.c_str(), 1);
    // This thread never calls SetLocation or TraceOutAll, so TraceOut and TraceHex write nothing
    // here and only the header and the located record remain.
    std::thread([&] {
        logger.TraceOut(1, "no location on this thread");
        logger.TraceHex(1, "abc", 3);
    }).join();
    logger.TraceOutAll(2, 2, "Here.cpp", 9, "located");
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("no location"), std::string::npos);
    EXPECT_NE(text.find("located"), std::string::npos);
    EXPECT_EQ(Lines(text).size(), 2u);
}

TEST_F(LogOneFileTest, HexDumpStopsAt256Bytes) {
    CLogOneFile logger(path.c_str(), 1);
    std::vector<unsigned char> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
    logger.SetLocation("Hex.cpp", 1, 2);
    // Of the 300 bytes only 256 are dumped, each as two upper-case hex digits and a space: 256 × 3
    // = 768 characters ending in "FF ".
    logger.TraceHex(0x10, bytes.data(), static_cast<int32_t>(bytes.size()));
    // Zero length and null data add no line, so the file holds just the header and the dump.
    logger.TraceHex(0x11, bytes.data(), 0);
    logger.TraceHex(0x12, nullptr, 5);
    const std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_EQ(lines.size(), 2u);
    // Code 0x10 appears as "10", without padding.
    const std::string dump = lines[1].substr(lines[1].find("[10] ") + 5);
    EXPECT_EQ(dump.size(), 768u);
    EXPECT_EQ(dump.substr(0, 12), "00 01 02 03 ");
    EXPECT_EQ(dump.substr(765), "FF ");
}

TEST_F(LogOneFileTest, RotationCyclesThroughNumberedCopies) {
    CLogOneFile logger(path.c_str(), 1);
    // Only the count 2 takes effect, since 0 and -3 do not change it and no 3_app.log appears.
    logger.SetFileCount(2);
    logger.SetFileCount(0);
    logger.SetFileCount(-3);
    logger.SetMaxSizeKB(0);  // rotate before every record once the file is open
    for (const char* message : {"first", "second", "third", "fourth"})
        logger.TraceOutAll(2, 1, "Rotate.cpp", 1, "%s", message);

    auto lastMessage = [&](const std::string& name) {
        const std::vector<std::string> lines = Lines(ReadFile(folder / ("logs/" + name)));
        EXPECT_EQ(lines.size(), 2u) << name;
        EXPECT_EQ(lines.front().rfind("Begin Time:", 0), 0u) << name;
        // The message is the text after the last space of the record.
        return lines.empty() ? std::string() : lines.back().substr(lines.back().rfind(' ') + 1);
    };
    EXPECT_EQ(lastMessage("app.log"), "fourth");
    EXPECT_EQ(lastMessage("1_app.log"), "third") << "the third copy overwrote the first";
    EXPECT_EQ(lastMessage("2_app.log"), "second");
    EXPECT_FALSE(std::filesystem::exists(folder / "logs/3_app.log"));
    struct stat info{};
    ASSERT_EQ(stat((folder / "logs/1_app.log").c_str(), &info), 0);
    // Rotated copies keep the restricted mode.
    EXPECT_EQ(info.st_mode & 0037, 0u);
}

TEST_F(LogOneFileTest, AFileOfExactlyTheMaximumSizeIsRotated) {
    CLogOneFile logger(path.c_str(), 1);
    logger.SetMaxSizeKB(1);
    logger.TraceOutAll(2, 1, "Exact.cpp", 1, "%s", "x");
    const std::string text = ReadFile(path);
    // This is what one record adds beyond its message: the length of the line holding "x", plus CR
    // LF, minus the one message byte.
    const size_t overhead = Lines(text).back().size() + 2 - 1;
    ASSERT_LT(text.size() + overhead, 1024u);
    // The padding brings the file to exactly 1024 bytes, the 1 KB limit, without rotating, because
    // the size is checked before a record is written.
    logger.TraceOutAll(2, 1, "Exact.cpp", 1, "%s", std::string(1024 - text.size() - overhead, 'y').c_str());
    ASSERT_EQ(std::filesystem::file_size(path), 1024u);
    ASSERT_FALSE(std::filesystem::exists(folder / "logs/1_app.log"));

    // The next record finds the file at the limit and rotates it, so the copy is the full 1024
    // bytes and app.log restarts with a header and "z".
    logger.TraceOutAll(2, 1, "Exact.cpp", 1, "%s", "z");
    EXPECT_EQ(std::filesystem::file_size(folder / "logs/1_app.log"), 1024u);
    EXPECT_EQ(Lines(ReadFile(path)).size(), 2u);
}

TEST_F(LogOneFileTest, UnopenableFileNameFallsBackToMyLogInTheSameFolder) {
    // A folder in place of the log file means the file cannot be opened.
    std::filesystem::create_directories(folder / "logs/app.log");  // a folder where the file should be
    CLogOneFile logger(path.c_str(), 1);
    logger.TraceOutAll(2, 1, "Fallback.cpp", 1, "kept");
    EXPECT_NE(ReadFile(folder / "logs/MyLog.log").find("kept"), std::string::npos);
}

TEST(LogOneRegistryTest, SecondRegistrationUnderOneNameKeepsTheFirst) {
    CLogOneRegistry& registry = CLogOneRegistry::Get();
    // CLogOneRegistry::Get gives one registry shared by the whole process, so the test removes its
    // name at the end.
    auto first = std::make_unique<CLogOneFile>(2);
    CLogOneFile* kept = first.get();
    const int32_t id = registry.Add(L"registry-test", std::move(first));
    // Adding the same name again returns the existing id, and the registry keeps the first logger.
    EXPECT_EQ(registry.Add(L"registry-test", std::make_unique<CLogOneFile>(2)), id);
    int32_t found = 0;
    EXPECT_EQ(registry.FindByName(L"registry-test", &found), kept);
    EXPECT_EQ(found, id);
    EXPECT_EQ(registry.Select(id), kept);
    registry.RemoveById(id);
    EXPECT_FALSE(registry.Exists(L"registry-test"));
    // Removing the selected logger leaves no current logger.
    EXPECT_EQ(registry.GetCurrent(), nullptr);
    EXPECT_GT(registry.Add(L"registry-test", std::make_unique<CLogOneFile>(2)), id) << "ids are never reused";
    registry.RemoveByName(L"registry-test");
}

}  // namespace
