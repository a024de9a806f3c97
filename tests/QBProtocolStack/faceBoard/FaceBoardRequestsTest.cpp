// The face board's power, temperature and fan requests.
#include <gtest/gtest.h>

#include <cstring>

#include "faceBoard/ReqFaceBoardGetPowerState.h"
#include "faceBoard/ReqFaceBoardInstance.h"
#include "faceBoard/ReqFaceBoardSensors.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using FaceBoardRequestsTest = ReqTest;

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
    EXPECT_EQ(request.Powers()[0].Switch, 1);
    EXPECT_EQ(request.Powers()[0].CurrentState, 2);
    EXPECT_EQ(request.Powers()[1].Switch, 0);
    EXPECT_EQ(request.Powers()[1].CurrentState, 0);
    EXPECT_EQ(request.Powers()[2].CurrentState, 1);
    EXPECT_EQ(request.Powers()[3].CurrentState, 3);
    ASSERT_EQ(request.Batteries().size(), 2u);
    const BatteryItem& low = request.Batteries()[0];
    EXPECT_EQ(low.BatExist, 2);
    EXPECT_EQ(low.State, 2);
    EXPECT_EQ(low.Percent, 20);
    EXPECT_EQ(low.Charging, 0);
    EXPECT_EQ(request.Batteries()[1].BatExist, 1);

    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"state":{"Power":[{"Switch":"On"}]}}})"), 0);
    EXPECT_EQ(request.Powers().size(), 1u) << "an answer without batteries keeps its power supplies";
    EXPECT_TRUE(request.Batteries().empty());
    EXPECT_EQ(ParseAnswer(request, R"({"result":false})"), -1);
    EXPECT_TRUE(request.Powers().empty());
}

TEST_F(FaceBoardRequestsTest, SensorsInTheByteOrderOfTheirNames) {
    CReqFaceBoardGetTemperature temperature;
    ASSERT_EQ(ParseAnswer(temperature, R"({"result":true,"params":{"temperature":{"a":38,"B":45.5}}})"), 0);
    ASSERT_EQ(temperature.Items().size(), 2u);
    EXPECT_STREQ(temperature.Items()[0].Name, "B");
    EXPECT_FLOAT_EQ(temperature.Items()[0].Value, 45.5f);
    EXPECT_FLOAT_EQ(temperature.Items()[1].Value, 38.0f);

    std::string ten = R"({"result":true,"params":{"speed":{)";
    for (int i = 0; i < 10; ++i) ten += std::string(i ? "," : "") + "\"fan" + std::to_string(i) + "\":" + std::to_string(1000 + i);
    ten += "}}}";
    CReqFaceBoardGetFanSpeed fans;
    ASSERT_EQ(ParseAnswer(fans, ten), 0);
    ASSERT_EQ(fans.Items().size(), 10u);
    EXPECT_EQ(fans.Items()[9].Speed, 1009);
    EXPECT_EQ(ParseAnswer(fans, R"({"result":true,"params":{"speed":[1,2]}})"), 0);
    EXPECT_TRUE(fans.Items().empty());
}

}  // namespace
