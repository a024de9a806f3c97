// Skin record of the framework's list control, filled by the application.
#pragma once

#include <cstdint>
#include <string>

#include "interfaces/SFExport.h"

struct SF_API ListCtrlStyle {
    // One piece of the skin image: its rectangle "x,y,w,h" (empty: no such piece) and its mode
    // word ("stretch" or another, which tiles).
    struct Piece {
        std::wstring rect;
        std::wstring mode;
    };

    // Image relative to the skin root.
    std::wstring image;
    Piece pieces[20];
    // Background colours "RRGGBB" of rows 0, 2, 4 ... and of rows 1, 3, 5 ...
    std::wstring evenRowColor;
    std::wstring oddRowColor;
    // Three further colours the application gives; the list does not read them.
    std::wstring otherColors[3];
    // Two values the application gives; the list does not read them.
    int32_t otherValues[2] = {0, 0};
    // Pixels.
    int32_t headerHeight = 0;
    int32_t rowHeight = 0;
};
