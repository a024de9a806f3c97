// A DialogStyle record read into toolkit values: the loaded images, the frame pieces,
// the caption-button places and states, the caption and the window's size and corners.
#pragma once

#include <string>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include "interfaces/SFDialogStyle.h"

// The twelve frame pieces, in the order they are drawn.
enum SFQTFramePiece : int {
    SFPieceTopLeft,
    SFPieceTop,
    SFPieceTopRight,
    SFPieceLeftTop,
    SFPieceLeft,
    SFPieceLeftBottom,
    SFPieceRightTop,
    SFPieceRight,
    SFPieceRightBottom,
    SFPieceBottomLeft,
    SFPieceBottom,
    SFPieceBottomRight,
    SFPieceCount
};

// The caption buttons in hit-test order; a window's hot button is the index + 1.
enum SFQTCaptionButton : int { SFCaptionClose, SFCaptionMax, SFCaptionMin, SFCaptionExtra, SFCaptionButtonCount };
// Normal, hover, pressed.
constexpr int SFCaptionStateCount = 3;

struct SFQTDialogSkin {
    QImage skinImage;
    QImage backImage;
    QColor backColor;
    QSize roundCorner{-1, -1};
    bool hasWindowSize = false;
    QSize windowSize{-1, -1};
    QRect pieces[SFPieceCount];
    QRect buttonSource[SFCaptionButtonCount][SFCaptionStateCount];
    QRect buttonPlace[SFCaptionButtonCount];
    QImage buttonImage[SFCaptionButtonCount][SFCaptionStateCount];
    QRect captionRect;
    int captionAlign = 0;  // 0 left, 1 center, 2 right
    QColor captionColor{Qt::black};
};

// A skin image named relative to the skin root, read as PNG whatever its name says.
// An empty name or a file that does not load gives a null image.
QImage SFQTLoadSkinImage(const std::wstring& name);

// Which members a window reads: the main window takes neither the caption-button
// images nor the caption's alignment and colour.
enum class SFQTSkinReader { Dialog, MainWindow };

// Reads every member the window uses. Bad values never fail: a malformed rectangle or
// size reads as the skin-text parsers say, a malformed colour as opaque black, an
// unknown alignment word as left.
SFQTDialogSkin SFQTParseDialogSkin(const DialogStyle& style, SFQTSkinReader reader);
