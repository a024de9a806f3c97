// Screen/client coordinate conversions shared by the skinned dialog and main window.
#pragma once

#include "interfaces/SFBaseTypes.h"

class QWidget;

void SFQTScreenToClient(const QWidget* window, tagPOINT* point);
void SFQTScreenToClient(const QWidget* window, tagRECT* rect);
// The client rectangle with inclusive right and bottom edges.
void SFQTGetClientRect(const QWidget* window, tagRECT* out);
// The window's rectangle in screen coordinates, inclusive edges.
void SFQTGetWindowRect(const QWidget* window, tagRECT* out);
