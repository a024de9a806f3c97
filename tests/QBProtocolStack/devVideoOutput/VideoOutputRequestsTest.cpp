// The video-output requests and the setting copier that feeds them.
#include <gtest/gtest.h>

#include <cstddef>

#include "ParamConvert.h"
#include "devVideoOutput/ReqDevVideoOutputGetCaps.h"
#include "devVideoOutput/ReqDevVideoOutputInstance.h"
#include "devVideoOutput/ReqDevVideoOutputSetters.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using VideoOutputRequestsTest = ReqTest;

// SetParams takes the envelope plus one struct. The struct's leading member (20, 12 or a sizeof)
// never appears in a body. The expected params list their keys in alphabetical order, which is how
// the JSON writer emits them, not in struct order.
TEST_F(VideoOutputRequestsTest, SetterBodies) {
    CReqDevVideoOutputFactoryInstance instance;
    instance.SetParams(kEnvelope, 1);
    EXPECT_EQ(EncodeBody(instance), EnvelopeBody("devVideoOutput.factory.instance", R"({ "channel" : 1 })"));

    CReqDevVideoOutputSetColor color;
    color.SetParams(kEnvelope, VideoOutputColor{20, 50, 40, 30, 20});
    EXPECT_EQ(EncodeBody(color), EnvelopeBody("devVideoOutput.setColor",
                                              R"({ "birghtness" : 50, "contrast" : 40, "hue" : 20, "saturation" : 30 })"));
    CReqDevVideoOutputSetMargin margin;
    // The four values after the leading member become the Rect array in order, so {20, 1, 2, 3, 4}
    // is sent as [ 1, 2, 3, 4 ].
    margin.SetParams(kEnvelope, VideoOutputMargin{20, 1, 2, 3, 4});
    EXPECT_EQ(EncodeBody(margin), EnvelopeBody("devVideoOutput.setMargin", R"({ "Rect" : [ 1, 2, 3, 4 ] })"));
    CReqDevVideoOutputSetBackgroundColor background;
    background.SetParams(kEnvelope, VideoOutputBackground{20, {9, 8, 7, 6}});
    EXPECT_EQ(EncodeBody(background),
              EnvelopeBody("devVideoOutput.setBackgroundColor", R"({ "color" : [ 9, 8, 7, 6 ] })"));
    CReqDevVideoOutputSetSize size;
    size.SetParams(kEnvelope, VideoOutputSize{12, 1920, 1080});
    EXPECT_EQ(EncodeBody(size), EnvelopeBody("devVideoOutput.setSize", R"({ "size" : [ 1920, 1080 ] })"));
    CReqDevVideoOutputLayout layout;
    // Each rect keeps its own leading 20 out of its array: {20, 0, 0, 10, 10} is sent as src [ 0,
    // 0, 10, 10 ], and the second rect is sent as dest.
    layout.SetParams(kEnvelope, VideoOutputLayout{2, 1, {20, 0, 0, 10, 10}, {20, 5, 5, 50, 50}, 3});
    EXPECT_EQ(EncodeBody(layout),
              EnvelopeBody("devVideoOutput.layout", R"({ "dest" : [ 5, 5, 50, 50 ], "enable" : 1, )"
                                                    R"("src" : [ 0, 0, 10, 10 ], "surface" : 2, "zorder" : 3 })"));

    struct Case {
        int32_t adapter;
        const char* word;
    };
    // Adapter numbers are written as words. The two numbers tried here that have no word of their
    // own, 7 and -1, both come out as AUTO.
    for (const Case& c : {Case{2, "TV"}, Case{7, "AUTO"}, Case{-1, "AUTO"}, Case{3, "DVI"}}) {
        CReqDevVideoOutputAdapter set(false);
        set.SetParams(kEnvelope, c.adapter);
        EXPECT_EQ(EncodeBody(set),
                  EnvelopeBody("devVideoOutput.setAdapter", std::string(R"({ "adapter" : ")") + c.word + "\" }"));
    }
    // The constructor flag picks the direction: false sends setAdapter with the word, and true
    // sends getAdapter with no params and reads the word back.
    CReqDevVideoOutputAdapter get(true);
    get.SetEnvelope(kEnvelope);
    EXPECT_EQ(EncodeBody(get), EnvelopeBody("devVideoOutput.getAdapter", ""));
    // The read ignores case, so "dvi" maps to 3, the same number that sends "DVI". "HDMI" reads as
    // 0.
    EXPECT_EQ(ParseAnswer(get, R"({"result":true,"params":{"adapter":"dvi"}})"), 0);
    EXPECT_EQ(get.Adapter(), 3);
    EXPECT_EQ(ParseAnswer(get, R"({"result":true,"params":{"adapter":"HDMI"}})"), 0);
    EXPECT_EQ(get.Adapter(), 0);
}

// Boolean caps read as 1 or 0 and numeric caps as their value. An answer with no caps leaves them
// at 0, and a false result makes ParseAnswer return -1.
TEST_F(VideoOutputRequestsTest, CapsAnswers) {
    CReqDevVideoOutputGetCaps caps;
    EXPECT_EQ(ParseAnswer(caps, R"({"result":true,"params":{"caps":{"SetColor":true,"SetMargin":false,"PowerMode":1,"Layers":4}}})"), 0);
    EXPECT_EQ(caps.SetColor(), 1);
    EXPECT_EQ(caps.SetMargin(), 0);
    EXPECT_EQ(caps.PowerMode(), 1);
    EXPECT_EQ(caps.Layers(), 4);
    CReqDevVideoOutputGetCaps none;
    EXPECT_EQ(ParseAnswer(none, R"({"result":true,"params":{}})"), 0);
    EXPECT_EQ(none.Layers(), 0);
    EXPECT_EQ(ParseAnswer(none, R"({"result":false})"), -1);
}

TEST(ParamConvertVideoOutputSettingTest, OptionsAreTakenWhereTheHostRecordCoversTheirPointers) {
    const VideoOutputMargin margin{20, 1, 2, 3, 4};
    const VideoOutputSize size{12, 640, 480};
    const MonitorWallRect rect{20, 1, 1, 2, 2};
    // The layout's source rect points at the local rect and its destination is null. Its last
    // member, 5, is read back as nZOrder.
    const VideoOutputLayoutParam layout{sizeof(VideoOutputLayoutParam), 1, 1, &rect, nullptr, 5};
    VideoOutputSetting host{sizeof(VideoOutputSetting), 4, &margin, nullptr, nullptr, &size, 2, &layout};

    // The copy repoints each non-null pointer of its setting at its own member (margin, size or
    // layout) and copies the pointed-to record there. A null pointer such as pColor stays null.
    VideoOutputSettingCopy whole;
    ParamConvertVideoOutputSetting(&host, &whole);
    EXPECT_EQ(whole.setting.nChannel, 4);
    ASSERT_EQ(whole.setting.pMargin, &whole.margin);
    EXPECT_EQ(whole.margin.nBottom, 4);
    EXPECT_EQ(whole.setting.pColor, nullptr);
    ASSERT_EQ(whole.setting.pSize, &whole.size);
    EXPECT_EQ(whole.size.nHeight, 480u);
    EXPECT_EQ(whole.setting.nAdapter, 2);
    // Only one level is copied: the layout record lands in the copy, but the rect pointers inside
    // it are left as they came.
    ASSERT_EQ(whole.setting.pLayout, &whole.layout);
    EXPECT_EQ(whole.layout.pSource, &rect) << "the rects themselves stay the host's";
    EXPECT_EQ(whole.layout.nZOrder, 5);

    // A record that ends after the size pointer keeps the channel and four pointers only.
    host.dwSize = offsetof(VideoOutputSetting, pSize) + sizeof(void*);
    // The cut size ends exactly where pSize ends, so nAdapter and pLayout, which lie after it,
    // read as 0 and null.
    VideoOutputSettingCopy cut;
    ParamConvertVideoOutputSetting(&host, &cut);
    EXPECT_NE(cut.setting.pSize, nullptr);
    EXPECT_EQ(cut.setting.nAdapter, 0);
    EXPECT_EQ(cut.setting.pLayout, nullptr);
}

}  // namespace
