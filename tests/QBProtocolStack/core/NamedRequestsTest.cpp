/*
 * Checks the named request classes, which take their method name at construction, some of them
 * shaping their body by that name alone, together with the ParamConvertNameList and
 * ParamConvertRealPlayParam copiers. Each request is given an envelope, turned into body text by
 * the ReqTest fixture and compared with EnvelopeBody. It is then fed answers through ParseAnswer,
 * and the test checks the return code and the values left behind. The copier tests build records
 * with chosen dwSize values and check which bytes change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ParamConvert.h"
#include "core/ReqNamedDestroy.h"
#include "core/ReqNamedFactoryInstance.h"
#include "core/ReqNamedGetCaps.h"
#include "core/ReqNamedListMethod.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using NamedRequestsTest = ReqTest;

// The method name decides whether a channel member is sent: devvideoinput and devVideoAnalyse send
// it, even as -1, while devVideoOutput sends no params at all.
TEST_F(NamedRequestsTest, FactoryInstanceSendsAChannelOnlyForPerChannelServices) {
    CReqNamedFactoryInstance input("devvideoinput.factory.instance");
    input.SetParams(kEnvelope, 3);
    EXPECT_EQ(EncodeBody(input), EnvelopeBody("devvideoinput.factory.instance", "{ \"channel\" : 3 }"));

    CReqNamedFactoryInstance analyse("devVideoAnalyse.factory.instance");
    analyse.SetParams({100, 7, 0}, -1);
    EXPECT_EQ(EncodeBody(analyse),
              "{ \"id\" : 7, \"method\" : \"devVideoAnalyse.factory.instance\", \"params\" : { \"channel\" : -1 }, "
              "\"session\" : 100 }\n");

    CReqNamedFactoryInstance output("devVideoOutput.factory.instance");
    output.SetParams(kEnvelope, 3);
    EXPECT_EQ(EncodeBody(output), EnvelopeBody("devVideoOutput.factory.instance", ""));
}

// result is read as an unsigned object id: true counts as 1 and 3.7 truncates to 3. 0, false,
// negatives, text, arrays, a missing result and values above 4294967295 fail with -1 and leave 0.
// An unparsable answer gives kReqInvalidAnswer, and there the test expects ObjectId 5.
TEST_F(NamedRequestsTest, FactoryInstanceAnswerIsTheObjectId) {
    struct Case {
        const char* answer;
        int32_t code;
        uint32_t objectId;
    };
    const Case cases[] = {
        {R"({"result":12})", 0, 12},        {R"({"result":0})", -1, 0},
        {R"({"result":true})", 0, 1},       {R"({"result":false})", -1, 0},
        {R"({"result":-5})", -1, 0},        {R"({"result":3.7})", 0, 3},
        {R"({"result":"12"})", -1, 0},      {R"({"result":[1]})", -1, 0},
        {R"({})", -1, 0},                   {R"({"result":4294967295})", 0, 4294967295u},
        {R"({"result":4294967296})", -1, 0}, {"x", kReqInvalidAnswer, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A fresh request per case keeps one answer's id from carrying into the next.
        CReqNamedFactoryInstance request("alarm.factory.instance");
        request.SetParams(kEnvelope, 0);
        EXPECT_EQ(ParseAnswer(request, c.answer), c.code);
        EXPECT_EQ(request.ObjectId(), c.objectId);
    }
}

// The channel goes only with the exact, case-sensitive name alarm.getExAlarmBoxCaps; a capitalized
// first letter drops it.
TEST_F(NamedRequestsTest, GetCapsSendsAChannelOnlyForTheAlarmBoxExactly) {
    CReqNamedGetCaps box("alarm.getExAlarmBoxCaps");
    box.SetParams(kEnvelope, 2);
    EXPECT_EQ(EncodeBody(box), EnvelopeBody("alarm.getExAlarmBoxCaps", "{ \"channel\" : 2 }"));
    CReqNamedGetCaps upper("Alarm.getExAlarmBoxCaps");
    upper.SetParams(kEnvelope, 2);
    EXPECT_EQ(EncodeBody(upper), EnvelopeBody("Alarm.getExAlarmBoxCaps", ""));

    // Caps answers need result true; false or a missing result give -1.
    EXPECT_EQ(ParseAnswer(box, R"({"result":true,"params":{"caps":{}}})"), 0);
    EXPECT_EQ(ParseAnswer(box, R"({"result":false})"), -1);
    EXPECT_EQ(ParseAnswer(box, R"({"params":{}})"), -1);

    // Destroy sends no params and accepts only a true result; null counts as failure.
    CReqNamedDestroy destroy("alarm.destroy");
    destroy.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(destroy), EnvelopeBody("alarm.destroy", ""));
    EXPECT_EQ(ParseAnswer(destroy, R"({"result":true})"), 0);
    EXPECT_EQ(ParseAnswer(destroy, R"({"result":null})"), -1);
}

// CReqNamedListMethod appends to Methods on every parse and needs params.method to be an array;
// the non-text entries 7 and true become "" and "true". CReqNamedListMethod2 clears its list first
// and accepts a missing params. It gives one entry per member of an object, here two empty
// strings. On result false it fails and leaves the list empty.
TEST_F(NamedRequestsTest, ListMethodAnswers) {
    const std::string three = R"({"result":true,"params":{"method":["a.x","a.y",7]}})";
    CReqNamedListMethod list("a.listMethod");
    list.SetEnvelope({100, 7, 0});
    EXPECT_EQ(EncodeBody(list), "{ \"id\" : 7, \"method\" : \"a.listMethod\", \"session\" : 100 }\n");
    EXPECT_EQ(ParseAnswer(list, three), 0);
    EXPECT_EQ(list.Methods(), (std::vector<std::string>{"a.x", "a.y", ""}));
    EXPECT_EQ(ParseAnswer(list, R"({"result":true,"params":{"method":[true]}})"), 0);
    EXPECT_EQ(list.Methods().size(), 4u) << "the first list keeps the earlier names";
    EXPECT_EQ(list.Methods().back(), "true");
    EXPECT_EQ(ParseAnswer(list, R"({"result":true})"), -1);
    EXPECT_EQ(ParseAnswer(list, R"({"result":true,"params":{"method":{"a":1}}})"), -1);
    EXPECT_EQ(ParseAnswer(list, R"({"result":false,"params":{"method":["z"]}})"), -1);

    CReqNamedListMethod2 list2("a.listMethod");
    EXPECT_EQ(ParseAnswer(list2, three), 0);
    EXPECT_EQ(list2.Methods().size(), 3u);
    EXPECT_EQ(ParseAnswer(list2, R"({"result":true})"), 0);
    EXPECT_TRUE(list2.Methods().empty());
    EXPECT_EQ(ParseAnswer(list2, R"({"result":true,"params":{"method":{"a":1,"b":2}}})"), 0);
    EXPECT_EQ(list2.Methods(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(ParseAnswer(list2, R"({"result":false})"), -1);
    EXPECT_TRUE(list2.Methods().empty());
}

// Every item claims full size and is filled with fill, so untouched bytes are easy to spot. count
// is 9, and size sets only the outer dwSize.
std::unique_ptr<NameListRecord> NameList(uint32_t size, char fill) {
    auto record = std::make_unique<NameListRecord>();
    std::memset(record.get(), 0, sizeof(NameListRecord));
    record->dwSize = size;
    record->count = 9;
    for (auto& item : record->items) {
        item.dwSize = sizeof(NameListItem);
        std::memset(item.name, fill, sizeof(item.name));
    }
    return record;
}

// An 8-byte record gets only count. In a full record, names arrive NUL-padded. A 64-byte name
// without a NUL gives 63 bytes and keeps the destination's last byte. An item claiming 67 bytes is
// skipped on its own, while its neighbours are still copied.
TEST(ParamConvertNameListTest, CopiesWhatBothSizesCover) {
    auto source = NameList(sizeof(NameListRecord), 0);
    std::strcpy(source->items[0].name, "first");
    std::strcpy(source->items[127].name, "last");
    std::memset(source->items[5].name, 'L', 64);  // no NUL at all

    auto small = NameList(8, '#');
    small->count = 0;
    ParamConvertNameList(source.get(), small.get());
    EXPECT_EQ(small->count, 9u);
    EXPECT_EQ(small->items[0].name[0], '#') << "a destination of 8 bytes takes only the count";

    auto full = NameList(sizeof(NameListRecord), '#');
    full->count = 0;
    ParamConvertNameList(source.get(), full.get());
    EXPECT_EQ(full->count, 9u);
    EXPECT_STREQ(full->items[0].name, "first");
    EXPECT_STREQ(full->items[127].name, "last");
    EXPECT_EQ(std::string(full->items[5].name, 63), std::string(63, 'L'));
    EXPECT_EQ(full->items[5].name[63], '#') << "a long name leaves the last byte as it was";
    EXPECT_EQ(full->items[0].name[62], '\0') << "a short name is padded with zeros";

    auto shortItem = NameList(sizeof(NameListRecord), '#');
    shortItem->items[3].dwSize = 67;
    ParamConvertNameList(source.get(), shortItem.get());
    EXPECT_EQ(shortItem->items[3].name[0], '#');
    EXPECT_STREQ(shortItem->items[0].name, "first");

    // Null on either side must return without writing.
    ParamConvertNameList(nullptr, full.get());
    ParamConvertNameList(source.get(), nullptr);
}

TEST(ParamConvertNameListTest, EachRecordUsesItsOwnItemStride) {
    // A destination whose items are 100 bytes apart, in a buffer that holds 128 of them.
    const uint32_t stride = 100;
    const size_t bytes = 8 + 128 * stride;
    std::vector<unsigned char> buffer(bytes, 0);
    auto* destination = reinterpret_cast<NameListRecord*>(buffer.data());
    destination->dwSize = static_cast<uint32_t>(bytes);
    for (uint32_t i = 0; i < 128; ++i) {
        uint32_t size = stride;
        std::memcpy(buffer.data() + 8 + i * stride, &size, 4);
    }
    auto source = NameList(sizeof(NameListRecord), 0);
    std::strcpy(source->items[2].name, "third");
    ParamConvertNameList(source.get(), destination);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data() + 8 + 2 * stride + 4), "third");

    // A record too short for 128 items of its stride keeps its items untouched.
    destination->dwSize = sizeof(NameListRecord);
    std::memset(buffer.data() + 8 + 2 * stride + 4, 'x', 8);
    ParamConvertNameList(source.get(), destination);
    EXPECT_EQ(buffer[8 + 2 * stride + 4], 'x');
}

// The source's dwSize ends right after dataUser, so playUrl, dataCallback and dataUser are copied
// while window keeps null; the destination keeps its own dwSize. A zeroed destination of dwSize 0
// receives nothing, and a null source changes nothing.
TEST(ParamConvertRealPlayParamTest, CopiesFieldsBothSizesReach) {
    int a = 0, b = 0, c = 0;
    RealPlayParams source{sizeof(RealPlayParams), &a, &b, &c, &a, &b, &c};
    RealPlayParams destination{};
    destination.dwSize = sizeof(RealPlayParams);
    source.dwSize = offsetof(RealPlayParams, dataUser) + sizeof(void*);
    ParamConvertRealPlayParam(&source, &destination);
    EXPECT_EQ(destination.playUrl, &a);
    EXPECT_EQ(destination.dataCallback, &b);
    EXPECT_EQ(destination.dataUser, &c);
    EXPECT_EQ(destination.window, nullptr);
    EXPECT_EQ(destination.dwSize, sizeof(RealPlayParams));

    RealPlayParams zero{};
    source.dwSize = sizeof(RealPlayParams);
    ParamConvertRealPlayParam(&source, &zero);
    EXPECT_EQ(zero.playUrl, nullptr);
    ParamConvertRealPlayParam(nullptr, &destination);
}

}  // namespace
