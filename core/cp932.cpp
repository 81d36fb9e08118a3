/*
 * Looks CP932 codes and characters up in the tables that the platform's converter builds on the
 * first call to tables().
 */
#include "core/cp932.h"

#include "core/cp932_tables.h"

namespace cp932 {

using detail::kNoCode;
using detail::kNone;
using detail::tables;

std::optional<std::int16_t> codeOf(QChar ch)
{
    const std::int32_t code = tables().codeOfUnicode[ch.unicode()];
    if (code == kNoCode)
        return std::nullopt;
    return std::int16_t(code);
}

std::optional<QChar> charOf(std::int16_t code)
{
    // The cast turns a negative code into its 16-bit pattern: -32448 becomes index 0x8140.
    const char16_t u = tables().unicodeOfPattern[std::uint16_t(code)];
    if (u == kNone)
        return std::nullopt;
    return QChar(u);
}

bool roundTrips(std::int16_t code)
{
    const auto ch = charOf(code);
    return ch && codeOf(*ch) == code;
}

} // namespace cp932
