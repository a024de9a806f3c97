// Wide text coming in through the framework's interfaces reaches the toolkit through
// UTF-8, the way every skinned window and control converts it.
#pragma once

#include <string>

#include <QString>

// Null gives an empty string.
QString SFQTWideToQString(const wchar_t* text);
inline QString SFQTWideToQString(const std::wstring& text) { return SFQTWideToQString(text.c_str()); }

// Copies a toolkit string as zero-terminated wide text into a buffer of size characters,
// cutting it to fit. Returns the number of characters written before the terminator;
// nothing is written when the buffer is null or its size is not positive.
int SFQTCopyToWide(const QString& text, wchar_t* buffer, int size);
