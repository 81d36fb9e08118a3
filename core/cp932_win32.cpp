#include "core/cp932.h"

#include "core/cp932_tables.h"

#include <windows.h>

#include <array>

namespace cp932 {
namespace {

constexpr UINT kCodePage = 932;
using detail::kNoCode;
using detail::kNone;

// Windows' own conversion; false on any byte sequence it has no character for.
bool toUnicode(const char *bytes, int size, std::u16string &out)
{
    out.clear();
    if (size == 0)
        return true;
    const int length = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
    if (length <= 0)
        return false;
    out.resize(size_t(length));
    return MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, size,
                               reinterpret_cast<wchar_t *>(out.data()), length) == length;
}

// False when a character has no CP932 code: Windows would put its default
// character (or a look-alike, without WC_NO_BEST_FIT_CHARS) in its place.
bool fromUnicode(const char16_t *text, int size, QByteArray &out)
{
    out.clear();
    if (size == 0)
        return true;
    const auto *wide = reinterpret_cast<const wchar_t *>(text);
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr,
                                           &usedDefault);
    if (length <= 0 || usedDefault)
        return false;
    out.resize(length);
    return WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, size, out.data(), length, nullptr,
                               &usedDefault) == length
           && !usedDefault;
}

// Both directions for every CP932 character, asked of Windows once per code
// (cheap there: a table look-up each).
struct BuiltTables : detail::Tables {
    BuiltTables()
    {
        unicodeOfPattern.fill(kNone);
        codeOfUnicode.fill(kNoCode);
        std::u16string unicode;
        const auto learn = [&](int pattern, const char *bytes, int size) {
            if (toUnicode(bytes, size, unicode) && unicode.size() == 1)
                unicodeOfPattern[size_t(pattern)] = unicode[0];
        };
        for (int b = 0; b <= 0xFF; ++b) {
            const char byte = char(b);
            learn(b, &byte, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead >= 0xA0 && lead <= 0xDF)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                learn(lead << 8 | trail, bytes, 2);
            }
        }

        // The code of a character is what Windows encodes it to (CP932
        // holds some characters twice).
        QByteArray encoded;
        for (int pattern = 0; pattern < 65536; ++pattern) {
            const char16_t u = unicodeOfPattern[size_t(pattern)];
            if (u == kNone || codeOfUnicode[u] != kNoCode)
                continue;
            if (!fromUnicode(&u, 1, encoded))
                continue;
            codeOfUnicode[u] = encoded.size() == 1 ? uchar(encoded[0])
                                                   : std::int16_t(uchar(encoded[0]) << 8 | uchar(encoded[1]));
        }
    }
};

} // namespace

const detail::Tables &detail::tables()
{
    static const BuiltTables instance;
    return instance;
}

std::optional<QString> decode(const QByteArray &bytes)
{
    std::u16string unicode;
    if (!toUnicode(bytes.constData(), int(bytes.size()), unicode))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(unicode.data()), qsizetype(unicode.size()));
}

std::optional<QByteArray> encode(const QString &text)
{
    QByteArray out;
    if (!fromUnicode(reinterpret_cast<const char16_t *>(text.utf16()), int(text.size()), out))
        return std::nullopt;
    return out;
}

} // namespace cp932
