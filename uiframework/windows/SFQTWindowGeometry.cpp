/*
 * Converts between screen and widget coordinates with Qt's mapping, using rectangles whose right
 * and bottom edges are inclusive. Each function ignores a null output pointer.
 */
#include "windows/SFQTWindowGeometry.h"

#include <QWidget>

void SFQTScreenToClient(const QWidget* window, tagPOINT* point) {
    if (point == nullptr) return;
    const QPoint p = window->mapFromGlobal(QPoint(point->x, point->y));
    point->x = p.x();
    point->y = p.y();
}

void SFQTScreenToClient(const QWidget* window, tagRECT* rect) {
    if (rect == nullptr) return;
    // Each corner is mapped separately, so the rectangle keeps its size.
    const QPoint a = window->mapFromGlobal(QPoint(rect->left, rect->top));
    const QPoint b = window->mapFromGlobal(QPoint(rect->right, rect->bottom));
    *rect = tagRECT{a.x(), a.y(), b.x(), b.y()};
}

void SFQTGetClientRect(const QWidget* window, tagRECT* out) {
    // A 100x50 widget gives {0, 0, 99, 49}; a zero-size widget gives -1 edges.
    if (out != nullptr) *out = tagRECT{0, 0, window->width() - 1, window->height() - 1};
}

void SFQTGetWindowRect(const QWidget* window, tagRECT* out) {
    if (out == nullptr) return;
    const QPoint a = window->mapToGlobal(QPoint(0, 0));
    const QPoint b = window->mapToGlobal(QPoint(window->width() - 1, window->height() - 1));
    *out = tagRECT{a.x(), a.y(), b.x(), b.y()};
}
