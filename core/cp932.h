#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Code page 932 (Shift_JIS as Windows has it), converted with glibc's iconv
// on Linux (cp932_iconv.cpp) and with Windows' own tables there (cp932_win32.cpp).
//
// The code of a character is its CP932 value read as a signed 16-bit number:
// the byte of a single-byte character, or lead byte * 256 + trail byte of a
// double-byte one, which comes out negative.
namespace cp932 {

// The code of `ch`, or nothing when CP932 has no such character.
std::optional<std::int16_t> codeOf(QChar ch);

// The character with `code`, or nothing when no CP932 character has it.
std::optional<QChar> charOf(std::int16_t code);

// True when `code` is a CP932 character that comes back to the same code
// after a trip through Unicode (CP932 holds some characters twice).
bool roundTrips(std::int16_t code);

// Whole texts; nothing when a byte sequence or a character does not convert.
std::optional<QString> decode(const QByteArray &bytes);
std::optional<QByteArray> encode(const QString &text);

} // namespace cp932
