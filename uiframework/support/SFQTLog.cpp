/*
 * At QtInfoMsg, info and warning messages pass; debug needs a rule.
 */
#include "support/SFQTLog.h"

Q_LOGGING_CATEGORY(lcSFUi, "gravlin.uiframework", QtInfoMsg)
