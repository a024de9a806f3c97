/*
 * Checks the ptz requests through the shared ReqTest fixture. EncodeBody turns a request into its
 * JSON text, and EnvelopeBody builds the expected text around kEnvelope from a method name and
 * params; the literal bodies show that kEnvelope carries session 100, id 7 and object 5.
 * ParseAnswer feeds answer text to a request and returns its result code, and accessors such as
 * Entries, Caps and AnswerFlag then expose what was read. The last test calls the ParamConvert
 * copiers directly and varies the dwSize values to show that a nested part is copied only when the
 * size covers the whole of it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ParamConvert.h"
#include "ptz/ReqPtzAuxControl.h"
#include "ptz/ReqPtzChange.h"
#include "ptz/ReqPtzDestroy.h"
#include "ptz/ReqPtzFactoryInstance.h"
#include "ptz/ReqPtzGetCurrentProtocolCaps.h"
#include "ptz/ReqPtzGetList.h"
#include "ptz/ReqPtzGotoPreset.h"
#include "ptz/ReqPtzIndexCommands.h"
#include "ptz/ReqPtzMenuControl.h"
#include "ptz/ReqPtzMove.h"
#include "ptz/ReqPtzMoveContinuously.h"
#include "ptz/ReqPtzNamedItem.h"
#include "ptz/ReqPtzSimpleCommands.h"
#include "ptz/ReqPtzTourPoint.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using PtzRequestsTest = ReqTest;

// Each of these bodies carries the object member, even when it is 0, and no params member.
TEST_F(PtzRequestsTest, CommandsWithoutParamsCarryTheObjectAlways) {
    CReqPtzStopMove stop;
    stop.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(stop), "{ \"id\" : 7, \"method\" : \"ptz.stopMove\", \"object\" : 5, \"session\" : 100 }\n");
    EXPECT_EQ(stop.MethodName(), "");
    CReqPtzSetHomePosition home;
    home.SetParams({100, 7, 0});
    EXPECT_EQ(EncodeBody(home),
              "{ \"id\" : 7, \"method\" : \"ptz.setHomePosition\", \"object\" : 0, \"session\" : 100 }\n");
    CReqPtzAutoTour tour;
    tour.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(tour), EnvelopeBody("ptz.autoTour", ""));
}

TEST_F(PtzRequestsTest, InstanceAndItsEnd) {
    // The constructor takes id, session and channel in that order, while SetParams below takes
    // session, id and channel.
    CReqPtzFactoryInstance open(7, 100, 2);
    EXPECT_EQ(EncodeBody(open),
              "{ \"id\" : 7, \"method\" : \"ptz.factory.instance\", \"params\" : { \"channel\" : 2 }, "
              "\"session\" : 100 }\n");
    EXPECT_EQ(ParseAnswer(open, R"({"result":1234})"), 0);
    EXPECT_EQ(open.ObjectId(), 1234u);
    // Result 0, false, a missing result and non-JSON text are all refused with kReqInvalidAnswer.
    for (const char* refused : {R"({"result":0})", R"({"result":false})", R"({})", "not json"}) {
        CReqPtzFactoryInstance again;
        again.SetParams(100, 7, 2);
        EXPECT_EQ(ParseAnswer(again, refused), kReqInvalidAnswer) << refused;
    }
    // Destroy names its object inside params, not as the envelope's object.
    CReqPtzDestroy destroy(5, 100, 7);
    EXPECT_EQ(EncodeBody(destroy),
              "{ \"id\" : 7, \"method\" : \"ptz.destroy\", \"params\" : { \"object\" : 5 }, \"session\" : 100 }\n");
}

TEST_F(PtzRequestsTest, MovesSendOnlyTheVectorsGiven) {
    const PtzVector target{16, 0.5f, 0.0f, 1.0f};
    const PtzVector speed{16, 0.1f, 1.0f, 0.0f};
    CReqPtzMoveAbsolutely absolute;
    // A null speed vector leaves "speed" out of the body entirely.
    absolute.SetParams(kEnvelope, &target, nullptr);
    EXPECT_EQ(EncodeBody(absolute),
              EnvelopeBody("ptz.moveAbsolutely",
                           "{ \"position\" : [ 0.5000000000000000, 0.000000000000000, 1.000000000000000 ] }"));
    CReqPtzMoveDirectly direct;
    direct.SetParams(kEnvelope, &target, &speed);
    // moveDirectly sends its target under "screen". The float 0.1f prints as 0.1000000014901161
    // because it is written at double precision.
    EXPECT_EQ(EncodeBody(direct),
              EnvelopeBody("ptz.moveDirectly",
                           "{ \"screen\" : [ 0.5000000000000000, 0.000000000000000, 1.000000000000000 ], "
                           "\"speed\" : [ 0.1000000014901161, 1.000000000000000, 0.000000000000000 ] }"));
    CReqPtzMoveContinuously continuous;
    // The three speed components come from separate arguments, and the timeout of 30 follows them.
    continuous.SetParams(kEnvelope, 1, -1, 0, 30);
    EXPECT_EQ(EncodeBody(continuous),
              EnvelopeBody("ptz.moveContinuously",
                           "{ \"speed\" : [ 1.000000000000000, -1.000000000000000, 0.000000000000000 ], "
                           "\"timeout\" : 30 }"));
    CReqPtzAdjustIris iris;
    iris.SetParams(kEnvelope, 0.5f);
    EXPECT_EQ(EncodeBody(iris), EnvelopeBody("ptz.adjustIris", "{ \"change\" : 0.5000000000000000 }"));
}

TEST_F(PtzRequestsTest, PresetsToursAndPatterns) {
    CReqPtzSetPreset preset;
    preset.SetParams(kEnvelope, 3, "Gate");
    EXPECT_EQ(EncodeBody(preset), EnvelopeBody("ptz.setPreset", "{ \"index\" : 3, \"name\" : \"Gate\" }"));
    CReqPtzStartPatternRecord pattern;
    // A null name is sent as an empty string, not left out.
    pattern.SetParams(kEnvelope, 1, nullptr);
    EXPECT_EQ(EncodeBody(pattern), EnvelopeBody("ptz.startPatternRecord", "{ \"index\" : 1, \"name\" : \"\" }"));
    CReqPtzAddTourPoint point;
    point.SetParams(kEnvelope, 2, 5);
    EXPECT_EQ(EncodeBody(point), EnvelopeBody("ptz.addTourPoint", "{ \"index\" : 2, \"presetIndex\" : 5 }"));
    CReqPtzRemovePattern remove;
    // A negative index is passed through unchanged.
    remove.SetParams(kEnvelope, -4);
    EXPECT_EQ(EncodeBody(remove), EnvelopeBody("ptz.removePattern", "{ \"index\" : -4 }"));

    const PtzVector speed{16, 1, 1, 0};
    CReqPtzGotoPreset go;
    go.SetParams(kEnvelope, 1, &speed);
    EXPECT_EQ(EncodeBody(go),
              EnvelopeBody("ptz.gotoPreset", "{ \"index\" : 1, \"speed\" : [ 1.000000000000000, 1.000000000000000, "
                                             "0.000000000000000 ] }"));
    // Reusing the request without a speed drops "speed" from the new body, so SetParams replaces
    // the earlier vector.
    go.SetParams(kEnvelope, 1, nullptr);
    EXPECT_EQ(EncodeBody(go), EnvelopeBody("ptz.gotoPreset", "{ \"index\" : 1 }"));
}

TEST_F(PtzRequestsTest, MenuKeysAndAuxiliaryFunctions) {
    CReqPtzMenuControl menu;
    menu.SetEnvelope(kEnvelope);
    // Before SetParams, the key is "Enter".
    EXPECT_EQ(EncodeBody(menu), EnvelopeBody("ptz.menuControl", "{ \"key\" : \"Enter\" }"));
    // Keys 6, 0 and 7 map to their words, while 8 and -1 give an empty key.
    const std::pair<int32_t, const char*> keys[] = {{6, "Menu"}, {0, "Up"}, {7, "Exit"}, {8, ""}, {-1, ""}};
    for (const auto& [key, word] : keys) {
        menu.SetParams(kEnvelope, key);
        EXPECT_EQ(EncodeBody(menu), EnvelopeBody("ptz.menuControl", std::string("{ \"key\" : \"") + word + "\" }"));
    }
    CReqPtzAuxControl aux;
    // A null function name is sent as an empty string.
    aux.SetParams(kEnvelope, nullptr, true);
    EXPECT_EQ(EncodeBody(aux), EnvelopeBody("ptz.auxControl", "{ \"function\" : \"\", \"open\" : true }"));
}

// A true result returns 0 and sets AnswerFlag. False, a missing result and truncated text all
// return kReqInvalidAnswer, and the flag reads false again after a refused answer.
TEST_F(PtzRequestsTest, SharedAnswerDecoder) {
    CReqPtzRestartPtz restart;
    EXPECT_EQ(ParseAnswer(restart, R"({"result":true})"), 0);
    EXPECT_TRUE(restart.AnswerFlag());
    EXPECT_EQ(ParseAnswer(restart, R"({"result":false})"), kReqInvalidAnswer);
    EXPECT_EQ(ParseAnswer(restart, R"({"params":{}})"), kReqInvalidAnswer);
    EXPECT_FALSE(restart.AnswerFlag());
    EXPECT_EQ(ParseAnswer(restart, "{"), kReqInvalidAnswer);
}

TEST_F(PtzRequestsTest, ListQueries) {
    CReqPtzGetPresets presets;
    presets.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(presets), EnvelopeBody("ptz.getPresets", ""));
    const std::string longName(80, 'n');
    ASSERT_EQ(ParseAnswer(presets, R"({"result": true, "params": {"presets": [{"Index": 1, "Name": "Door"},
        {"Index": 2}, {"Index": 3, "Name": ")" + longName + R"("}]}})"),
              0);
    // Entries keep the answer's order. A missing Name gives an empty name, and the 80-character
    // name is cut to 63.
    ASSERT_EQ(presets.Entries().size(), 3u);
    EXPECT_EQ(presets.Entries()[0].index, 1);
    EXPECT_EQ(presets.Entries()[0].name, "Door");
    EXPECT_EQ(presets.Entries()[1].name, "");
    EXPECT_EQ(presets.Entries()[2].name, longName.substr(0, 63));

    // Plain numbers in place of lists are refused by getTours but accepted by getPatterns and
    // getPresets, which then hold no entries. A null tours member is accepted.
    const char* numberList = R"({"result": true, "params": {"tours": 5, "presets": 5, "patterns": 5}})";
    CReqPtzGetTours tours;
    EXPECT_EQ(ParseAnswer(tours, numberList), kReqInvalidAnswer);
    EXPECT_EQ(ParseAnswer(tours, R"({"result": true, "params": {"tours": null}})"), 0);
    CReqPtzGetPatterns patterns;
    EXPECT_EQ(ParseAnswer(patterns, numberList), 0);
    EXPECT_TRUE(patterns.Entries().empty());
    // Reparsing replaces the presets read earlier instead of adding to them.
    EXPECT_EQ(ParseAnswer(presets, numberList), 0);
    EXPECT_TRUE(presets.Entries().empty());
    EXPECT_EQ(ParseAnswer(patterns, R"({"result": false})"), kReqInvalidAnswer);
}

TEST_F(PtzRequestsTest, ProtocolCaps) {
    CReqPtzGetCurrentProtocolCaps caps;
    caps.SetParams({100, 9, 3});
    EXPECT_EQ(EncodeBody(caps),
              "{ \"id\" : 9, \"method\" : \"ptz.getCurrentProtocolCaps\", \"object\" : 3, \"session\" : 100 }\n");
    EXPECT_EQ(ParseAnswer(caps, R"({"result": false})"), kReqInvalidAnswer);
    // A refused answer leaves the caps record at dwSize 0.
    EXPECT_EQ(caps.Caps().dwSize, 0u);

    std::string auxs;
    // Three hundred aux names are sent. The count reports all 300, while the test reads the stored
    // name at index 255.
    for (int i = 0; i < 300; ++i) auxs += (i ? ",\"a" : "\"a") + std::to_string(i) + "\"";
    ASSERT_EQ(ParseAnswer(caps, R"({"result": true, "params": {"caps": {"Pan": true, "Tile": true, "Tilt": false,
        "Zoom": false, "PresetMin": 1, "PresetMax": 255, "PatternMin": 1, "PatternMax": 5, "Name": "P",
        "GetStatus": true, "Auxs": [)" + auxs + "]}}}"),
              0);
    const PtzProtocolCaps& c = caps.Caps();
    // A successful parse gives an 8432-byte record.
    EXPECT_EQ(c.dwSize, 8432u);
    EXPECT_EQ(c.bPan, 1);
    EXPECT_EQ(c.bTilt, 1) << "tilt is the device's \"Tile\"";
    EXPECT_EQ(c.bZoom, 0);
    EXPECT_EQ(c.nPresetMax, 255);
    EXPECT_EQ(c.nPatternMax, 5);
    EXPECT_EQ(c.bGetStatus, 1);
    EXPECT_STREQ(c.szName, "P");
    EXPECT_EQ(c.nAuxCount, 300);
    EXPECT_STREQ(c.szAuxs[255], "a255");

    // Auxs sent as an object sets the count to its 3 members but stores no names.
    ASSERT_EQ(ParseAnswer(caps, R"({"result": true, "params": {"caps": {"Auxs": {"a": 1, "b": 2, "c": 3}}}})"), 0);
    EXPECT_EQ(caps.Caps().nAuxCount, 3);
    EXPECT_STREQ(caps.Caps().szAuxs[0], "");
    // A successful answer without params resets the record: the size is set again and the
    // capabilities read 0.
    ASSERT_EQ(ParseAnswer(caps, R"({"result": true})"), 0);
    EXPECT_EQ(caps.Caps().dwSize, 8432u);
    EXPECT_EQ(caps.Caps().bPan, 0);

    // A host record of 100 bytes takes the fields up to the monitor address minimum.
    PtzProtocolCaps full = caps.Caps();
    full.nMonAddrMin = 4;
    full.nMonAddrMax = 9;
    PtzProtocolCaps host{};
    host.dwSize = 100;
    ParamConvertPtzProtocolCaps(&full, &host);
    EXPECT_EQ(host.nMonAddrMin, 4);
    EXPECT_EQ(host.nMonAddrMax, 0);
}

// The move record is 40 bytes: a 4-byte dwSize, a 16-byte target, a 16-byte speed and a 4-byte
// flag. A source size of 20 = 4 + 16 covers only the target, 36 adds the speed, and 40 reaches
// bNoSpeed.
TEST(PtzCopiersTest, NestedVectorsMoveTheLaterBounds) {
    PtzMoveParam source{40, {16, 1, 2, 3}, {16, 4, 5, 6}, 1};
    PtzMoveParam local{40, {16, 0, 0, 0}, {16, 0, 0, 0}, 0};
    source.dwSize = 20;
    ParamConvertPtzMove(&source, &local);
    EXPECT_EQ(local.stuTarget.fZ, 3);
    EXPECT_EQ(local.stuSpeed.fX, 0);
    source.dwSize = 36;
    ParamConvertPtzMove(&source, &local);
    EXPECT_EQ(local.stuSpeed.fZ, 6);
    EXPECT_EQ(local.bNoSpeed, 0);
    source.dwSize = 40;
    ParamConvertPtzMove(&source, &local);
    EXPECT_EQ(local.bNoSpeed, 1);

    PtzGotoPresetParam go{12, 7, {16, 1, 1, 1}, 1};
    // The preset record adds up to 4 + 4 + 16 + 4 = 28. A size of 12 covers the index but only
    // part of the speed, so the speed is skipped; 24 covers the speed, and 28 adds the flag.
    for (const auto& [size, speedCopied, flagCopied] :
         {std::tuple{12u, false, false}, std::tuple{24u, true, false}, std::tuple{28u, true, true}}) {
        go.dwSize = size;
        PtzGotoPresetParam out{28, 0, {16, 0, 0, 0}, 0};
        ParamConvertPtzGotoPreset(&go, &out);
        EXPECT_EQ(out.nIndex, 7);
        EXPECT_EQ(out.stuSpeed.fX == 1, speedCopied) << size;
        EXPECT_EQ(out.bNoSpeed == 1, flagCopied) << size;
    }

    // The 76-byte outer record is 4 bytes plus the 72-byte item. At 75 the item is not covered
    // whole, and nothing of it is copied.
    PtzNamedItemParam item{76, {72, 3, "Gate"}};
    PtzNamedItemParam into{76, {72, 0, ""}};
    ParamConvertPtzNamedItemParam(&item, &into);
    EXPECT_EQ(into.stuItem.nIndex, 3);
    EXPECT_STREQ(into.stuItem.szName, "Gate");
    into = {76, {72, 0, ""}};
    item.dwSize = 75;
    ParamConvertPtzNamedItemParam(&item, &into);
    EXPECT_EQ(into.stuItem.nIndex, 0);
    item = {76, {0, 3, "Gate"}};
    ParamConvertPtzNamedItemParam(&item, &into);
    EXPECT_EQ(into.stuItem.nIndex, 0) << "an item of dwSize 0 copies nothing of the item";
}

}  // namespace
