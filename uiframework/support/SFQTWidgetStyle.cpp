/*
 * Defers the deletion of a retired widget style to the application's event loop.
 */
#include "support/SFQTWidgetStyle.h"

#include <QCoreApplication>
#include <QStyle>

void SFQTRetireWidgetStyle(QStyle* style) {
    if (style == nullptr) return;
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object there is no event loop to run a deferred delete, so the style is
    // freed right away.
    if (app == nullptr) {
        delete style;
        return;
    }
    // The application becomes the style's parent, so the style is still freed with the application
    // if the loop never runs again.
    style->setParent(app);
    style->deleteLater();
}
