// Skin records named in the control interfaces. The records that interfaces take by
// value are defined here; the others are defined with the controls that read them.
#pragma once

#include <string>

#include "interfaces/SFExport.h"

struct DialogStyle;
struct ImageComboBoxStyle;
struct ImageNumSpinerStyle;
struct ImageDateTimeStyle;
struct ImageMonthCalStyle;
struct ListCtrlStyle;
struct UITreeCtrlStyle;
struct ScrollAreaStyle;
struct ImageVideoWindowStyle;
struct UIImagePanelStyle;
struct ImageHorizontalStyle;
struct ImageVericalStyle;
struct ImageSimulationlStyle;
struct ImagePlayProgressStyle;
struct ImagePlayProgressImages;

// Button images relative to the skin root; the button reads the first four.
struct SF_API ImageButtonStyle {
    std::wstring normal;
    std::wstring hover;
    std::wstring pressed;
    std::wstring disabled;
    std::wstring extra1;
    std::wstring extra2;
    std::wstring extra3;
    std::wstring extra4;
};

// Check-box and radio-box images relative to the skin root.
struct SF_API ImageRadioBox {
    std::wstring checkedNormal;
    std::wstring checkedHover;
    std::wstring checkedPressed;
    std::wstring uncheckedNormal;
    std::wstring uncheckedHover;
    std::wstring uncheckedPressed;
    std::wstring checkedDisabled;
    std::wstring uncheckedDisabled;
};

struct SF_API ImageCheckBox {
    std::wstring checkedNormal;
    std::wstring checkedHover;
    std::wstring checkedPressed;
    std::wstring uncheckedNormal;
    std::wstring uncheckedHover;
    std::wstring uncheckedPressed;
    std::wstring checkedDisabled;
    std::wstring uncheckedDisabled;
};

// Slider: the image, then the rectangles x,y,w,h of its six pieces; the last six
// strings are read by nobody.
struct SF_API ImageSliderStyle {
    std::wstring image;
    std::wstring pieceRects[6];
    std::wstring unused[6];
};
static_assert(sizeof(ImageSliderStyle) == 13 * sizeof(std::wstring));

// Progress bar: chunk and background images relative to the skin root.
struct SF_API ImageProgressCtrlStyle {
    std::wstring chunkImage;
    std::wstring backgroundImage;
};
