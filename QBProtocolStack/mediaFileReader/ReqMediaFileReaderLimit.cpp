/*
 * Sends the reader's start and end times as zero-padded texts built by PaddedTime; a month of 3 is
 * written as "03" and an hour of 7 as "07".
 */
#include "mediaFileReader/ReqMediaFileReaderLimit.h"

#include <cstdio>

namespace {

// With leading zeros, unlike the finder's times.
std::string PaddedTime(const SdkTimeRecord& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

int32_t CReqMediaFileReaderLimit::EncodeParams(Json::Value& root) {
    root["params"]["startTime"] = PaddedTime(m_start);
    root["params"]["endTime"] = PaddedTime(m_end);
    return 1;
}
