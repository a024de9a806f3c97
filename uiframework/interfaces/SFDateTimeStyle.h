// Skin record of the framework's date-time control.
#pragma once

#include <string>

#include "interfaces/SFExport.h"

// Image names relative to the skin root. strings[1]: background; strings[2], [4], [5]: down
// button normal, pressed, disabled; strings[6], [8], [9]: up button normal, pressed,
// disabled. strings[0], [3] and [7] are read by nobody.
struct SF_API ImageDateTimeStyle {
    std::wstring strings[10];
};
