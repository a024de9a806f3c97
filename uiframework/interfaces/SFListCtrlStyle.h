// Skin record of the framework's list control.
#pragma once

#include <cstdint>
#include <string>

#include "interfaces/SFExport.h"

// strings[0]: image relative to the skin root; strings[1..20]: piece rectangles
// "x,y,w,h"; strings[21..40]: the mode word of piece i - 20 ("stretch" or another);
// strings[41], strings[42]: the even-row and odd-row colours "RRGGBB"; the rest unread.
// values[2]: header height, values[3]: row height (pixels); values[0], values[1] unread.
// The application sets all four values before use.
struct SF_API ListCtrlStyle {
    std::wstring strings[46];
    int32_t values[4];
};
