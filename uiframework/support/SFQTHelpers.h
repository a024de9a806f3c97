// Helpers every skinned window and control uses: parsing the texts of the skin records
// into toolkit values, the process-wide skin root, application directory and style
// sheet, the primary screen's rectangle, and UTF-8 text. All run on the GUI thread.
#pragma once

#include <cstddef>
#include <string>

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include "interfaces/SFBaseTypes.h"
#include "interfaces/SFExport.h"

class QApplication;

// "x,y,w,h" (read as "%d,%d,%d,%d") to a rectangle with edges included:
// (x, y, x + w - 1, y + h - 1). Empty text gives the null rectangle (0, 0, -1, -1);
// numbers that could not be read count as 0.
SF_API QRect SFQTParseRect(const wchar_t* text);
SF_API QRect SFQTParseRectA(const char* text);
// The same text to a rectangle with exclusive edges: (x, y, x + w, y + h); empty
// text gives (0, 0, 0, 0).
SF_API tagRECT SFQTParseRectExclusive(const wchar_t* text);
SF_API tagRECT SFQTParseRectExclusiveA(const char* text);

// "RRGGBB" to an opaque colour; any length but six gives opaque black, and a pair that
// does not start with a hexadecimal digit gives 0.
SF_API QColor SFQTParseColor(const wchar_t* text);
SF_API QColor SFQTParseColorA(const char* text);

// "a,b" (trimmed, split at every comma) to two ints; (0, 0) unless there are exactly
// two parts, and a part the toolkit cannot convert gives 0.
SF_API QSize SFQTParseSize(const wchar_t* text);
SF_API QSize SFQTParseSizeQ(const QString& text);
SF_API QSize SFQTParseSizeA(const char* text);

// A 0x00BBGGRR value to an opaque colour, and its three bytes.
SF_API QColor SFQTColorFromRGB(DWORD rgb);
SF_API int SFQTGetRValue(DWORD rgb);
SF_API int SFQTGetGValue(DWORD rgb);
SF_API int SFQTGetBValue(DWORD rgb);

// Registers the application object the helpers below read (done once by the
// framework's initialisation entry point); null unregisters it.
SF_API void SFQTSetApplication(QApplication* app);

// The folder of the executable ("/" separators, no trailing one), refreshed on every
// call while an application is registered; otherwise the last value (empty at first).
SF_API std::wstring SFQTGetAppDir();

// The skin root that every skin image name is appended to, with no separator added.
SF_API void SFQTSetSkinPath(const wchar_t* path);
SF_API QString SFQTGetSkinPath();

// Left, top, right, bottom of the primary screen, right and bottom being the last
// pixel's coordinates; all 0 while no application is registered.
SF_API void SFQTGetScreenRect(int& left, int& top, int& right, int& bottom);

// Remembers the path and, with an application registered, makes the file's text its
// style sheet; a file that cannot be opened changes nothing.
SF_API void SFQTLoadStyleSheet(const wchar_t* path);

SF_API QString SFQTUtf8ToQString(const char* text);

// Converts UTF-8 text to the local 8-bit code page into a buffer of size bytes. Never
// writes past the buffer: a result that does not fit is cut at a character boundary
// and terminated. Returns true when the whole text and its terminator fit.
SF_API bool SFQTUtf8ToLocal8Bit(const char* text, char* buffer, size_t size);
SF_API bool SFUtf8ToLocal8Bit(const char* text, char* buffer, size_t size);
