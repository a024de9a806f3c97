// Record search against the emulated recorder: pages, the files the host sees, the whole list
// of a span, and the search that finds nothing.
#include <cstring>
#include <string>

#include "core/Manager.h"
#include "device/DeviceFunMdl.h"
#include "exports/ExportPatterns.h"
#include "modules/recordfind/RecordFindFunMdl.h"
#include "Quenbry/modules/recordfind/RecorderFixture.h"

namespace {

using namespace recorder;

QB_RecordFindParam Span(const QB_SdkTime& from, const QB_SdkTime& to, int32_t channel = 0) {
    return {sizeof(QB_RecordFindParam), channel, from, to, 0};
}

int32_t FindAll(QB_HANDLE login, const QB_RecordFindParam& condition, CRecordFindFunMdl::RecordList& list) {
    CDevice* device = nullptr;
    CDeviceFunMdl* devices = GetManager().DeviceModule();
    if (devices->Registry()->CheckDevice(login, 1, &device) != 0) return -1;
    const int32_t n = exports::ModuleAt<CRecordFindFunMdl>(kSlotRecordFind)
                          ->FindAll(device, reinterpret_cast<const RecordFindCondition*>(&condition), list);
    devices->Registry()->ReleaseDevice(device);
    return n;
}

using RecordFindTest = RecorderTest;

TEST_F(RecordFindTest, PagesHandOnlyRecordingsAndGoOnPastShortPages) {
    Index(360, 10, {"tnv", "mp4", "tnv", "MP4", "tnv", "jpg"});  // 300 recordings, 60 pictures
    const auto all = FindAllPages(Span(Time(2024, 3, 15, 0, 0, 0), Time(2024, 3, 18, 0, 0, 0)));
    ASSERT_EQ(all.size(), 300u);
    EXPECT_EQ(all[0].dwSize, 208u);
    EXPECT_STREQ(all[0].stuFileName.szName, "/mnt/sd/2024-03-15/000/00.00.00.tnv");
    EXPECT_STREQ(all[3].stuFileName.szName, "/mnt/sd/2024-03-15/000/00.30.00.MP4");
    EXPECT_EQ(all[299].stuEndTime.nDay, 17);
    EXPECT_EQ(all[0].stuEndTime.nMinute, 10);

    // A host array of shorter records receives them at its own stride, each cut to its size.
    const QB_RecordFindParam hour = Span(Time(2024, 3, 15, 0, 0, 0), Time(2024, 3, 15, 1, 0, 0));
    QB_HANDLE find = QB_FindRecord(login, &hour);
    ASSERT_NE(find, nullptr);
    QB_RecordFileInfo one = Empty();
    EXPECT_EQ(QB_FindNextRecord(find, 0, &one), 0);
    constexpr uint32_t kShort = 8 + 132;  // size, channel and name
    std::vector<uint8_t> narrow(3 * kShort + 8, 0xEE);
    constexpr uint32_t kName = 132;
    for (int i = 0; i < 3; ++i) {
        std::memcpy(narrow.data() + i * kShort, &kShort, 4);
        std::memcpy(narrow.data() + i * kShort + 8, &kName, 4);
    }
    ASSERT_EQ(QB_FindNextRecord(find, 3, reinterpret_cast<QB_RecordFileInfo*>(narrow.data())), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(narrow.data() + 2 * kShort + 12), "/mnt/sd/2024-03-15/000/00.20.00.tnv");
    EXPECT_EQ(narrow[3 * kShort], 0xEE);
    EXPECT_EQ(QB_CloseFindRecord(find), 0);
    EXPECT_EQ(QB_CloseFindRecord(find), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_FindNextRecord(find, 3, reinterpret_cast<QB_RecordFileInfo*>(narrow.data())), QB_ERROR_INVALID_HANDLE);
}

TEST_F(RecordFindTest, WholeSpanInPagesOf128WhateverKindsAPageHolds) {
    struct Case {
        int files;
        std::vector<std::string> kinds;
        size_t recordings;
    };
    const Case cases[] = {
        {300, {"tnv", "mp4"}, 300},                        // pages of 128, 128 and 44
        {360, {"tnv", "mp4", "tnv", "avi", "mp4", "jpg"}, 240},  // every device page has other kinds
    };
    for (const Case& c : cases) {
        Recorder().Reset();
        Index(c.files, 15, c.kinds);
        QB_HANDLE fresh = Login();
        ASSERT_NE(fresh, nullptr);
        CRecordFindFunMdl::RecordList list;
        EXPECT_EQ(FindAll(fresh, Span(Time(2024, 3, 15, 0, 0, 0), Time(2024, 3, 20, 0, 0, 0)), list),
                  static_cast<int32_t>(c.recordings));
        EXPECT_EQ(list.size(), c.recordings);
        EXPECT_EQ(Count("mediaFileFind.findNextFile"), 3);
        WaitFor("mediaFileFind.destroy");
        EXPECT_EQ(Count("mediaFileFind.destroy"), 1);
        QB_Logout(fresh);
    }
}

// A device that never stops paging: playback and download by time give up with the search error
// and close the finder, whatever way the pages go wrong.
TEST_F(RecordFindTest, EndlessPagingEndsWithTheSearchError) {
    struct Case {
        const char* paging;
        bool download;
        int pages;  // findNextFile requests; 0: more than two, bounded by the host's wait
    };
    const Case cases[] = {
        {"repeat", false, 2},    // the second page repeats the first
        {"backward", false, 2},  // the second page's files all start before the first page's
        {"repeat", true, 2},     // download by time lists the span the same way
        {"forward", false, 0},   // fresh files for ever: the host's wait ends it
    };
    // The whole listing gets the host's wait for an answer; put back for the next tests.
    struct ShortWait {
        ShortWait() { Set(1000); }
        ~ShortWait() { Set(5000); }
        static void Set(int32_t ms) {
            const QB_NetworkParam p{8, ms, 0, 0, 0, 0};
            QB_SetNetworkParam(&p);
        }
    } shortWait;
    const std::string local = ::testing::TempDir() + "/endless-span.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paging) + (c.download ? " download" : " playback"));
        Recorder().Reset();
        Json::Value args;
        args["device"] = 0;
        Json::Value& r = args["profile"]["recordings"];
        r["start"] = "2024-03-15 00:00:00";
        r["files"] = 1;
        r["paging"] = c.paging;
        Recorder().Call("configure", args);
        QB_HANDLE fresh = Login();
        ASSERT_NE(fresh, nullptr);
        const QB_SdkTime from = Time(2024, 3, 15, 0, 0, 0), to = Time(2024, 3, 16, 0, 0, 0);
        if (c.download) {
            const QB_DownloadByTimeParam p{sizeof p, 0, 0, from, to, local.c_str(), nullptr, nullptr};
            EXPECT_EQ(QB_DownloadRecordByTime(fresh, &p, nullptr), nullptr);
        } else {
            const QB_PlayBackByTimeParam p{sizeof p, 0, 0, from, to, 0, nullptr, nullptr, nullptr, nullptr};
            EXPECT_EQ(QB_PlayBackByTime(fresh, &p, nullptr), nullptr);
        }
        EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOTHING_FOUND);
        WaitFor("mediaFileFind.destroy");
        EXPECT_EQ(Count("mediaFileFind.close"), 1);
        if (c.pages > 0) EXPECT_EQ(Count("mediaFileFind.findNextFile"), c.pages);
        else EXPECT_GT(Count("mediaFileFind.findNextFile"), 2);
        EXPECT_EQ(Count("mediaFileReader.factory.create"), 0);
        QB_Logout(fresh);
    }
}

TEST_F(RecordFindTest, SpanWithoutRecordingsFailsAndLeavesNoFinder) {
    Index(10, 15, {"tnv"});
    const QB_RecordFindParam empty = Span(Time(2025, 1, 1, 0, 0, 0), Time(2025, 1, 2, 0, 0, 0));
    EXPECT_EQ(QB_FindRecord(login, &empty), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_NOTHING_FOUND);
    WaitFor("mediaFileFind.destroy");
    EXPECT_EQ(Count("mediaFileFind.destroy"), 1);
    EXPECT_EQ(QB_FindRecord(login, nullptr), nullptr);
    EXPECT_EQ(QB_GetLastError(), QB_ERROR_INVALID_HANDLE);
    EXPECT_EQ(QB_FindNextRecord(nullptr, 3, nullptr), QB_ERROR_INVALID_PARAM);
}

}  // namespace
