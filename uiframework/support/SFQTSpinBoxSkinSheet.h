// The style sheet that skins a spin-box-like widget (the number spinner, the date-time
// control) from images named relative to the skin root: a background and three states of
// each step button. Hovering a button shows its normal image.
#pragma once

#include <string>

#include <QString>

struct SFQTSpinBoxImages {
    std::wstring background;
    std::wstring up;
    std::wstring upPressed;
    std::wstring upDisabled;
    std::wstring down;
    std::wstring downPressed;
    std::wstring downDisabled;
};

// type is the widget's style-sheet type name ("QSpinBox", "QDateTimeEdit").
QString SFQTSpinBoxSkinSheet(const char* type, const SFQTSpinBoxImages& images);
