/*
 * Converts a DialogStyle record's wide-string fields into an SFQTDialogSkin: sizes, colours and
 * rectangles go through the skin-text parsers, and images are loaded from the skin root as PNG.
 * The frame pieces and the caption-button rectangles are gathered through pointer tables whose
 * order matches the piece and button enums, so one loop fills each array. A main-window reader
 * stops after the caption rectangle, which leaves the button images null, the alignment at left
 * and the caption colour black.
 */
#include "windows/SFQTDialogSkin.h"

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

QImage SFQTLoadSkinImage(const std::wstring& name) {
    // An empty name yields a null image without touching the file system.
    if (name.empty()) return QImage();
    QImage image;
    // The name is appended to the skin root as it stands, and the "PNG" argument forces that
    // decoder whatever the extension; a failed load returns a fresh null image.
    if (!image.load(SFQTGetSkinPath() + SFQTWideToQString(name.c_str()), "PNG")) return QImage();
    return image;
}

namespace {
QRect Rect(const std::wstring& text) { return SFQTParseRect(text.c_str()); }
}  // namespace

SFQTDialogSkin SFQTParseDialogSkin(const DialogStyle& s, SFQTSkinReader reader) {
    SFQTDialogSkin skin;
    // When the field is empty, windowSize keeps its {-1, -1} default. roundCorner, by contrast, is
    // parsed even from an empty field.
    skin.hasWindowSize = !s.windowSize.empty();
    if (skin.hasWindowSize) skin.windowSize = SFQTParseSize(s.windowSize.c_str());
    skin.roundCorner = SFQTParseSize(s.roundCorner.c_str());
    skin.backColor = SFQTParseColor(s.backColor.c_str());
    skin.backImage = SFQTLoadSkinImage(s.backImage);
    skin.skinImage = SFQTLoadSkinImage(s.skinImage);

    // The order must match SFQTFramePiece; for example, index 4 (SFPieceLeft) reads leftRect.
    // Reordering this table would silently swap pieces.
    const std::wstring* pieces[SFPieceCount] = {
        &s.topLeftRect,  &s.topRect,        &s.topRightRect,   &s.leftTopRect,
        &s.leftRect,     &s.leftBottomRect, &s.rightTopRect,   &s.rightRect,
        &s.rightBottomRect, &s.bottomLeftRect, &s.bottomRect, &s.bottomRightRect,
    };
    for (int i = 0; i < SFPieceCount; ++i) skin.pieces[i] = Rect(*pieces[i]);

    // Rows follow SFQTCaptionButton (close, max, min, extra) and columns follow normal, hover,
    // pressed, so buttonSource[1][2] is the max button's pressed rectangle.
    const std::wstring* sources[SFCaptionButtonCount][SFCaptionStateCount] = {
        {&s.closeNormalRect, &s.closeHoverRect, &s.closePressedRect},
        {&s.maxNormalRect, &s.maxHoverRect, &s.maxPressedRect},
        {&s.minNormalRect, &s.minHoverRect, &s.minPressedRect},
        {&s.extraNormalRect, &s.extraHoverRect, &s.extraPressedRect},
    };
    const std::wstring* places[SFCaptionButtonCount] = {&s.closeButtonRect, &s.maxButtonRect, &s.minButtonRect,
                                                         &s.extraButtonRect};
    for (int b = 0; b < SFCaptionButtonCount; ++b) {
        for (int st = 0; st < SFCaptionStateCount; ++st) skin.buttonSource[b][st] = Rect(*sources[b][st]);
        skin.buttonPlace[b] = Rect(*places[b]);
    }
    skin.captionRect = Rect(s.captionRect);
    // The main window's skin ends here, so nothing below applies to it.
    if (reader == SFQTSkinReader::MainWindow) return skin;

    const std::wstring* images[SFCaptionButtonCount][SFCaptionStateCount] = {
        {&s.closeNormalImage, &s.closeHoverImage, &s.closePressedImage},
        {&s.maxNormalImage, &s.maxHoverImage, &s.maxPressedImage},
        {&s.minNormalImage, &s.minHoverImage, &s.minPressedImage},
        {&s.extraNormalImage, &s.extraHoverImage, &s.extraPressedImage},
    };
    for (int b = 0; b < SFCaptionButtonCount; ++b)
        for (int st = 0; st < SFCaptionStateCount; ++st) skin.buttonImage[b][st] = SFQTLoadSkinImage(*images[b][st]);

    // The match is exact and case-sensitive, so "Center" falls through to left (0).
    if (s.captionAlign == L"center")
        skin.captionAlign = 1;
    else if (s.captionAlign == L"right")
        skin.captionAlign = 2;
    else
        skin.captionAlign = 0;
    skin.captionColor = SFQTParseColor(s.captionColor.c_str());
    return skin;
}
