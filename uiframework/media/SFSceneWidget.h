// What the scene widgets share: Create places a widget by a rectangle whose right and
// bottom edges belong to it and shows it only when the visible-window style bit is set.
#pragma once

#include <QWidget>

#include <string>

#include <QPixmap>

#include "interfaces/SFBaseTypes.h"

void SFPlaceSceneWidget(QWidget* widget, const wchar_t* title, DWORD style, const tagRECT& rect, void* parent);
QRect SFInclusiveRect(const tagRECT& rect);
QPixmap SFLoadSkinPixmap(const std::wstring& name);
