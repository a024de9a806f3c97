/*
 * Builds a spin box's style sheet as nine border-image rules: one for the box and four for each of
 * its up and down buttons.
 */
#include "support/SFQTSpinBoxSkinSheet.h"

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
// type + part + " {" + extra + "border-image: url(" + skin root + image + ");}"
QString Rule(const char* type, const char* part, const char* extra, const std::wstring& image) {
    return QString::fromLatin1(type) + QString::fromLatin1(part) + QStringLiteral(" {") + QString::fromLatin1(extra) +
           QStringLiteral("border-image: url(") + SFQTGetSkinPath() + SFQTWideToQString(image.c_str()) +
           QStringLiteral(");}");
}
}  // namespace

// The type name is prefixed to each sub-control, as in "QSpinBox::up-button". Hover reuses the
// plain button image, so only pressed and disabled change a button's look. Both buttons are 21
// pixels wide, and the box gets 8 pixels of side padding.
QString SFQTSpinBoxSkinSheet(const char* type, const SFQTSpinBoxImages& images) {
    return Rule(type, "", " padding: 0 8px; ", images.background) +
           Rule(type, "::up-button", "width: 21px; ", images.up) + Rule(type, "::up-button:hover", "", images.up) +
           Rule(type, "::up-button:pressed", "", images.upPressed) +
           Rule(type, "::up-button:disabled", "", images.upDisabled) +
           Rule(type, "::down-button", "width: 21px; ", images.down) +
           Rule(type, "::down-button:hover", "", images.down) +
           Rule(type, "::down-button:pressed", "", images.downPressed) +
           Rule(type, "::down-button:disabled", "", images.downDisabled);
}
