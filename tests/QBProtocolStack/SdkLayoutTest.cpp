// The SDK's records: those without pointers keep their documented sizes and offsets; those with
// pointers take their natural layout, and their version cuts are offsetof + sizeof.
#include <gtest/gtest.h>

#include <cstddef>

#include "LoginDigestContext.h"
#include "NameListRecord.h"
#include "RealPlayParams.h"
#include "ReqEnvelope.h"
#include "ReqGlobalLogin.h"
#include "SdkTimeRecord.h"
#include "TNIPHeader.h"

namespace {

// The offset of items is 8, so 127 items end at 8644, and the full 8712 bytes hold 128 items. The
// other checks fix header, envelope, time, digest and login-result offsets as exact byte counts.
TEST(SdkLayoutTest, RecordsWithoutPointersKeepTheirSizes) {
    EXPECT_EQ(sizeof(TNIPHeader), 32u);
    EXPECT_EQ(offsetof(TNIPHeader, totalBinaryLength), 28u);
    EXPECT_EQ(sizeof(CReqEnvelope), 12u);
    EXPECT_EQ(offsetof(CReqEnvelope, objectId), 8u);
    EXPECT_EQ(sizeof(SdkTimeRecord), 32u);
    EXPECT_EQ(sizeof(NameListItem), 68u);
    EXPECT_EQ(sizeof(NameListRecord), 8712u);
    EXPECT_EQ(offsetof(NameListRecord, items) + 127 * sizeof(NameListItem), 8644u);
    EXPECT_EQ(sizeof(LoginDigestContext), 288u);
    EXPECT_EQ(offsetof(LoginDigestContext, random), 128u);
    EXPECT_EQ(sizeof(GlobalLoginResult), 384u);
    EXPECT_EQ(offsetof(GlobalLoginResult, challenge), 8u);
    EXPECT_EQ(offsetof(GlobalLoginResult, authorization), 300u);
    EXPECT_EQ(offsetof(GlobalLoginResult, mac), 364u);
}

// These checks are built from sizeof(void*), so they follow the platform's pointer width.
// RealPlayParams is also pinned at 56 bytes, with disconnectUser as its last pointer-sized field.
TEST(SdkLayoutTest, RecordsWithPointersTakeTheirNaturalLayout) {
    EXPECT_EQ(offsetof(RealPlayParams, playUrl), 8u);
    EXPECT_EQ(offsetof(RealPlayParams, disconnectUser) + sizeof(void*), sizeof(RealPlayParams));
    EXPECT_EQ(sizeof(RealPlayParams), 56u);
    // GlobalLoginParam starts with three pointers. Then come stage, challenge 4 bytes later, and
    // stochasticId as its last 4 bytes.
    EXPECT_EQ(offsetof(GlobalLoginParam, stage), 3 * sizeof(void*));
    EXPECT_EQ(offsetof(GlobalLoginParam, challenge), 3 * sizeof(void*) + 4);
    EXPECT_EQ(offsetof(GlobalLoginParam, stochasticId) + 4, sizeof(GlobalLoginParam));
}

}  // namespace
