// Lifetime of a style that a framework widget makes for itself. The toolkit wraps a
// widget's style when style sheets are in play and may still reach it while the widget
// and its children are torn down, so the style must outlive the widget.
#pragma once

class QStyle;

// Hands the style of a widget being destroyed to the application, which deletes it once
// control returns to the event loop, or with itself; without an application it is
// deleted at once.
void SFQTRetireWidgetStyle(QStyle* style);
