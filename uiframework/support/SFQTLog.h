// The framework's trace lines. They go to the debug output only when the category is
// switched on (QT_LOGGING_RULES="gravlin.uiframework.debug=true"); off by default.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSFUi)
