// Skin record of the framework's number spinner.
#pragma once

#include <string>

#include "interfaces/SFExport.h"

// Image names relative to the skin root. strings[0]: background; strings[1], [3], [4]: down
// button normal, pressed, disabled; strings[8], [10], [11]: up button normal, pressed,
// disabled. strings[2], [5], [6], [7] and [9] are read by nobody.
struct SF_API ImageNumSpinerStyle {
    std::wstring strings[12];
};
