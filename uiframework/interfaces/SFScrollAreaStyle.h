// Skin record of the framework's scroll area.
#pragma once

#include <string>

#include "interfaces/SFExport.h"

// The background image of the scrolled content, relative to the skin root; it tiles.
struct SF_API ScrollAreaStyle {
    std::wstring background;
};
