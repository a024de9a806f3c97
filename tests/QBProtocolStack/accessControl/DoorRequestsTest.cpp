/*
 * Checks the access-control and access-control-manager requests in three steps. First, bodies are
 * encoded with the fixture envelope and compared with EnvelopeBody text. Second, answers go
 * through ParseAnswer, and the return code and the result record are checked, including on refused
 * or malformed answers. Third, the ParamConvert copiers run against records that declare smaller
 * or larger sizes, to show that a field moves only when both records cover it. Table-driven loops
 * use SCOPED_TRACE so that a failure names the case that broke.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ParamConvert.h"
#include "accessControl/ReqAccessControlCaptureFingerprint.h"
#include "accessControl/ReqAccessControlCloseDoor.h"
#include "accessControl/ReqAccessControlDestroy.h"
#include "accessControl/ReqAccessControlFactoryInstance.h"
#include "accessControl/ReqAccessControlGetDoorStatus.h"
#include "accessControl/ReqAccessControlGetDoorWorkMode.h"
#include "accessControl/ReqAccessControlGetLockVersion.h"
#include "accessControlManager/ReqAccessControlManagerClearRepeatEnter.h"
#include "accessControlManager/ReqAccessControlManagerDestroy.h"
#include "accessControlManager/ReqAccessControlManagerFactoryInstance.h"
#include "accessControlManager/ReqAccessControlManagerGetCaps.h"
#include "accessControl/ReqAccessControlOpenDoor.h"
#include "accessControl/ReqAccessControlSetDoorWorkMode.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using DoorRequestsTest = ReqTest;

OpenDoorParam OpenDoor(int32_t channel, const char* user, int32_t type) {
    OpenDoorParam param{};
    param.dwSize = sizeof(param);
    param.channel = channel;
    param.reserved = 77;
    std::strncpy(param.userId, user, sizeof(param.userId));
    param.openType = type;
    return param;
}

TEST_F(DoorRequestsTest, OpenDoorBodies) {
    struct Case {
        OpenDoorParam param;
        const char* params;
    };
    const Case cases[] = {
        {OpenDoor(2, "", 1), R"({ "DoorIndex" : 2, "Type" : "Remote", "UserID" : "" })"},
        {OpenDoor(0, "u1", 4), R"({ "DoorIndex" : 0, "Type" : "Button", "UserID" : "u1" })"},
        {OpenDoor(1, "x", 0), R"({ "DoorIndex" : 1, "Type" : "", "UserID" : "x" })"},
        {OpenDoor(1, "x", 7), R"({ "DoorIndex" : 1, "Type" : "", "UserID" : "x" })"},
        {OpenDoor(-1, "a\"b", -3), R"({ "DoorIndex" : -1, "Type" : "", "UserID" : "a\"b" })"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        CReqAccessControlOpenDoor request;
        request.SetParams(kEnvelope, c.param);
        EXPECT_EQ(EncodeBody(request), EnvelopeBody("accessControl.openDoor", c.params));
    }
}

TEST_F(DoorRequestsTest, TextsOfCopiedRecordsStopAtTheirArrays) {
    // A 32-character user id with no NUL behind it: the open type that follows must not become
    // part of the text.
    OpenDoorParam param = OpenDoor(3, "", 2);
    // The memset removes every terminator, yet the body carries exactly 32 'U' characters. The
    // encoder therefore bounds the text by the array, not by a NUL.
    std::memset(param.userId, 'U', sizeof(param.userId));
    CReqAccessControlOpenDoor open;
    open.SetParams(kEnvelope, param);
    EXPECT_EQ(EncodeBody(open), EnvelopeBody("accessControl.openDoor", R"({ "DoorIndex" : 3, "Type" : "Password", "UserID" : ")" +
                                                                           std::string(32, 'U') + "\" }"));

    CaptureFingerprintParam capture{};
    capture.dwSize = sizeof(capture);
    std::memset(capture.readerId, 'R', sizeof(capture.readerId));
    CReqAccessControlCaptureFingerprint fingerprint;
    fingerprint.SetParams(kEnvelope, capture);
    EXPECT_EQ(EncodeBody(fingerprint), EnvelopeBody("accessControl.captureFingerprint",
                                                    R"({ "info" : { "ReaderID" : ")" + std::string(32, 'R') + "\" } }"));
}

TEST_F(DoorRequestsTest, BodiesOfTheOtherDoorRequests) {
    CReqAccessControlFactoryInstance factory;
    // Only the envelope is set here. The factory still sends its preset channel, -1.
    factory.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(factory), EnvelopeBody("accessControl.factory.instance", R"({ "channel" : -1 })"))
        << "the channel is preset to -1";
    // The envelope's object is 0, so the body has no "object" key. The channel goes out as the
    // number 3, unlike the video-talk factory, which sends it as a string.
    factory.SetParams({100, 7, 0}, 3);
    EXPECT_EQ(EncodeBody(factory),
              R"({ "id" : 7, "method" : "accessControl.factory.instance", "params" : { "channel" : 3 }, "session" : 100 })"
              "\n");

    // Close-door sends params as null, whereas the get requests, destroy and the manager factory
    // below send no params key at all.
    CReqAccessControlCloseDoor close;
    close.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(close), EnvelopeBody("accessControl.closeDoor", "null"));

    CaptureFingerprintParam capture{};
    capture.dwSize = sizeof(capture);
    std::strcpy(capture.readerId, "reader-1");
    CReqAccessControlCaptureFingerprint fingerprint;
    fingerprint.SetParams(kEnvelope, capture);
    EXPECT_EQ(EncodeBody(fingerprint),
              EnvelopeBody("accessControl.captureFingerprint", R"({ "info" : { "ReaderID" : "reader-1" } })"));

    CReqAccessControlGetDoorStatus status;
    status.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(status), EnvelopeBody("accessControl.getDoorStatus", ""));
    CReqAccessControlGetDoorWorkMode workMode;
    workMode.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(workMode), EnvelopeBody("accessControl.getDoorWorkMode", ""));
    CReqAccessControlGetLockVersion lock;
    lock.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(lock), EnvelopeBody("accessControl.getLockVersion", ""));
    CReqAccessControlDestroy destroy;
    destroy.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(destroy), EnvelopeBody("accessControl.destroy", ""));
    CReqAccessControlManagerFactoryInstance managerFactory;
    managerFactory.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(managerFactory), EnvelopeBody("accessControlManager.factory.instance", ""));
    CReqAccessControlManagerDestroy managerDestroy;
    managerDestroy.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(managerDestroy), EnvelopeBody("accessControlManager.destroy", ""));
    CReqAccessControlManagerGetCaps caps;
    caps.SetParams(kEnvelope);
    EXPECT_EQ(EncodeBody(caps), EnvelopeBody("accessControlManager.getCaps", ""));

    // The card number goes out as CardNo. Because the object is 0, the body has no object key.
    CReqAccessControlManagerClearRepeatEnter clear;
    clear.SetParams({100, 7, 0}, "12345678");
    EXPECT_EQ(EncodeBody(clear), R"({ "id" : 7, "method" : "accessControlManager.clearRepeatEnter", )"
                                 R"("params" : { "CardNo" : "12345678" }, "session" : 100 })"
                                 "\n");
    clear.SetParams(kEnvelope, nullptr);
    EXPECT_EQ(EncodeBody(clear), EnvelopeBody("accessControlManager.clearRepeatEnter", ""));
}

// Modes 1 to 4 map to the words Normal, ShutLock, Unused and OpenDoorContinue. The codes 0, 5 and
// -1 and a null pointer all still encode, but without params.
TEST_F(DoorRequestsTest, SetDoorWorkModeSendsOnlyKnownModes) {
    struct Case {
        int32_t mode;
        const char* params;
    };
    const Case cases[] = {
        {1, R"({ "mode" : "Normal" })"}, {2, R"({ "mode" : "ShutLock" })"},
        {3, R"({ "mode" : "Unused" })"}, {4, R"({ "mode" : "OpenDoorContinue" })"},
        {0, ""},                         {5, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const SetDoorWorkModeParam param{sizeof(SetDoorWorkModeParam), c.mode};
        CReqAccessControlSetDoorWorkMode request;
        request.SetParams(kEnvelope, &param);
        EXPECT_EQ(EncodeBody(request), EnvelopeBody("accessControl.setDoorWorkMode", c.params));
    }
    CReqAccessControlSetDoorWorkMode none;
    none.SetParams(kEnvelope, nullptr);
    EXPECT_EQ(EncodeBody(none), EnvelopeBody("accessControl.setDoorWorkMode", ""));
}

// Status words are matched exactly: Open 1, Close 2, Break 3. Lower-case "close", a number, null,
// a missing Info, an Info that is a string, or params that are an array all give 0 while still
// returning 0. A false or missing result returns -1, and text that is not JSON returns
// kReqInvalidAnswer. The result's size stays 12 in every case, so it does not depend on decoding.
TEST_F(DoorRequestsTest, DoorStatusAnswers) {
    struct Case {
        const char* answer;
        int32_t code;
        int32_t status;
    };
    const Case cases[] = {
        {R"({"result":true,"params":{"Info":{"status":"Break"}}})", 0, 3},
        {R"({"result":true,"params":{"Info":{"status":"Open"}}})", 0, 1},
        {R"({"result":true,"params":{"Info":{"status":"Close"}}})", 0, 2},
        {R"({"result":true,"params":{"Info":{"status":"close"}}})", 0, 0},
        {R"({"result":true,"params":{"Info":{"status":7}}})", 0, 0},
        {R"({"result":true,"params":{"Info":{"status":null}}})", 0, 0},
        {R"({"result":true,"params":{}})", 0, 0},
        {R"({"result":true,"params":{"Info":"Open"}})", 0, 0},
        {R"({"result":true,"params":[1]})", 0, 0},
        {R"({"result":false,"params":{"Info":{"status":"Open"}}})", -1, 0},
        {R"({"params":{"Info":{"status":"Open"}}})", -1, 0},
        {"not json", kReqInvalidAnswer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqAccessControlGetDoorStatus request;
        request.SetParams(kEnvelope);
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        EXPECT_EQ(request.Result().dwSize, 12u);
        EXPECT_EQ(request.Result().status, c.status);
    }
}

// Mode words map back to 1 to 4. An unknown word, a non-string value or a missing mode gives 0
// with success. A result that is a string rather than true counts as a refusal and returns -1.
// Size 12 is present even though SetParams is never called.
TEST_F(DoorRequestsTest, DoorWorkModeAnswers) {
    struct Case {
        const char* answer;
        int32_t code;
        int32_t mode;
    };
    const Case cases[] = {
        {R"({"result":true,"params":{"mode":"Normal"}})", 0, 1},
        {R"({"result":true,"params":{"mode":"ShutLock"}})", 0, 2},
        {R"({"result":true,"params":{"mode":"Unused"}})", 0, 3},
        {R"({"result":true,"params":{"mode":"OpenDoorContinue"}})", 0, 4},
        {R"({"result":true,"params":{"mode":"Other"}})", 0, 0},
        {R"({"result":true,"params":{"mode":{}}})", 0, 0},
        {R"({"result":true})", 0, 0},
        {R"({"result":false,"params":{"mode":"Normal"}})", -1, 0},
        {R"({"result":"","params":{"mode":"Normal"}})", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqAccessControlGetDoorWorkMode request;
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        EXPECT_EQ(request.Result().dwSize, 12u);
        EXPECT_EQ(request.Result().mode, c.mode);
    }
}

// A 40-character version is cut to its first 31 characters, and the record's size is 68. The build
// date text is split into year, month, day, hour, minute and second, and the date record's own
// size is set to 32.
TEST_F(DoorRequestsTest, LockVersionAnswers) {
    CReqAccessControlGetLockVersion full;
    const std::string forty(40, 'v');
    ASSERT_EQ(ParseAnswer(full, R"({"result":true,"params":{"version":{"Version":")" + forty +
                                    R"(","BuildDate":"2019-03-07 08:05:00"}}})"),
              0);
    EXPECT_EQ(full.Result().dwSize, 68u);
    EXPECT_EQ(std::string(full.Result().version), forty.substr(0, 31));
    const SdkTimeRecord& date = full.Result().buildDate;
    EXPECT_EQ(date.dwSize, 32u);
    EXPECT_EQ(date.year, 2019);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 7);
    EXPECT_EQ(date.hour, 8);
    EXPECT_EQ(date.minute, 5);
    EXPECT_EQ(date.second, 0);

    // A date cut short, of the wrong type or absent leaves the date at zero with its size 32.
    for (const char* answer : {R"({"result":true,"params":{"version":{"Version":"1.0","BuildDate":"2019-03"}}})",
                               R"({"result":true,"params":{"version":{"Version":"1.0","BuildDate":20190307}}})",
                               R"({"result":true,"params":{"version":{"Version":"1.0"}}})"}) {
        SCOPED_TRACE(answer);
        CReqAccessControlGetLockVersion request;
        ASSERT_EQ(ParseAnswer(request, answer), 0);
        EXPECT_STREQ(request.Result().version, "1.0");
        const SdkTimeRecord& d = request.Result().buildDate;
        EXPECT_EQ(d.dwSize, 32u);
        EXPECT_EQ(d.year, 0);
        EXPECT_EQ(d.month, 0);
        EXPECT_EQ(d.second, 0);
    }

    // A Version that is not a string leaves the text empty, and the call still returns 0.
    CReqAccessControlGetLockVersion wrongType;
    EXPECT_EQ(ParseAnswer(wrongType, R"({"result":true,"params":{"version":{"Version":5}}})"), 0);
    EXPECT_STREQ(wrongType.Result().version, "");

    // Unlike the file download, this request reads nothing from a refused answer, so even the
    // version stays empty.
    CReqAccessControlGetLockVersion refused;
    EXPECT_EQ(ParseAnswer(refused, R"({"result":false,"params":{"version":{"Version":"1.0"}}})"), -1);
    EXPECT_STREQ(refused.Result().version, "");
    EXPECT_EQ(refused.Result().buildDate.dwSize, 0u) << "nothing is decoded on a false result";
}

// Only an integer inside the signed 32-bit range is kept, including -2. The string "4" and
// 5000000000 both give 0 with success. An empty object has no result and returns -1. Size 8 is
// present in every case.
TEST_F(DoorRequestsTest, ManagerCapsAnswers) {
    struct Case {
        const char* answer;
        int32_t code;
        int32_t channels;
    };
    const Case cases[] = {
        {R"({"result":true,"params":{"caps":{"AccessControlChannels":4}}})", 0, 4},
        {R"({"result":true,"params":{"caps":{"AccessControlChannels":-2}}})", 0, -2},
        {R"({"result":true,"params":{"caps":{"AccessControlChannels":"4"}}})", 0, 0},
        {R"({"result":true,"params":{"caps":{"AccessControlChannels":5000000000}}})", 0, 0},
        {R"({"result":true,"params":{"caps":{}}})", 0, 0},
        {R"({"result":false,"params":{"caps":{"AccessControlChannels":4}}})", -1, 0},
        {R"({})", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqAccessControlManagerGetCaps request;
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        EXPECT_EQ(request.Result().dwSize, 8u);
        EXPECT_EQ(request.Result().accessControlChannels, c.channels);
    }
}

// Each of these requests needs no decoding beyond result. True gives 0. False, null, a missing
// result or an array gives -1. Unfinished JSON ("{") gives kReqInvalidAnswer. Requests with no
// SetParams call parse the same way.
TEST_F(DoorRequestsTest, ResultOnlyAnswersAndFactories) {
    const SetDoorWorkModeParam mode{8, 1};
    CReqAccessControlSetDoorWorkMode setMode;
    setMode.SetParams(kEnvelope, &mode);
    CReqAccessControlOpenDoor open;
    CReqAccessControlCloseDoor close;
    CReqAccessControlCaptureFingerprint fingerprint;
    CReqAccessControlDestroy destroy;
    CReqAccessControlManagerDestroy managerDestroy;
    CReqAccessControlManagerClearRepeatEnter clear;
    for (CReqBase* request : std::initializer_list<CReqBase*>{&setMode, &open, &close, &fingerprint, &destroy,
                                                             &managerDestroy, &clear}) {
        SCOPED_TRACE(request->MethodName());
        EXPECT_EQ(ParseAnswer(*request, R"({"result":true})"), 0);
        EXPECT_EQ(ParseAnswer(*request, R"({"result":false})"), -1);
        EXPECT_EQ(ParseAnswer(*request, R"({"result":null})"), -1);
        EXPECT_EQ(ParseAnswer(*request, R"({"params":{}})"), -1);
        EXPECT_EQ(ParseAnswer(*request, R"([true])"), -1);
        EXPECT_EQ(ParseAnswer(*request, "{"), kReqInvalidAnswer);
    }

    // Both factories treat a zero or false result as a refusal. Any other number becomes the
    // object id.
    CReqAccessControlFactoryInstance factory;
    EXPECT_EQ(ParseAnswer(factory, R"({"result":0})"), -1);
    EXPECT_EQ(ParseAnswer(factory, R"({"result":33})"), 0);
    EXPECT_EQ(factory.ObjectId(), 33u);
    CReqAccessControlManagerFactoryInstance managerFactory;
    EXPECT_EQ(ParseAnswer(managerFactory, R"({"result":false})"), -1);
    EXPECT_EQ(ParseAnswer(managerFactory, R"({"result":9})"), 0);
    EXPECT_EQ(managerFactory.ObjectId(), 9u);
}

// The copier moves only the fields covered by both declared sizes and never changes the
// destination's dwSize. An 8-byte destination gets the channel but keeps status -1. A destination
// of size 0 gets nothing.
TEST(DoorCopierTest, SmallerSizesCopyOnlyCoveredFields) {
    const DoorStatusInfo status{12, 3, 2};
    DoorStatusInfo older{8, -1, -1};
    ParamConvertDoorStatus(&status, &older);
    EXPECT_EQ(older.dwSize, 8u);
    EXPECT_EQ(older.channel, 3);
    EXPECT_EQ(older.status, -1);
    DoorStatusInfo newer{12, -1, -1};
    ParamConvertDoorStatus(&older, &newer);
    EXPECT_EQ(newer.channel, 3);
    EXPECT_EQ(newer.status, -1) << "an 8-byte source has no status";
    DoorStatusInfo zero{0, -1, -1};
    ParamConvertDoorStatus(&status, &zero);
    EXPECT_EQ(zero.channel, -1);

    // A destination declaring 11 bytes covers the channel but not all of the mode, which ends at
    // byte 12. The mode therefore stays 0.
    const DoorWorkModeInfo mode{12, 1, 4};
    DoorWorkModeInfo modeOut{12, 0, 0};
    ParamConvertDoorWorkMode(&mode, &modeOut);
    EXPECT_EQ(modeOut.channel, 1);
    EXPECT_EQ(modeOut.mode, 4);
    modeOut = {11, 0, 0};
    ParamConvertDoorWorkMode(&mode, &modeOut);
    EXPECT_EQ(modeOut.channel, 1);
    EXPECT_EQ(modeOut.mode, 0);

    // A declared size of 7 falls short of the channel's end at byte 8, so nothing is copied.
    const CloseDoorParam close{8, 5};
    CloseDoorParam closeOut{8, 0};
    ParamConvertCloseDoor(&close, &closeOut);
    EXPECT_EQ(closeOut.channel, 5);
    closeOut = {7, 0};
    ParamConvertCloseDoor(&close, &closeOut);
    EXPECT_EQ(closeOut.channel, 0);

    const SetDoorWorkModeParam set{8, 2};
    SetDoorWorkModeParam setOut{8, 0};
    ParamConvertSetDoorWorkMode(&set, &setOut);
    EXPECT_EQ(setOut.mode, 2);
    // A null source is passed. The test only requires the call to return; it checks nothing
    // afterwards.
    ParamConvertSetDoorWorkMode(nullptr, &setOut);

    // A 4-byte destination receives no channel count. After its size is raised to 8, the same call
    // copies 6.
    const AccessControlManagerCaps caps{8, 6};
    AccessControlManagerCaps capsOut{4, 0};
    ParamConvertAccessControlManagerCaps(&caps, &capsOut);
    EXPECT_EQ(capsOut.accessControlChannels, 0);
    capsOut.dwSize = 8;
    ParamConvertAccessControlManagerCaps(&caps, &capsOut);
    EXPECT_EQ(capsOut.accessControlChannels, 6);
}

// With both records at full size, the reader id is cut to 31 characters plus a terminator, which
// overwrites all of the 'x' filler. A destination declaring 39 bytes still receives the channel
// but keeps "old": the copier writes the reader id only when the declared size covers the whole
// array.
TEST(DoorCopierTest, FingerprintReaderTextIsCutAndNeedsBothSizes) {
    CaptureFingerprintParam source{};
    source.dwSize = sizeof(source);
    source.channel = 2;
    std::memset(source.readerId, 'R', sizeof(source.readerId));
    CaptureFingerprintParam destination{};
    destination.dwSize = sizeof(destination);
    std::memset(destination.readerId, 'x', sizeof(destination.readerId));
    ParamConvertCaptureFingerprint(&source, &destination);
    EXPECT_EQ(destination.channel, 2);
    EXPECT_EQ(std::string(destination.readerId, 32), std::string(31, 'R') + '\0');

    CaptureFingerprintParam shortDestination{};
    shortDestination.dwSize = 39;
    std::strcpy(shortDestination.readerId, "old");
    ParamConvertCaptureFingerprint(&source, &shortDestination);
    EXPECT_EQ(shortDestination.channel, 2);
    EXPECT_STREQ(shortDestination.readerId, "old");
}

}  // namespace
