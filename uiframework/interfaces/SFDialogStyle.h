// The skin record of the skinned dialog and the skinned main window. The application
// fills it member by member; the window parses what it reads (SFQTDialogSkin.h).
// Formats: image = PNG name relative to the skin root; rect = "x,y,w,h"; size = "a,b";
// colour = "RRGGBB"; mode = a word that neither window reads.
#pragma once

#include <string>

#include "interfaces/SFExport.h"

struct SF_API DialogStyle {
    std::wstring skinImage;  // frame pieces and caption-button states are cut from it
    std::wstring backImage;  // scaled over the whole window
    std::wstring backMode;
    std::wstring backColor;  // used when no background image is loaded
    std::wstring topLeftRect;
    std::wstring topLeftMode;
    std::wstring topRect;
    std::wstring topMode;
    std::wstring topRightRect;
    std::wstring topRightMode;
    std::wstring leftTopRect;
    std::wstring leftTopMode;
    std::wstring leftRect;
    std::wstring leftMode;
    std::wstring leftBottomRect;
    std::wstring leftBottomMode;
    std::wstring bottomLeftRect;
    std::wstring bottomLeftMode;
    std::wstring bottomRect;
    std::wstring bottomMode;
    std::wstring bottomRightRect;
    std::wstring bottomRightMode;
    std::wstring rightBottomRect;
    std::wstring rightBottomMode;
    std::wstring rightRect;
    std::wstring rightMode;
    std::wstring rightTopRect;
    std::wstring rightTopMode;
    std::wstring extraNormalRect;  // caption-button states, cut from the skin image
    std::wstring extraHoverRect;
    std::wstring extraPressedRect;
    std::wstring minNormalRect;
    std::wstring minHoverRect;
    std::wstring minPressedRect;
    std::wstring maxNormalRect;
    std::wstring maxHoverRect;
    std::wstring maxPressedRect;
    std::wstring closeNormalRect;
    std::wstring closeHoverRect;
    std::wstring closePressedRect;
    std::wstring spareA;
    std::wstring extraButtonRect;  // where the button sits; a negative x counts from the right edge
    std::wstring minButtonRect;
    std::wstring maxButtonRect;
    std::wstring closeButtonRect;
    std::wstring fontFamily;
    std::wstring fontSize;
    std::wstring fontWeight;
    std::wstring captionColor;
    std::wstring secondColor;
    std::wstring spareB;
    std::wstring spareC;
    std::wstring spareD;
    std::wstring captionAlign;  // "left", "center" or "right"
    std::wstring captionRect;   // where a press starts a drag
    // Set by the application (1 for its dialogs, 0 for its main window); no window reads
    // it. Given a value here so that copying an untouched record never reads garbage.
    bool dialogFlag = false;
    std::wstring spareRect;
    std::wstring roundCorner;  // corner radii of the window mask
    std::wstring windowSize;   // when set, SetSkin resizes and centres the window
    std::wstring closeNormalImage;  // the dialog's optional caption-button images
    std::wstring closeHoverImage;
    std::wstring closePressedImage;
    std::wstring minNormalImage;
    std::wstring minHoverImage;
    std::wstring minPressedImage;
    std::wstring maxNormalImage;
    std::wstring maxHoverImage;
    std::wstring maxPressedImage;
    std::wstring extraNormalImage;
    std::wstring extraHoverImage;
    std::wstring extraPressedImage;
};
