/*
 * Tests the static text label, the picture control and the group box. The helpers count pixels of
 * an exact colour or dark text pixels in a grab. StaticFont rebuilds the 12-pixel, normal-weight
 * font with which the test expects the label to measure its caption. Cases cover the label
 * widening to its text, bounded text copies, mapping DrawText-style flags to Qt alignment, colours
 * and greying when disabled, the edge conventions of each control's rectangles, image stretching
 * under text, and a group box that keeps its first title.
 */
#include <gtest/gtest.h>

#include <string>

#include <QFontMetrics>
#include <QWidget>

#include "controls/CSFQTGroupBox.h"
#include "controls/CSFQTPictureCtrl.h"
#include "controls/CSFQTStatic.h"
#include "uiframework/QtTestApp.h"
#include "uiframework/SkinFolder.h"

namespace {

constexpr DWORD kVisible = 0x10000000;

int CountPixels(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

// Text drawn in the painter's default pen: dark, antialiased at its edges.
int CountDark(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() < 90 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

QFont StaticFont(const QWidget& w) {
    QFont f = w.font();
    f.setWeight(QFont::Normal);
    f.setPixelSize(12);
    return f;
}

TEST(Static, GrowsToItsTextButNeverShrinks) {
    auto app = MakeOffscreenApp();
    QWidget host;
    auto* label = new CSFQTStatic(nullptr);
    const QString longText = QStringLiteral("A caption much longer than one hundred pixels, surely");
    ASSERT_EQ(label->Create(longText.toStdWString().c_str(), kVisible, tagRECT{10, 20, 110, 40}, &host, 3), 1);
    // Measured with the label's default alignment flags inside the rectangle given to Create, the
    // long caption needs more than 100 pixels.
    const int needed = QFontMetrics(StaticFont(*label)).boundingRect(QRect(10, 20, 100, 20), 0x181, longText).width();
    ASSERT_GT(needed, 100);
    // The width grows to fit the caption while the height stays 20.
    EXPECT_EQ(label->geometry(), QRect(10, 20, needed, 20));
    EXPECT_TRUE(label->isVisibleTo(&host));

    label->SetStaticText(L"short");
    EXPECT_EQ(label->geometry(), QRect(10, 20, needed, 20));

    auto* small = new CSFQTStatic(nullptr);
    // Style 0 leaves the label hidden. GetTextSize then reports the 100 x 20 control, not the size
    // of "Hi".
    small->Create(L"Hi", 0, tagRECT{0, 0, 100, 20}, &host, 4);
    EXPECT_EQ(small->size(), QSize(100, 20));
    EXPECT_TRUE(small->isHidden());
    int w = 0, h = 0;
    small->GetTextSize(w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 20);
}

TEST(Static, TextCopyIsBoundedByTheBufferSize) {
    auto app = MakeOffscreenApp();
    QWidget host;
    auto* label = new CSFQTStatic(nullptr);
    label->Create(L"Ünïcode 文字", kVisible, tagRECT{0, 0, 100, 20}, &host, 1);
    wchar_t whole[32];
    // With room enough the whole text is copied and 0 is returned.
    EXPECT_EQ(label->GetStaticText(whole, 32), 0);
    EXPECT_EQ(std::wstring(whole), L"Ünïcode 文字");
    wchar_t cut[5] = {L'#', L'#', L'#', L'#', L'#'};
    // A buffer of 4 takes three characters and the terminator, so the fifth slot keeps its marker.
    label->GetStaticText(cut, 4);
    EXPECT_EQ(std::wstring(cut), L"Ünï");
    EXPECT_EQ(cut[4], L'#');
}

TEST(Static, AlignFlagsComeFromDrawTextFlags) {
    auto app = MakeOffscreenApp();
    CSFQTStatic label(nullptr);
    EXPECT_EQ(label.GetTextAlignFlag(), 0x181u);
    struct Case {
        UINT drawText;
        UINT qt;
    };
    const Case cases[] = {
        {0x5, 0x84},      // centred, vertically centred
        {0x2, 0x2},       // right
        {0x3, 0x2},       // right wins over centred
        {0x10, 0x1201},   // word break: wrap, no clipping
        {0x30, 0x301},    // single line wins over word break
        {0x0, 0x1},
    };
    for (const Case& c : cases) {
        label.SetWordWrap(1);  // replaced by every new set of flags
        label.SetWrapAnywhere(1);
        label.SetTextAlignFlag(c.drawText);
        // Any new flags clear wrapping, so 0x0 gives 0x1 although wrapping was switched on just
        // before.
        EXPECT_EQ(label.GetTextAlignFlag(), c.qt) << std::hex << c.drawText;
    }
    label.SetWordWrap(1);
    // SetWordWrap sets or clears the 0x1000 bit together with QLabel's own word wrap.
    EXPECT_EQ(label.GetTextAlignFlag() & 0x1000u, 0x1000u);
    EXPECT_TRUE(label.wordWrap());
    EXPECT_EQ(label.GetWordWrap(), 1);
    label.SetWordWrap(0);
    EXPECT_EQ(label.GetTextAlignFlag() & 0x1000u, 0u);
    EXPECT_FALSE(label.wordWrap());
}

TEST(Static, SetTextSizeZeroKeepsThePixelSizeButSetsTheStyleSheet) {
    auto app = MakeOffscreenApp();
    CSFQTStatic label(nullptr);
    // Even a size of 0 is written into the style sheet.
    label.SetTextSize(0);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("QLabel {font-size:0px;}"));
    label.SetTextSize(20);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("QLabel {font-size:20px;}"));
}

TEST(Static, PaintsBackgroundAndTextInItsColoursAndGreysWhenDisabled) {
    auto app = MakeOffscreenApp();
    QWidget host;
    host.resize(200, 60);
    auto* label = new CSFQTStatic(nullptr);
    label->Create(L"MMMM WWWW", kVisible, tagRECT{0, 0, 150, 30}, &host, 1);
    label->SetTextSize(20);
    label->SetTextBold(1);
    // Colours are given as 0x00BBGGRR, so 0xFF0000 is blue and 0x0000FF is red.
    label->SetBgColor(0xFF0000, 1);       // blue, as 0x00BBGGRR
    label->SetTextColor(0x0000FF);        // red
    host.show();
    QImage image = GrabImage(label);
    // The background reaches the right edge of the 150-pixel label.
    EXPECT_EQ(image.pixelColor(148, 2), QColor(0, 0, 255));
    EXPECT_GT(CountPixels(image, QColor(255, 0, 0)), 20);

    label->SetTextOffset(100);  // the text starts at x = 100: nothing red left of it
    image = GrabImage(label);
    // The copy covers columns 0..98, all left of the offset text.
    EXPECT_EQ(CountPixels(image.copy(0, 0, 99, 30), QColor(255, 0, 0)), 0);
    EXPECT_GT(CountPixels(image, QColor(255, 0, 0)), 0);
    label->SetTextOffset(0);

    label->EnableWindow(0);
    image = GrabImage(label);
    EXPECT_EQ(CountPixels(image, QColor(255, 0, 0)), 0);
    // Disabled text is drawn in grey (188, 188, 188) instead of its colour.
    EXPECT_GT(CountPixels(image, QColor(188, 188, 188)), 20);
    label->EnableWindow(1);
    // Once enabled again the text shows black pixels.
    EXPECT_GT(CountPixels(GrabImage(label), QColor(0, 0, 0)), 20);
}

TEST(StaticAndPicture, RectangleMovesTakeDifferentEdges) {
    auto app = MakeOffscreenApp();
    QWidget host;
    auto* label = new CSFQTStatic(nullptr);
    auto* picture = new CSFQTPictureCtrl(nullptr);
    label->Create(L"", kVisible, tagRECT{5, 5, 10, 10}, &host, 1);
    picture->Create(L"", kVisible, tagRECT{5, 5, 10, 10}, &host, 2);
    tagRECT r{0, 0, 100, 20};
    label->MoveWindow(&r);
    picture->MoveWindow(&r);
    EXPECT_EQ(label->size(), QSize(100, 20));
    // For the same rectangle the label takes right minus left, 100 x 20, while the picture counts
    // both edges, 101 x 21.
    EXPECT_EQ(picture->size(), QSize(101, 21));
    tagRECT pos{};
    label->GetStaticCtrolPos(pos);
    // Both rectangle getters report the last pixel: right 99 and bottom 19 for a 100 x 20 label.
    EXPECT_EQ(pos.right, 99);
    const tagRECT g = label->GetGeometry();
    EXPECT_EQ(g.bottom, 19);
}

TEST(Picture, DrawsTheSkinImageStretchedAndTheTextOnTop) {
    auto app = MakeOffscreenApp();
    SkinFolder skin;
    // Left half red, right half blue.
    skin.AddPainted(QStringLiteral("logo.png"), 4, 2,
                    [](int x, int) { return x < 2 ? QColor(255, 0, 0) : QColor(0, 0, 255); });
    QWidget host;
    host.resize(100, 50);
    auto* picture = new CSFQTPictureCtrl(nullptr);
    ASSERT_EQ(picture->Create(L"", kVisible, tagRECT{0, 0, 80, 40}, &host, 9), 1);
    // The handle returned is the widget itself.
    EXPECT_EQ(picture->GetHWnd(), static_cast<QWidget*>(picture));
    picture->SetImage(L"logo.png");
    host.show();
    QImage image = GrabImage(picture);
    EXPECT_EQ(image.pixelColor(5, 20), QColor(255, 0, 0));
    // The 4 x 2 image is stretched to 80 x 40, so its red half covers the left side and its blue
    // half the right.
    EXPECT_EQ(image.pixelColor(75, 20), QColor(0, 0, 255));

    picture->SetWindowTextW(L"XXXXXX");
    image = GrabImage(picture);
    EXPECT_GT(CountDark(image), 20);  // the default pen over the image
    // The text is drawn over the image without hiding the image around it.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 0, 0));

    // A name that does not load leaves only the text.
    picture->SetImage(L"no-such-image.png");
    image = GrabImage(picture);
    EXPECT_EQ(CountPixels(image, QColor(255, 0, 0)), 0);
    EXPECT_EQ(CountPixels(image, QColor(0, 0, 255)), 0);
    EXPECT_GT(CountDark(image), 20);
}

TEST(GroupBox, TakesItsTitleAndIgnoresTheRest) {
    auto app = MakeOffscreenApp();
    QWidget host;
    auto* group = new CSFQTGroupBox(nullptr);
    ASSERT_EQ(group->Create(L"Größe", kVisible, tagRECT{0, 0, 200, 100}, &host, 5), 1);
    EXPECT_EQ(group->title(), QStringLiteral("Größe"));
    EXPECT_EQ(group->geometry(), QRect(0, 0, 200, 100));
    host.show();
    group->ShowWindow(0);
    // ShowWindow(0) leaves the group box visible.
    EXPECT_TRUE(group->isVisible());
    group->SetWindowTextW(L"other");
    // The title set by Create is kept; later text changes are ignored.
    EXPECT_EQ(group->title(), QStringLiteral("Größe"));
    wchar_t buffer[8] = {L'#'};
    // GetWindowTextW returns -1 and writes nothing into the buffer.
    EXPECT_EQ(group->GetWindowTextW(buffer, 8), -1);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(group->SetSkin(), 0);
    tagRECT r{1, 2, 10, 20};
    group->MoveWindow(&r);
    // MoveWindow counts both edges: {1, 2, 10, 20} becomes 10 x 19 at (1, 2).
    EXPECT_EQ(group->geometry(), QRect(1, 2, 10, 19));
}

}  // namespace
