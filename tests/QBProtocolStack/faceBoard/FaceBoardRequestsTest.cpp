// The face board's power, temperature and fan requests.
#include <gtest/gtest.h>

#include <cstring>

#include "faceBoard/ReqFaceBoardGetPowerState.h"
#include "faceBoard/ReqFaceBoardInstance.h"
#include "faceBoard/ReqFaceBoardSensors.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using FaceBoardRequestsTest = ReqTest;

// Switch counts as on for "On" but not for "on". CurrentState is matched as the whole string,
// trailing space included, so "OverCurrent" and "OverCurrent " give different numbers.
TEST_F(FaceBoardRequestsTest, PowerWords) {
    CReqFaceBoardGetPowerState request;
    request.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(request), EnvelopeBody("faceBoard.getPowerState", ""));
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"state":{
        "Power":[{"Switch":"On","CurrentState":"normal"},{"Switch":"on","CurrentState":"OverCurrent"},
                 {"Switch":"On","CurrentState":"OverCurrent "},{"CurrentState":"UnderCurrent"}],
        "Battery":[{"BatExist":"Missing","State":"Low","Percent":20,"Charging":false},
                   {"BatExist":"exist","State":"Normal","Percent":90,"Charging":true}]}}})"),
              0);
    ASSERT_EQ(request.Powers().size(), 4u);
    EXPECT_EQ(request.Powers()[0].bSwitchOn, 1);
    EXPECT_EQ(request.Powers()[0].nCurrentState, 2);
    EXPECT_EQ(request.Powers()[1].bSwitchOn, 0);
    EXPECT_EQ(request.Powers()[1].nCurrentState, 0);
    EXPECT_EQ(request.Powers()[2].nCurrentState, 1);
    EXPECT_EQ(request.Powers()[3].nCurrentState, 3);
    ASSERT_EQ(request.Batteries().size(), 2u);
    // BatExist "Missing" reads as 2 and "exist" as 1. State "Low" reads as 2, and Charging false
    // reads as 0.
    const BatteryItem& low = request.Batteries()[0];
    EXPECT_EQ(low.nExist, 2);
    EXPECT_EQ(low.nState, 2);
    EXPECT_EQ(low.nPercent, 20);
    EXPECT_EQ(low.bCharging, 0);
    EXPECT_EQ(request.Batteries()[1].nExist, 1);

    // Each parse replaces both lists: a missing Battery array leaves the batteries empty, and a
    // refused answer empties the power list too.
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"state":{"Power":[{"Switch":"On"}]}}})"), 0);
    EXPECT_EQ(request.Powers().size(), 1u) << "an answer without batteries keeps its power supplies";
    EXPECT_TRUE(request.Batteries().empty());
    EXPECT_EQ(ParseAnswer(request, R"({"result":false})"), -1);
    EXPECT_TRUE(request.Powers().empty());
}

// Items come out in byte order of their keys, so the capital "B" (0x42) sorts before "a" (0x61)
// and its 45.5 comes first.
TEST_F(FaceBoardRequestsTest, SensorsInTheByteOrderOfTheirNames) {
    CReqFaceBoardGetTemperature temperature;
    ASSERT_EQ(ParseAnswer(temperature, R"({"result":true,"params":{"temperature":{"a":38,"B":45.5}}})"), 0);
    ASSERT_EQ(temperature.Items().size(), 2u);
    EXPECT_STREQ(temperature.Items()[0].szName, "B");
    EXPECT_FLOAT_EQ(temperature.Items()[0].fValue, 45.5f);
    EXPECT_FLOAT_EQ(temperature.Items()[1].fValue, 38.0f);

    std::string ten = R"({"result":true,"params":{"speed":{)";
    // With ten single-digit fan names, numeric order and byte order agree, so item 9 is fan9 with
    // 1009.
    for (int i = 0; i < 10; ++i) ten += std::string(i ? "," : "") + "\"fan" + std::to_string(i) + "\":" + std::to_string(1000 + i);
    ten += "}}}";
    CReqFaceBoardGetFanSpeed fans;
    ASSERT_EQ(ParseAnswer(fans, ten), 0);
    ASSERT_EQ(fans.Items().size(), 10u);
    EXPECT_EQ(fans.Items()[9].nSpeed, 1009);
    // A speed given as an array instead of an object still parses as success, but with no items.
    EXPECT_EQ(ParseAnswer(fans, R"({"result":true,"params":{"speed":[1,2]}})"), 0);
    EXPECT_TRUE(fans.Items().empty());
}

}  // namespace
