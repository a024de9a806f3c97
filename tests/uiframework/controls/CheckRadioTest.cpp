/*
 * Tests CSFQTRadioBox, CSFQTCheckBox and SFQTFourQuarterStretch. The fixture writes eight 16 x 16
 * solid PNGs, with state k in kStateColours[k], and gives the same names to the radio and check
 * skin records, so a grabbed pixel names the state image drawn. Sinks and the parent dialog's
 * message map log into m_log through g_log, which lets the tests check the order of reports. The
 * last test needs only an application and checks the pixel positions of the stretch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CSFQTCheckBox.h"
#include "windows/CSFQTDialog.h"
#include "controls/CSFQTRadioBox.h"
#include "windows/SFQTFourQuarterStretch.h"
#include "uiframework/QtTestApp.h"
#include "uiframework/SkinTestSupport.h"

namespace {

std::vector<std::string>* g_log = nullptr;

void Log(const std::string& entry) { g_log->push_back(entry); }

class CheckSink : public ISFCheckBoxEvent {
public:
    void BTN_OnLButtonDown() override { Log("down"); }
    void BTN_OnLButtonUp() override { Log("up"); }
    void Check_OnCheckStateChanged(int checked, int id, tagPOINT) override {
        Log("check" + std::to_string(checked) + ":" + std::to_string(id));
    }
};

class RadioSink : public ISFRadioBoxEvent {
public:
    // Logs the checked state, the id and the click point in the control's own coordinates, for
    // example "radio1:11@5,7".
    void RADIO_OnClicked(int checked, int id, tagPOINT p) override {
        Log("radio" + std::to_string(checked) + ":" + std::to_string(id) + "@" + std::to_string(p.x) + "," +
            std::to_string(p.y));
    }
};

class ParentSink : public ISFDialogEvent {
public:
    const SF_MSGMAP* GetSFMessageMap() const override {
        static const SF_MSGMAP_ENTRY entries[] = {
            SFMsgMapEntry<&ParentSink::OnCommand>(273, 0, 1, 1000, SFSig_vwl),
            SFMsgMapEnd(),
        };
        static const SF_MSGMAP map{entries};
        return &map;
    }
    int OnDlgInit(int) override { return 0; }
    // The tests expect the LPARAM to carry the control's id, as in "parent11".
    void OnCommand(WPARAM, LPARAM id) { Log("parent" + std::to_string(id)); }
};

// The eight state images in the record's order, each its own colour.
const QColor kStateColours[8] = {{200, 0, 0},   {0, 200, 0},   {0, 0, 200},   {200, 200, 0},
                                 {0, 200, 200}, {200, 0, 200}, {100, 50, 0}, {0, 50, 100}};

class CheckRadioTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        g_log = &m_log;
        // The order matches kStateColours: uncheckedNormal is index 3, so an unchecked control in
        // the normal state draws (200, 200, 0).
        std::wstring* fields[8] = {&m_radio.checkedNormal,   &m_radio.checkedHover,   &m_radio.checkedPressed,
                                   &m_radio.uncheckedNormal, &m_radio.uncheckedHover, &m_radio.uncheckedPressed,
                                   &m_radio.checkedDisabled, &m_radio.uncheckedDisabled};
        for (int k = 0; k < 8; ++k) *fields[k] = WritePng(QString("state%1.png").arg(k), QSize(16, 16), kStateColours[k]);
        // The check box uses the same files, so one colour table serves both controls.
        m_check.checkedNormal = m_radio.checkedNormal;
        m_check.checkedHover = m_radio.checkedHover;
        m_check.checkedPressed = m_radio.checkedPressed;
        m_check.uncheckedNormal = m_radio.uncheckedNormal;
        m_check.uncheckedHover = m_radio.uncheckedHover;
        m_check.uncheckedPressed = m_radio.uncheckedPressed;
        m_check.checkedDisabled = m_radio.checkedDisabled;
        m_check.uncheckedDisabled = m_radio.uncheckedDisabled;
        m_parent = std::make_unique<CSFQTDialog>(&m_parentSink, nullptr, Qt::WindowFlags());
        m_parent->MoveWindow(0, 0, 300, 200);
        m_parent->ShowWindow(1);
    }
    void TearDown() override {
        m_parent.reset();
        g_log = nullptr;
        SkinTest::TearDown();
    }
    std::unique_ptr<CSFQTRadioBox> MakeRadio(ISFRadioBoxEvent* sink, UINT id, int y) {
        auto radio = std::make_unique<CSFQTRadioBox>(sink);
        // A 100 x 20 control at (10, y).
        EXPECT_EQ(radio->Create(L"Digits", 0x10000000, tagRECT{10, y, 110, y + 20}, m_parent.get(), id), 1);
        EXPECT_EQ(radio->SetSkin(&m_radio), 1);
        return radio;
    }
    std::unique_ptr<CSFQTCheckBox> MakeCheck(ISFCheckBoxEvent* sink, UINT id) {
        auto box = std::make_unique<CSFQTCheckBox>(sink);
        // Here the skin is set before Create, the other way round from MakeRadio, and the box is
        // shown explicitly afterwards.
        EXPECT_EQ(box->SetSkin(&m_check), 1);
        // 16 x 16 at (10, 100), the same size as the state images.
        EXPECT_EQ(box->Create("", 0, tagRECT{10, 100, 26, 116}, m_parent.get(), id), 1);
        box->show();
        return box;
    }

    std::vector<std::string> m_log;
    ImageRadioBox m_radio;
    ImageCheckBox m_check;
    ParentSink m_parentSink;
    std::unique_ptr<CSFQTDialog> m_parent;
};

TEST_F(CheckRadioTest, RadioBoxesToggleOnEveryClickAndAreNeverExclusive) {
    RadioSink sink;
    auto first = MakeRadio(&sink, 11, 10);
    auto second = MakeRadio(&sink, 12, 40);
    EXPECT_TRUE(first->isVisible());
    Click(first.get(), QPoint(5, 7));
    EXPECT_EQ(m_log, (std::vector<std::string>{"radio1:11@5,7", "parent11"}));
    // Clicking the second radio leaves the first one checked: no group makes them exclusive.
    Click(second.get(), QPoint(50, 10));
    EXPECT_EQ(first->GetCheck(), 1);
    EXPECT_EQ(second->GetCheck(), 1);  // both checked under one parent
    m_log.clear();
    Click(first.get(), QPoint(5, 7));
    EXPECT_EQ(first->GetCheck(), 0);
    EXPECT_EQ(m_log, (std::vector<std::string>{"radio0:11@5,7", "parent11"}));

    // A release outside leaves the state and the sink alone.
    m_log.clear();
    Press(first.get(), QPoint(5, 7));
    // x 500 lies outside the 100-wide radio, so the release leaves the check unchanged. The radio
    // sink has no down or up report, so the log stays empty.
    Release(first.get(), QPoint(500, 7));
    EXPECT_EQ(first->GetCheck(), 0);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(CheckRadioTest, RadioBoxDrawsTheImageOfItsStateAtTheLeft) {
    RadioSink sink;
    auto radio = MakeRadio(&sink, 11, 10);
    // The 16-pixel image is centred in the 20-pixel height: (20 - 16) / 2 = 2, so it covers rows 2
    // to 17 and (8, 10) falls inside it.
    auto at = [&] { return GrabImage(radio.get()).pixelColor(8, 10); };  // image 16 x 16 centred in 20
    EXPECT_EQ(at(), kStateColours[3]);  // unchecked, normal
    radio->SetCheck(1);
    const QImage shot = GrabImage(radio.get());
    KeepForInspection(shot, "radio-checked.png");
    EXPECT_EQ(shot.pixelColor(8, 10), kStateColours[0]);
    EXPECT_NE(shot.pixelColor(8, 1), kStateColours[0]);  // (20 - 16) / 2 = 2 pixels above it
    Enter(radio.get(), QPoint(8, 10));
    EXPECT_EQ(at(), kStateColours[1]);
    // Disabled and checked draws image 6 and reports VisualState 3; unchecked and disabled draws
    // image 7; enabled again gives VisualState 0 and image 3.
    radio->SetEnabled(0);
    EXPECT_EQ(at(), kStateColours[6]);
    EXPECT_EQ(radio->VisualState(), 3);
    radio->SetCheck(0);
    radio->SetEnabled(0);
    EXPECT_EQ(at(), kStateColours[7]);
    radio->SetEnabled(1);
    EXPECT_EQ(radio->VisualState(), 0);
    EXPECT_EQ(at(), kStateColours[3]);

    // Without an image for the state, the toolkit draws a plain radio button.
    auto bare = std::make_unique<CSFQTRadioBox>(&sink);
    // No SetSkin is called on this one: only a non-null grab is checked.
    bare->Create(L"Plain", 0x10000000, tagRECT{10, 80, 110, 100}, m_parent.get(), 3);
    EXPECT_FALSE(GrabImage(bare.get()).isNull());
}

TEST_F(CheckRadioTest, RadioBoxTextCopyIsCutToTheSizeWithoutTerminator) {
    auto radio = MakeRadio(nullptr, 11, 10);
    radio->SetWindowTextW(L"Case");
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    // Returns 3 and writes three characters with no terminator, so buffer[3] keeps its 'x'. The
    // button, by contrast, terminates within the size it is given.
    EXPECT_EQ(radio->GetWindowTextW(buffer, 3), 3);
    EXPECT_EQ(std::wstring(buffer, 4), L"Casx");
}

TEST_F(CheckRadioTest, CheckBoxFlipsOnACompletedClickOnlyAndReportsTheNewState) {
    CheckSink sink;
    auto box = MakeCheck(&sink, 21);
    Click(box.get(), QPoint(8, 8));
    EXPECT_EQ(m_log, (std::vector<std::string>{"down", "up", "check1:21", "parent21"}));
    int checked = -1;
    EXPECT_EQ(box->GetCheck(&checked), 0);
    EXPECT_EQ(checked, 1);

    // A press that ends outside changes nothing, drawn or told.
    m_log.clear();
    // The release at (100, 100) lies outside the 16 x 16 box. Down and up are still reported, but
    // neither the state nor the parent hears of it.
    Press(box.get(), QPoint(8, 8));
    Release(box.get(), QPoint(100, 100));
    box->GetCheck(&checked);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"down", "up"}));

    // The keyboard's click flips it and tells the new state.
    m_log.clear();
    // The Space key's press and release report no down or up, only the flip to 0 and the parent.
    Key(box.get(), QEvent::KeyPress, Qt::Key_Space);
    Key(box.get(), QEvent::KeyRelease, Qt::Key_Space);
    box->GetCheck(&checked);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(m_log, (std::vector<std::string>{"check0:21", "parent21"}));
}

TEST_F(CheckRadioTest, CheckBoxDrawsItsStateImagesRefittedToItsSize) {
    CheckSink sink;
    auto box = MakeCheck(&sink, 21);
    EXPECT_EQ(GrabImage(box.get()).pixelColor(8, 8), kStateColours[3]);
    box->SetCheck(1);
    EXPECT_EQ(GrabImage(box.get()).pixelColor(8, 8), kStateColours[0]);
    box->EnableWindow(0);
    EXPECT_EQ(GrabImage(box.get()).pixelColor(8, 8), kStateColours[6]);
    box->EnableWindow(1);

    // The arguments act as x, y, width and height, as the image sizes checked show; Image(1)
    // follows the widget's size each time.
    box->MoveWindow(10, 100, 10, 12);  // smaller: the top-left part
    EXPECT_EQ(box->Image(1).size(), QSize(10, 12));
    box->MoveWindow(10, 100, 40, 30);  // larger: four-quarter stretch
    EXPECT_EQ(box->Image(1).size(), QSize(40, 30));
    // At 40 x 30, (20, 15) lies in the stretched middle, which comes from inside the solid image
    // and so keeps colour 0.
    EXPECT_EQ(GrabImage(box.get()).pixelColor(20, 15), kStateColours[0]);
}

// A 10 x 10 source stretched to 30 x 20 keeps four 5 x 5 corners at the output's corners. Source
// column 5 repeats across the 20-pixel horizontal gap, and row 5 repeats down the 10-pixel
// vertical gap.
TEST(FourQuarterStretch, KeepsTheCornersAndRepeatsTheMiddle) {
    auto app = MakeOffscreenApp();
    // A 10 x 10 image whose every pixel is distinct.
    QImage source(10, 10, QImage::Format_ARGB32);
    // The colour (20x, 20y, 100) differs for every pixel, so each output pixel shows exactly which
    // source pixel it came from; for example, source (5, 7) is (100, 140, 100).
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) source.setPixelColor(x, y, QColor(x * 20, y * 20, 100));
    const QImage out = SFQTFourQuarterStretch(QPixmap::fromImage(source), QSize(30, 20)).toImage();
    ASSERT_EQ(out.size(), QSize(30, 20));
    struct {
        QPoint at;
        QPoint from;
    } cases[] = {
        {{0, 0}, {0, 0}},     {{4, 4}, {4, 4}},     // top-left corner
        {{25, 0}, {5, 0}},    {{29, 4}, {9, 4}},    // top-right corner at (25, 0)
        {{0, 15}, {0, 5}},    {{4, 19}, {4, 9}},    // bottom-left corner at (0, 15)
        {{25, 15}, {5, 5}},   {{29, 19}, {9, 9}},   // bottom-right corner at (25, 15)
        {{12, 2}, {5, 2}},    {{12, 17}, {5, 7}},   // column 5 across the top and bottom gaps
        {{2, 10}, {2, 5}},    {{27, 10}, {7, 5}},   // row 5 down the left and right gaps
        {{15, 10}, {5, 5}},                         // the middle from pixel (5, 5)
    };
    // Case (12, 17): x 12 lies in the horizontal gap and so takes column 5, while y 17 lies in the
    // bottom corner band, giving row 17 - 15 + 5 = 7.
    for (const auto& c : cases) {
        // Labels any failure with the output point under test.
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(out.pixelColor(c.at), source.pixelColor(c.from));
    }
    // A null pixmap gives a null result rather than a stretched one.
    EXPECT_TRUE(SFQTFourQuarterStretch(QPixmap(), QSize(5, 5)).isNull());
}

}  // namespace
