// Who a device is and how it is doing: magicBox identity, memory and processor requests, the
// product definitions and the system service lists.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "magicBox/ReqMagicBoxGetCPUUsage.h"
#include "magicBox/ReqMagicBoxGetHardwareVersion.h"
#include "magicBox/ReqMagicBoxGetMemoryInfo.h"
#include "magicBox/ReqMagicBoxGetProductDefinition.h"
#include "magicBox/ReqMagicBoxGetSerialNo.h"
#include "magicBox/ReqMagicBoxGetSoftwareVersion.h"
#include "magicBox/ReqMagicBoxGetSystemInfo.h"
#include "magicBox/ReqMagicBoxInstance.h"
#include "system/ReqSystemGetAPIVersion.h"
#include "system/ReqSystemListService.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using IdentityRequestsTest = ReqTest;

TEST_F(IdentityRequestsTest, GoldenBodies) {
    struct Case {
        // Each case builds a fresh request, so the CPU index and the product-definition name are
        // set up before the shared loop adds the envelope.
        std::function<std::unique_ptr<CReqBase>()> make;
        const char* method;
        const char* params;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CReqMagicBoxGetSerialNo>(); }, "magicBox.getSerialNo", ""},
        {[] { return std::make_unique<CReqMagicBoxGetHardwareVersion>(); }, "magicBox.getHardwareVersion", ""},
        {[] { return std::make_unique<CReqMagicBoxGetSoftwareVersion>(); }, "magicBox.getSoftwareVersion", ""},
        {[] { return std::make_unique<CReqMagicBoxGetSystemInfo>(); }, "magicBox.getSystemInfo", ""},
        {[] { return std::make_unique<CReqMagicBoxGetMemoryInfo>(); }, "magicBox.getMemoryInfo", ""},
        {[] {
             auto r = std::make_unique<CReqMagicBoxGetCPUUsage>();
             r->SetParams(kEnvelope, 3);
             return r;
         },
         "magicBox.getCPUUsage", "{ \"index\" : 3 }"},
        {[] { return std::make_unique<CReqMagicBoxFactoryInstance>(); }, "magicBox.factory.instance", ""},
        {[] { return std::make_unique<CReqMagicBoxDestroy>(); }, "magicBox.destroy", ""},
        {[] { return std::make_unique<CReqSystemListService>(); }, "system.listService", ""},
        {[] { return std::make_unique<CReqSystemListMethod>(); }, "system.listMethod", ""},
        {[] { return std::make_unique<CReqSystemGetAPIVersion>(); }, "system.getAPIVersion", ""},
        {[] { return std::make_unique<CReqProductDefinitionWebVersion>(); }, "magicBox.getProductDefinition",
         "{ \"name\" : \"WebVersion\" }"},
        {[] { return std::make_unique<CReqProductDefinitionVendor>(); }, "magicBox.getProductDefinition",
         "{ \"name\" : \"Vendor\" }"},
        {[] { return std::make_unique<CReqProductDefinitionOEMVersion>(); }, "magicBox.getProductDefinition",
         "{ \"name\" : \"OEMVersion\" }"},
        {[] { return std::make_unique<CReqProductDefinitionMajorVersion>(); }, "magicBox.getProductDefinition",
         "{ \"name\" : \"MajorVersion\" }"},
        {[] { return std::make_unique<CReqProductDefinitionMinorVersion>(); }, "magicBox.getProductDefinition",
         "{ \"name\" : \"MinorVersion\" }"},
        {[] { return std::make_unique<CReqProductDefinitionRevision>(); }, "magicBox.getProductDefinition",
         "{ \"name\" : \"Revision\" }"},
        {[] { return std::make_unique<CReqProductDefinitionVideoStandards>(); }, "magicBox.getProductDefinition",
         "{ \"name\" : \"VideoStandards\" }"},
        {[] { return std::make_unique<CReqProductDefinitionMaxExtraStream>(); }, "magicBox.getProductDefinition",
         "{ \"name\" : \"MaxExtraStream\" }"},
    };
    // For every method the loop checks the encoded body against the envelope wrapper, then checks
    // how each class handles a refusal and an unreadable answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto request = c.make();
        request->SetEnvelope(kEnvelope);
        EXPECT_EQ(EncodeBody(*request), EnvelopeBody(c.method, c.params));
        // Every class of this family refuses a false or missing "result" with -1.
        EXPECT_EQ(ParseAnswer(*request, R"({"result":false,"params":{}})"), -1);
        EXPECT_EQ(ParseAnswer(*request, R"({"params":{}})"), -1);
        // Text that is not JSON gives kReqInvalidAnswer, a separate code from the -1 for a refused
        // answer.
        EXPECT_EQ(ParseAnswer(*request, "not json"), kReqInvalidAnswer);
    }
}

TEST_F(IdentityRequestsTest, TextsAreKeptAsTheDeviceSentThem) {
    CReqMagicBoxGetSerialNo serial;
    EXPECT_EQ(ParseAnswer(serial, R"({"result":true,"params":{"sn":"4K0A\u00e9","extra":1}})"), 0);
    EXPECT_EQ(serial.SerialNo(), "4K0A\xc3\xa9");
    CReqMagicBoxGetSerialNo number;
    // A serial number sent as a number is not turned into text. It leaves SerialNo empty, yet
    // Parse still returns 0.
    EXPECT_EQ(ParseAnswer(number, R"({"result":true,"params":{"sn":12345}})"), 0);
    EXPECT_EQ(number.SerialNo(), "");
    CReqMagicBoxGetHardwareVersion hardware;
    EXPECT_EQ(ParseAnswer(hardware, R"({"result":true,"params":{"version":"1.00"}})"), 0);
    EXPECT_EQ(hardware.Version(), "1.00");
    CReqMagicBoxGetHardwareVersion refused;
    // A refused answer stores nothing, even when it holds a version.
    EXPECT_EQ(ParseAnswer(refused, R"({"result":false,"params":{"version":"1.00"}})"), -1);
    EXPECT_EQ(refused.Version(), "");
}

TEST_F(IdentityRequestsTest, SoftwareVersionBlock) {
    CReqMagicBoxGetSoftwareVersion request;
    // The size field is already 164 on a freshly built request, before any Parse.
    EXPECT_EQ(request.Result().dwSize, 164u);
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"version":{"Version":"2.800.0.R",
        "BuildDate":"2016-05-20","WebVersion":"3.2.1"}}})"),
              0);
    EXPECT_STREQ(request.Result().version, "2.800.0.R");
    EXPECT_STREQ(request.Result().webVersion, "3.2.1");
    // "2016-05-20" is split into year, month and day. The date record carries its own size of 32,
    // and all the time fields stay 0.
    const SdkTimeRecord& date = request.Result().buildDate;
    EXPECT_EQ(date.dwSize, 32u);
    EXPECT_EQ(date.year, 2016);
    EXPECT_EQ(date.month, 5);
    EXPECT_EQ(date.day, 20);
    EXPECT_EQ(date.hour + date.minute + date.second + static_cast<int32_t>(date.reserved), 0);

    // A date that stops matching leaves what it did not reach 0; missing members stay empty.
    CReqMagicBoxGetSoftwareVersion partial;
    // "2016-xx" stops matching after the year, so the month stays 0. A numeric Version is not
    // stored as text.
    ASSERT_EQ(ParseAnswer(partial, R"({"result":true,"params":{"version":{"BuildDate":"2016-xx","Version":7}}})"), 0);
    EXPECT_EQ(partial.Result().buildDate.year, 2016);
    EXPECT_EQ(partial.Result().buildDate.month, 0);
    EXPECT_STREQ(partial.Result().version, "");
    EXPECT_STREQ(partial.Result().webVersion, "");

    // A version longer than its field keeps whole characters only.
    const std::string longVersion = std::string(62, 'v') + "\u00e9\u00e9";
    CReqMagicBoxGetSoftwareVersion cut;
    ASSERT_EQ(ParseAnswer(cut, "{\"result\":true,\"params\":{\"version\":{\"Version\":\"" + longVersion + "\"}}}"), 0);
    EXPECT_EQ(std::string(cut.Result().version), std::string(62, 'v'));
}

TEST_F(IdentityRequestsTest, SystemInfoMemoryAndCpu) {
    CReqMagicBoxGetSystemInfo info;
    // A negative appAutoStart (-2) comes back as it was sent.
    ASSERT_EQ(ParseAnswer(info, R"({"result":true,"params":{"processor":"ARM","serialNumber":"SN1",
        "deviceType":"NVR","hardwareVersion":"1.0","appAutoStart":-2}})"),
              0);
    EXPECT_STREQ(info.Result().processor, "ARM");
    EXPECT_STREQ(info.Result().serialNumber, "SN1");
    EXPECT_STREQ(info.Result().deviceType, "NVR");
    EXPECT_STREQ(info.Result().hardwareVersion, "1.0");
    EXPECT_EQ(info.Result().appAutoStart, -2);
    CReqMagicBoxGetSystemInfo empty;
    // An answer with "result" true and no params still returns 0, with every field left at zero.
    EXPECT_EQ(ParseAnswer(empty, R"({"result":true})"), 0);
    EXPECT_EQ(empty.Result().appAutoStart, 0);

    struct MemoryCase {
        const char* answer;
        uint64_t total;
        uint64_t free;
    };
    // The total is sent as a double above 2^32 and must come back whole, so the value is kept in
    // 64 bits. A numeric text ("512") and a negative number (-4) both read as 0.
    const MemoryCase memoryCases[] = {
        {R"({"result":true,"params":{"total":4294967296.0,"free":1048576}})", 4294967296ull, 1048576},
        {R"({"result":true,"params":{"total":"512","free":-4}})", 0, 0},
        {R"({"result":true})", 0, 0},
    };
    for (const MemoryCase& c : memoryCases) {
        SCOPED_TRACE(c.answer);
        CReqMagicBoxGetMemoryInfo memory;
        ASSERT_EQ(ParseAnswer(memory, c.answer), 0);
        EXPECT_EQ(memory.Result().dwSize, 24u);
        EXPECT_EQ(memory.Result().nTotal, c.total);
        EXPECT_EQ(memory.Result().nFree, c.free);
    }

    CReqMagicBoxGetCPUUsage cpu;
    EXPECT_EQ(ParseAnswer(cpu, R"({"result":true,"params":{"usage":37}})"), 0);
    EXPECT_EQ(cpu.Usage(), 37);
}

TEST_F(IdentityRequestsTest, InstancePair) {
    CReqMagicBoxFactoryInstance instance;
    instance.SetEnvelope({100, 7, 0});
    // The instance answer's "result" is the new object id, not a boolean. So 77 gives ObjectId 77,
    // and 0 is treated as failure.
    EXPECT_EQ(ParseAnswer(instance, R"({"result":77})"), 0);
    EXPECT_EQ(instance.ObjectId(), 77u);
    CReqMagicBoxFactoryInstance none;
    EXPECT_EQ(ParseAnswer(none, R"({"result":0})"), -1);

    // The destroy answer is read as a number too, and leaves the envelope's object alone.
    struct Case {
        const char* answer;
        int32_t code;
    };
    // Destroy succeeds on true or on any non-zero number. It fails with -1 on 0, false, a missing
    // result or a text. ObjectId keeps the value from kEnvelope (5) in every case.
    const Case destroyCases[] = {{R"({"result":true})", 0}, {R"({"result":5})", 0}, {R"({"result":0})", -1},
                                 {R"({"result":false})", -1}, {R"({})", -1}, {R"({"result":"yes"})", -1}};
    for (const Case& c : destroyCases) {
        SCOPED_TRACE(c.answer);
        CReqMagicBoxDestroy destroy;
        destroy.SetEnvelope(kEnvelope);
        EXPECT_EQ(ParseAnswer(destroy, c.answer), c.code);
        EXPECT_EQ(destroy.ObjectId(), 5u);
    }
}

TEST_F(IdentityRequestsTest, ApiVersion) {
    struct Case {
        const char* answer;
        int32_t code;
        const char* version;
    };
    // From the version array, index 1 becomes the first number, index 2 the second and index 0 the
    // third, so [3,1,2] gives "1.2.3" and any extra entries are ignored. Fewer than three entries,
    // a text, or no version at all falls back to "1.0.0". Entries that are not numbers or are
    // negative read as 0, so ["a",-1,2] gives "0.2.0". A refused answer leaves the text empty.
    const Case cases[] = {
        {R"({"result":true,"params":{"version":[3,1,2]}})", 0, "1.2.3"},
        {R"({"result":true,"params":{"version":[3,1,2,9]}})", 0, "1.2.3"},
        {R"({"result":true,"params":{"version":[1,2]}})", 0, "1.0.0"},
        {R"({"result":true,"params":{"version":"3.1.2"}})", 0, "1.0.0"},
        {R"({"result":true})", 0, "1.0.0"},
        {R"({"result":true,"params":{"version":["a",-1,2]}})", 0, "0.2.0"},
        {R"({"result":false,"params":{"version":[3,1,2]}})", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CReqSystemGetAPIVersion request;
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        EXPECT_EQ(request.Version(), c.version);
    }
}

TEST_F(IdentityRequestsTest, ServiceAndMethodLists) {
    CReqSystemListService services;
    // An entry that is not text still takes up its place in the list, as "". A service member that
    // is an object gives an empty list.
    ASSERT_EQ(ParseAnswer(services, R"({"result":true,"params":{"service":["magicBox","netApp",3]}})"), 0);
    EXPECT_EQ(services.Names(), (std::vector<std::string>{"magicBox", "netApp", ""}));
    CReqSystemListService notArray;
    EXPECT_EQ(ParseAnswer(notArray, R"({"result":true,"params":{"service":{"a":"b"}}})"), 0);
    EXPECT_TRUE(notArray.Names().empty());
    CReqSystemListMethod methods;
    // The method list reads only "method", so the "service" member next to it is ignored.
    ASSERT_EQ(ParseAnswer(methods, R"({"result":true,"params":{"method":["system.listService"],"service":["x"]}})"),
              0);
    EXPECT_EQ(methods.Names(), std::vector<std::string>{"system.listService"});
}

TEST_F(IdentityRequestsTest, ProductDefinitions) {
    const auto answer = [](const char* definition) {
        return std::string(R"({"result":true,"params":{"definition":)") + definition + "}}";
    };
    struct StandardCase {
        const char* definition;
        uint32_t flags;
    };
    // PAL sets bit 1 and NTSC sets bit 2, so PAL plus NTSC gives 3 and SECAM adds nothing. A bare
    // text, a lowercase "pal" and null all give 0.
    const StandardCase standards[] = {{R"(["PAL","NTSC"])", 3}, {R"(["NTSC","SECAM"])", 2}, {R"("PAL")", 0},
                                      {R"(["pal"])", 0},        {"null", 0}};
    for (const StandardCase& c : standards) {
        SCOPED_TRACE(c.definition);
        CReqProductDefinitionVideoStandards request;
        EXPECT_EQ(ParseAnswer(request, answer(c.definition)), 0);
        EXPECT_EQ(request.Value(), c.flags);
    }
    struct StreamCase {
        const char* definition;
        int32_t value;
    };
    // Only integers are taken as they are. A text and 2.5 give 0, true gives 1, and -1 keeps its
    // sign.
    const StreamCase streams[] = {{"2", 2}, {R"("2")", 0}, {"true", 1}, {"2.5", 0}, {"-1", -1}};
    for (const StreamCase& c : streams) {
        SCOPED_TRACE(c.definition);
        CReqProductDefinitionMaxExtraStream request;
        EXPECT_EQ(ParseAnswer(request, answer(c.definition)), 0);
        EXPECT_EQ(request.Value(), c.value);
    }
    CReqProductDefinitionVendor vendor;
    EXPECT_EQ(ParseAnswer(vendor, answer(R"("Acme")")), 0);
    EXPECT_EQ(vendor.Value(), "Acme");
    CReqProductDefinitionWebVersion web;
    // A numeric WebVersion is not turned into text, and a quoted "7" is not read as a revision
    // number. Both still return code 0.
    EXPECT_EQ(ParseAnswer(web, answer("3")), 0);
    EXPECT_EQ(web.Value(), "");
    CReqProductDefinitionMajorVersion major;
    EXPECT_EQ(ParseAnswer(major, answer("400")), 0);
    EXPECT_EQ(major.Value(), 400u);
    CReqProductDefinitionRevision revision;
    EXPECT_EQ(ParseAnswer(revision, answer(R"("7")")), 0);
    EXPECT_EQ(revision.Value(), 0u);
    CReqProductDefinitionOEMVersion refused;
    // A refused definition answer returns -1 and leaves the value at 0.
    EXPECT_EQ(ParseAnswer(refused, R"({"result":false,"params":{"definition":9}})"), -1);
    EXPECT_EQ(refused.Value(), 0u);
}

}  // namespace
