// Skin record of the framework's tree control.
#pragma once

#include <string>

#include "interfaces/SFExport.h"

// Colours are six hexadecimal digits RRGGBB; images are names relative to the skin root.
// The leading fields describe looks of other tree skins; this control reads none of them.
struct SF_API UITreeCtrlStyle {
    std::wstring unread[2];
    std::wstring textColor;
    std::wstring hilightColor;
    std::wstring onImage;   // state icon for an item whose value is switched on
    std::wstring offImage;  // and for one switched off
};
