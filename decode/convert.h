#pragma once
// The data bytes of a decoded symbol (UTF-8) as a GBK text, through UTF-16.
#include "platform/text.h"

// UTF-8 bytes to a GBK text. Invalid UTF-8 is substituted; the text ends before
// the first character GBK cannot hold.
GbkText ConvertUtf8ToGbk(const QByteArray& bytes);
// UTF-8 bytes to UTF-16LE bytes (no terminating zero).
QByteArray ConvertUtf8ToUtf16(const QByteArray& bytes);
// UTF-16LE bytes to a GBK text; an odd last byte is ignored.
GbkText ConvertUtf16ToGbk(const QByteArray& units);
