// The checks that stop a span's listing when a device's pages stop making sense.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modules/recordfind/RecordListingGuard.h"

namespace {

// `count` one-minute recordings from minute `first` of 2024-03-15 (negative: the day before).
std::vector<RecordFileInfo> Page(int first, int count) {
    std::vector<RecordFileInfo> page;
    for (int i = 0; i < count; ++i) {
        RecordFileInfo f = EmptyRecordFileInfo();
        const int minute = first + i + 24 * 60;  // from 2024-03-14 00:00
        f.startTime = {32, 2024, 3, 14 + minute / 1440, minute / 60 % 24, minute % 60, 0, 0};
        f.endTime = f.startTime;
        std::snprintf(f.fileName.name, sizeof f.fileName.name, "/mnt/sd/%d.tnv", first + i);
        page.push_back(f);
    }
    return page;
}

TEST(RecordListingGuard, PagesThatGoWrongStopTheListing) {
    struct Case {
        const char* name;
        std::vector<std::vector<RecordFileInfo>> pages;
        const char* fault;  // at the last page; null: none
    };
    const std::vector<RecordFileInfo> first = Page(0, 128);
    std::vector<RecordFileInfo> overlapping = Page(100, 128);
    overlapping[0] = first[127];  // one file again across the page border, the rest later
    const Case cases[] = {
        {"in order", {first, Page(128, 128), Page(256, 5)}, nullptr},
        {"one file again at the border", {first, overlapping}, nullptr},
        {"repeated page", {first, first}, "repeats its last page"},
        {"earlier page", {first, Page(-128, 128)}, "no longer move forward"},
        {"page ending where the last did", {first, Page(0, 127)}, "no longer move forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordListingGuard guard;
        for (size_t i = 0; i + 1 < c.pages.size(); ++i)
            ASSERT_EQ(guard.Check(c.pages[i].data(), static_cast<int32_t>(c.pages[i].size()), 128), nullptr);
        const auto& last = c.pages.back();
        const char* fault = guard.Check(last.data(), static_cast<int32_t>(last.size()), 128);
        if (c.fault == nullptr) {
            EXPECT_EQ(fault, nullptr);
            continue;
        }
        ASSERT_NE(fault, nullptr);
        EXPECT_NE(std::string(fault).find(c.fault), std::string::npos) << fault;
    }
}

// Ever later pages, or pages of pictures only (no recording taken, nothing to compare), end at
// the cap on the device's items.
TEST(RecordListingGuard, CapOnTheDevicesItemsEndsAnEndlessListing) {
    for (const bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "pictures" : "recordings");
        CRecordListingGuard guard;
        int64_t items = 0;
        const char* fault = nullptr;
        for (int page = 0; fault == nullptr && page < 1000; ++page) {
            const std::vector<RecordFileInfo> files = pictures ? std::vector<RecordFileInfo>{} : Page(page * 128, 128);
            fault = guard.Check(files.data(), static_cast<int32_t>(files.size()), 128);
            items += 128;
        }
        ASSERT_NE(fault, nullptr);
        EXPECT_NE(std::string(fault).find("more files than a span"), std::string::npos);
        EXPECT_GT(items, CRecordListingGuard::kMaxSpanRecords);
        EXPECT_LE(items, CRecordListingGuard::kMaxSpanRecords + 128);
    }
}

}  // namespace
