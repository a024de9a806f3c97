/*
 * Checks how SFQTParseDialogSkin turns the text fields of a DialogStyle into an SFQTDialogSkin of
 * rectangles, colours, sizes and loaded images, and how the reader kind, Dialog or MainWindow,
 * limits which fields are read. Both tests run on the SkinTest fixture, which writes the PNG files
 * the style names.
 */
#include <gtest/gtest.h>

#include "windows/SFQTDialogSkin.h"
#include "uiframework/SkinTestSupport.h"

namespace {

using DialogSkinRecord = SkinTest;

TEST_F(DialogSkinRecord, AnEmptyRecordReadsAsNothingSet) {
    const DialogStyle empty;
    // A default DialogStyle gives every piece and button place an invalid rectangle, a null image,
    // no window size, alignment 0 and black as the back colour.
    const SFQTDialogSkin skin = SFQTParseDialogSkin(empty, SFQTSkinReader::Dialog);
    for (const QRect& r : skin.pieces) EXPECT_FALSE(r.isValid());
    for (const QRect& r : skin.buttonPlace) EXPECT_FALSE(r.isValid());
    EXPECT_FALSE(skin.captionRect.isValid());
    EXPECT_TRUE(skin.skinImage.isNull());
    EXPECT_FALSE(skin.hasWindowSize);
    EXPECT_EQ(skin.captionAlign, 0);
    EXPECT_EQ(skin.backColor, QColor(0, 0, 0));
}

TEST_F(DialogSkinRecord, MalformedTextsFallBackAndImagesLoadFromTheSkinRoot) {
    WritePng("skin.png", QSize(4, 3), QColor(1, 2, 3));
    WritePng("close.png", QSize(2, 2), QColor(9, 9, 9));
    DialogStyle s;
    s.skinImage = L"skin.png";
    s.backImage = L"missing.png";
    s.backColor = L"12345";       // five digits: black
    s.captionColor = L"1234567";  // seven digits: black
    s.roundCorner = L"1,2,3";     // three parts: (0, 0)
    s.windowSize = L"640,480";
    s.captionAlign = L"Center";   // case matters: left
    s.closeButtonRect = L"-28,7,23,14";
    s.closeNormalImage = L"close.png";
    s.spareRect = L"0,0,-1,-1";
    const SFQTDialogSkin dialog = SFQTParseDialogSkin(s, SFQTSkinReader::Dialog);
    // skin.png is named without a folder yet loads at its written 4 x 3 size, while missing.png
    // leaves a null image rather than failing the parse.
    EXPECT_EQ(dialog.skinImage.size(), QSize(4, 3));
    EXPECT_TRUE(dialog.backImage.isNull());
    EXPECT_EQ(dialog.backColor, QColor(0, 0, 0));
    EXPECT_EQ(dialog.captionColor, QColor(0, 0, 0));
    EXPECT_EQ(dialog.roundCorner, QSize(0, 0));
    EXPECT_EQ(dialog.windowSize, QSize(640, 480));
    EXPECT_EQ(dialog.captionAlign, 0);
    // Rect texts read as x, y, width, height with inclusive right and bottom: -28 plus 23 ends at
    // -6 and 7 plus 14 ends at 20, and the negative x is kept as given.
    EXPECT_EQ(dialog.buttonPlace[SFCaptionClose], QRect(QPoint(-28, 7), QPoint(-6, 20)));
    EXPECT_FALSE(dialog.buttonImage[SFCaptionClose][0].isNull());

    s.captionAlign = L"right";
    s.captionColor = L"ff8000";
    // The lower-case word is recognised where "Center" was not, giving alignment 2.
    EXPECT_EQ(SFQTParseDialogSkin(s, SFQTSkinReader::Dialog).captionAlign, 2);
    // The main window reads neither the button images nor the caption's look.
    const SFQTDialogSkin main = SFQTParseDialogSkin(s, SFQTSkinReader::MainWindow);
    EXPECT_TRUE(main.buttonImage[SFCaptionClose][0].isNull());
    EXPECT_EQ(main.captionAlign, 0);
    EXPECT_EQ(main.buttonPlace[SFCaptionClose], dialog.buttonPlace[SFCaptionClose]);
}

}  // namespace
