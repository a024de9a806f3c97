/*
 * Builds one border-image style rule; selector and extra text are read as Latin-1, and extra needs
 * its own trailing separator.
 */
#include "support/SFQTBorderImageRule.h"

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

QString SFQTBorderImageRule(const char* selector, const char* extra, const std::wstring& image) {
    return QString::fromLatin1(selector) + QStringLiteral(" {") + QString::fromLatin1(extra) +
           QStringLiteral("border-image: url(") + SFQTGetSkinPath() + SFQTWideToQString(image.c_str()) +
           QStringLiteral(");}");
}
