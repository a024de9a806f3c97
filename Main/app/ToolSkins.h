// Image records that several of the tool's windows fill the same way.
#pragma once

#include "interfaces/SFSkinRecords.h"

// The four images of a button, in the order normal, hover, pressed, disabled.
inline ImageButtonStyle ButtonImages(const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed,
                                     const wchar_t* disabled) {
    ImageButtonStyle style;
    style.normal = normal;
    style.hover = hover;
    style.pressed = pressed;
    style.disabled = disabled;
    return style;
}

// The close button of the title bar and of the tool's dialogs.
inline ImageButtonStyle CloseButtonImages() {
    return ButtonImages(L"close-normal.png", L"close-hover.png", L"close-pressed.png", L"close-disabled.png");
}
