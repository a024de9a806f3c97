// Wide text in and out of the framework's Qt controls. Wide text across the interface
// reaches the toolkit through UTF-8; text going back out is copied into the caller's
// buffer without ever writing past it.
#pragma once

#include <QString>

// Wide text to a toolkit string by way of UTF-8; null gives the empty string.
QString SFQTWideToQString(const wchar_t* text);

// Copies at most size - 1 characters of text and a terminating zero into buffer and
// returns the full length of text in characters, which may exceed what was copied. A
// null buffer or a size below 1 copies nothing: the result then only tells the length.
int SFQTCopyWideText(const QString& text, wchar_t* buffer, int size);
