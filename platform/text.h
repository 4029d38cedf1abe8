#pragma once
// Texts of the program: zero-terminated byte strings in code page 936 (GBK),
// and the Windows code-page conversions the program relies on.
#include <QByteArray>
#include <QString>
#include <cstdint>

using GbkText = QByteArray;

namespace platform {

constexpr unsigned CP_GBK = 936;
constexpr unsigned CP_UTF8_ = 65001;

// MultiByteToWideChar with flags 0: returns the number of UTF-16 units the
// conversion gives; writes them when out is non-null and outUnits is large
// enough (else writes nothing and returns 0). Invalid UTF-8 becomes U+FFFD.
int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* in, int inLen,
                        char16_t* out, int outUnits);

// WideCharToMultiByte with flags 0. A character the code page cannot hold is
// written as defaultChar's first byte (a zero byte for the empty text "").
int WideCharToMultiByte(unsigned codePage, unsigned flags, const char16_t* in, int inUnits,
                        char* out, int outBytes, const char* defaultChar);

// Control boundary: controls hold Unicode, the program holds GBK.
QString toUnicode(const GbkText& text);
// A character code page 936 cannot hold becomes defaultChar's first byte.
GbkText fromUnicode(const QString& text, const char* defaultChar = "?");

// Text up to its first zero byte.
GbkText untilZero(const QByteArray& bytes);

// Text <-> number as the platform does it: 3.1 -> "3.1", empty -> 0.
GbkText numberToText(double value);
GbkText numberToText(qint64 value);
double textToNumber(const GbkText& text);

// Last n characters of a text (bytes), and case-insensitive ASCII comparison.
GbkText rightText(const GbkText& text, int n);
bool equalsIgnoreCase(const GbkText& a, const GbkText& b);

} // namespace platform
