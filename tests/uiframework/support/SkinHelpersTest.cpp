/*
 * Tests the skin helpers in SFQTHelpers. The parsers read rectangle, colour and size text in wide,
 * narrow and sometimes QString form, and every form must give the same result for the same text.
 * The last test walks the process-wide state in order: before SFQTSetApplication, after
 * registering an application, and after clearing it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <QScreen>

#include "uiframework/QtTestApp.h"
#include "support/SFQTHelpers.h"

namespace {

TEST(SkinHelpers, RectangleTexts) {
    // Each text is "left,top,width,height". The inclusive QRect ends at left + width - 1, while
    // the exclusive rect ends at left + width; for example, "-5,+5,10,1" gives right 4 and 5.
    struct {
        const wchar_t* text;
        QRect inclusive;
        tagRECT exclusive;
    } cases[] = {
        {L"10,20,30,40", QRect(QPoint(10, 20), QPoint(39, 59)), {10, 20, 40, 60}},
        {L"", QRect(QPoint(0, 0), QPoint(-1, -1)), {0, 0, 0, 0}},
        {nullptr, QRect(QPoint(0, 0), QPoint(-1, -1)), {0, 0, 0, 0}},
        {L" 1, 2,\t3, 4", QRect(QPoint(1, 2), QPoint(3, 5)), {1, 2, 4, 6}},  // blanks before numbers
        {L"-5,+5,10,1", QRect(QPoint(-5, 5), QPoint(4, 5)), {-5, 5, 5, 6}},
        {L"0,0,0,0", QRect(QPoint(0, 0), QPoint(-1, -1)), {0, 0, 0, 0}},
        // The scan stops at the first mismatch; unread numbers count as 0.
        {L"1 ,2,3,4", QRect(QPoint(1, 0), QPoint(0, -1)), {1, 0, 1, 0}},
        {L"7,8", QRect(QPoint(7, 8), QPoint(6, 7)), {7, 8, 7, 8}},
        {L"abc", QRect(QPoint(0, 0), QPoint(-1, -1)), {0, 0, 0, 0}},
        {L"1;2;3;4", QRect(QPoint(1, 0), QPoint(0, -1)), {1, 0, 1, 0}},
        {L"2147483647,0,10,1", QRect(QPoint(2147483647, 0), QPoint(2147483647, 0)), {2147483647, 0, 2147483647, 1}},
        {L"99999999999,0,1,1", QRect(QPoint(2147483647, 0), QPoint(2147483647, 0)), {2147483647, 0, 2147483647, 1}},
    };
    // The trace names the case, showing "(null)" for the null pointer.
    for (const auto& c : cases) {
        const std::wstring shown = c.text ? c.text : L"(null)";
        SCOPED_TRACE(QString::fromStdWString(shown).toStdString());
        EXPECT_EQ(SFQTParseRect(c.text), c.inclusive);
        const tagRECT r = SFQTParseRectExclusive(c.text);
        // memcmp compares all four fields in one check; on a mismatch the fields are printed.
        EXPECT_EQ(std::memcmp(&r, &c.exclusive, sizeof r), 0)
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        // The narrow forms take UTF-8, so the same text is converted and must match both results.
        if (c.text != nullptr) {
            const QByteArray narrow = QString::fromWCharArray(c.text).toUtf8();
            EXPECT_EQ(SFQTParseRectA(narrow.constData()), c.inclusive);
            const tagRECT a = SFQTParseRectExclusiveA(narrow.constData());
            EXPECT_EQ(std::memcmp(&a, &c.exclusive, sizeof a), 0);
        }
    }
}

TEST(SkinHelpers, ColourTexts) {
    struct {
        const wchar_t* text;
        int r, g, b;
    } cases[] = {
        {L"ff8000", 255, 128, 0}, {L"FF8000", 255, 128, 0}, {L"0080fF", 0, 128, 255},
        {L"ff800", 0, 0, 0},      {L"#ff8000", 0, 0, 0},    {L"", 0, 0, 0},
        {nullptr, 0, 0, 0},       {L"zz10f", 0, 0, 0},
        {L"zz10fg", 0, 16, 15},   // a pair not starting with a digit is 0; "fg" reads "f"
        {L" f1020", 0, 16, 32},
    };
    for (const auto& c : cases) {
        // A colour is six hex digits RRGGBB in either case; the wrong length or a leading '#'
        // gives black. In " f1020" the blank spoils only the first pair, so it reads 0, 16, 32.
        const QColor colour = SFQTParseColor(c.text);
        EXPECT_EQ(colour, QColor(c.r, c.g, c.b, 255)) << (c.text ? QString::fromWCharArray(c.text).toStdString() : "");
        if (c.text != nullptr) {
            EXPECT_EQ(SFQTParseColorA(QString::fromWCharArray(c.text).toUtf8().constData()), colour);
        }
    }
    // The packed value holds red in the lowest byte, so 0x00C08040 splits into red 0x40, green
    // 0x80 and blue 0xC0.
    EXPECT_EQ(SFQTColorFromRGB(255), QColor(255, 0, 0, 255));
    EXPECT_EQ(SFQTColorFromRGB(0x00C08040u), QColor(0x40, 0x80, 0xC0, 255));
    EXPECT_EQ(SFQTGetRValue(0x00C08040u), 0x40);
    EXPECT_EQ(SFQTGetGValue(0x00C08040u), 0x80);
    // The top byte is ignored, so 0xFF there does not change blue.
    EXPECT_EQ(SFQTGetBValue(0xFFC08040u), 0xC0);
}

TEST(SkinHelpers, PairTexts) {
    struct {
        const wchar_t* text;
        QSize expected;
    } cases[] = {
        {L"  3,4  ", QSize(3, 4)}, {L"3,4,5", QSize(0, 0)}, {L"3", QSize(0, 0)},  {L"", QSize(0, 0)},
        {nullptr, QSize(0, 0)},    {L",4", QSize(0, 4)},    {L"x,9", QSize(0, 9)}, {L"-6,12", QSize(-6, 12)},
    };
    for (const auto& c : cases) {
        // The text is "a,b" with blanks trimmed; a third number or a lone number gives 0,0, an
        // unreadable half reads 0 while the other survives, and signs pass through.
        EXPECT_EQ(SFQTParseSize(c.text), c.expected);
        if (c.text != nullptr) {
            const QString q = QString::fromWCharArray(c.text);
            EXPECT_EQ(SFQTParseSizeQ(q), c.expected);
            EXPECT_EQ(SFQTParseSizeA(q.toUtf8().constData()), c.expected);
        }
    }
}

TEST(SkinHelpers, Utf8ToLocal8BitNeverWritesPastTheBuffer) {
    const char* text = "ab\xC3\xA9z";  // "abéz": the é is two bytes
    // Eight bytes are prefilled with 'X' so any write past the stated size shows up.
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    // Size 6 fits the five bytes plus the terminator.
    EXPECT_TRUE(SFQTUtf8ToLocal8Bit(text, buffer, 6));
    EXPECT_STREQ(buffer, text);

    struct {
        size_t size;
        const char* kept;
    } cuts[] = {{5, "ab\xC3\xA9"}, {4, "ab"}, {3, "ab"}, {1, ""}};
    for (const auto& c : cuts) {
        std::memset(buffer, 'X', sizeof buffer);
        // Every cut returns false but still ends the kept text with a terminator inside the stated
        // size.
        EXPECT_FALSE(SFUtf8ToLocal8Bit(text, buffer, c.size));
        EXPECT_STREQ(buffer, c.kept);
        for (size_t i = c.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'X') << "written past the buffer";
    }
    std::memset(buffer, 'X', sizeof buffer);
    // Size 0 leaves no room even for a terminator, so nothing is written.
    EXPECT_FALSE(SFQTUtf8ToLocal8Bit(text, buffer, 0));
    EXPECT_EQ(buffer[0], 'X');
    // A null source counts as empty and succeeds.
    EXPECT_TRUE(SFQTUtf8ToLocal8Bit(nullptr, buffer, 2));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SFQTUtf8ToQString("ab\xC3\xA9"), QString::fromWCharArray(L"ab\u00e9"));
}

// The process-wide state, in the order the program goes through it.
TEST(SkinHelpers, ApplicationStateBeforeAndAfterRegistration) {
    // Starting at 1 shows that the call overwrites all four values.
    int l = 1, t = 1, r = 1, b = 1;
    EXPECT_EQ(SFQTGetAppDir(), L"");
    SFQTGetScreenRect(l, t, r, b);
    EXPECT_EQ(l | t | r | b, 0);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("sf_style_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path css = dir / "Style.css";
    std::ofstream(css) << "QWidget { color: #123456; } /* \xC3\xA9 */\n";
    SFQTLoadStyleSheet(css.wstring().c_str());  // no application yet: remembered only

    auto app = MakeOffscreenApp();
    // Creating the application does not pick up the sheet that was remembered earlier.
    EXPECT_TRUE(app->styleSheet().isEmpty());
    SFQTSetApplication(app.get());

    // The application directory is the folder of the running executable, resolved through
    // /proc/self/exe.
    const std::wstring exeDir = std::filesystem::canonical("/proc/self/exe").parent_path().wstring();
    EXPECT_EQ(SFQTGetAppDir(), exeDir);

    SFQTGetScreenRect(l, t, r, b);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(l, screen.x());
    EXPECT_EQ(t, screen.y());
    // Right and bottom are inclusive, one less than x + width and y + height.
    EXPECT_EQ(r, screen.x() + screen.width() - 1);
    EXPECT_EQ(b, screen.y() + screen.height() - 1);
    EXPECT_GT(r, l);

    SFQTLoadStyleSheet(css.wstring().c_str());
    EXPECT_EQ(app->styleSheet(), QString::fromUtf8("QWidget { color: #123456; } /* \xC3\xA9 */\n"));
    // A missing file leaves the current sheet in place.
    SFQTLoadStyleSheet((dir / "missing.css").wstring().c_str());
    EXPECT_TRUE(app->styleSheet().contains("#123456"));

    // The trailing slash is kept, so file names are appended directly.
    SFQTSetSkinPath(L"/opt/app/Skin/");
    EXPECT_EQ(SFQTGetSkinPath() + "btn.png", QString("/opt/app/Skin/btn.png"));

    SFQTSetApplication(nullptr);
    EXPECT_EQ(SFQTGetAppDir(), exeDir);  // the cached value stays
    // Without an application the screen rect goes back to zeros, while the app directory stays
    // cached.
    SFQTGetScreenRect(l, t, r, b);
    EXPECT_EQ(l | t | r | b, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
