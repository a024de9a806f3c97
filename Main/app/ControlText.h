// Setting the texts of framework controls from UTF-8 text and numbers, and the path of a
// skin image. A null control is ignored.
#pragma once

#include "interfaces/SFControlInterfaces.h"
#include "interfaces/SFListTreeInterfaces.h"

#include <string>

// Sets the edit's text from UTF-8; a text longer than 64 bytes is not set.
void SetCtrlTextUtf8(CSFEditCtrl* edit, const char* utf8);
void SetListItemTextUtf8(CSFListCtrl* list, int row, int column, const char* utf8);
void SetListItemText(CSFListCtrl* list, int row, int column, const wchar_t* text);
// The value in decimal.
void SetCtrlInt(CSFEditCtrl* edit, int value);
void SetListItemInt(CSFListCtrl* list, int row, int column, int value);

// The application folder, "/Skin", then the name as given.
std::wstring GetSkinFilePath(const wchar_t* name);
