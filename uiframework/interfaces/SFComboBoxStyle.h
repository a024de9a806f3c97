// Skin record of the framework's combo box.
#pragma once

#include <string>

#include "interfaces/SFExport.h"

// The image relative to the skin root; the rectangles x,y,w,h of the pieces normal,
// hover, popup opening downwards, popup opening upwards, disabled, sixth and seventh;
// then one mode word ("stretch" or another word) for the pieces normal, hover, popup
// upwards, popup downwards, disabled, sixth and seventh, in that order.
struct SF_API ImageComboBoxStyle {
    std::wstring image;
    std::wstring pieceRects[7];
    std::wstring pieceModes[7];
};
static_assert(sizeof(ImageComboBoxStyle) == 15 * sizeof(std::wstring));
