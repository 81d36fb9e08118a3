#include "core/cp932.h"

#include <iconv.h>

#include <array>
#include <vector>

namespace cp932 {
namespace {

constexpr char16_t kNone = 0xFFFF;  // never the Unicode image of a CP932 character
constexpr std::int32_t kNoCode = INT32_MIN;

// One iconv conversion, reused for many buffers.
class Converter
{
public:
    Converter(const char *from, const char *to) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts `in` from a fresh state; false on any invalid or cut input.
    bool convert(const QByteArray &in, QByteArray &out)
    {
        if (cd == iconv_t(-1))
            return false;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 4 + 8);
        char *inPtr = const_cast<char *>(in.constData());
        size_t inLeft = size_t(in.size());
        char *outPtr = out.data();
        size_t outLeft = size_t(out.size());
        const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.resize(out.size() - qsizetype(outLeft));
        return result != size_t(-1) && inLeft == 0;
    }

private:
    iconv_t cd;
};

bool convert(const char *from, const char *to, const QByteArray &in, QByteArray &out)
{
    return Converter(from, to).convert(in, out);
}

QByteArray bytesOfCode(int code)
{
    const unsigned pattern = unsigned(code) & 0xFFFFu;
    if (pattern <= 0xFF)
        return QByteArray(1, char(pattern));
    QByteArray bytes(2, '\0');
    bytes[0] = char(pattern >> 8);
    bytes[1] = char(pattern & 0xFF);
    return bytes;
}

// Both directions for every CP932 character, asked of iconv once.
struct Tables {
    std::array<char16_t, 65536> unicodeOfPattern;  // by the code's 16-bit pattern
    std::array<std::int32_t, 65536> codeOfUnicode;

    Tables()
    {
        unicodeOfPattern.fill(kNone);
        codeOfUnicode.fill(kNoCode);
        std::vector<int> patterns;
        for (int b = 0; b <= 0xFF; ++b)
            patterns.push_back(b);
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead >= 0xA0 && lead <= 0xDF)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                patterns.push_back(lead << 8 | trail);
        }
        Converter toUnicode("CP932", "UTF-16LE");
        QByteArray utf16;
        for (int pattern : patterns) {
            if (!toUnicode.convert(bytesOfCode(pattern), utf16) || utf16.size() != 2)
                continue;
            const char16_t u = char16_t(uchar(utf16[0]) | uchar(utf16[1]) << 8);
            unicodeOfPattern[size_t(pattern)] = u;
        }
        // The code of a character is what iconv encodes it to; characters
        // that CP932 holds twice get the one code iconv prefers.
        Converter fromUnicode("UTF-16LE", "CP932");
        QByteArray encoded;
        for (int pattern : patterns) {
            const char16_t u = unicodeOfPattern[size_t(pattern)];
            if (u == kNone || codeOfUnicode[u] != kNoCode)
                continue;
            const QByteArray in(reinterpret_cast<const char *>(&u), 2);
            if (!fromUnicode.convert(in, encoded))
                continue;
            const int value = encoded.size() == 1
                                  ? uchar(encoded[0])
                                  : std::int16_t(uchar(encoded[0]) << 8 | uchar(encoded[1]));
            codeOfUnicode[u] = value;
        }
    }
};

const Tables &tables()
{
    static const Tables instance;
    return instance;
}

} // namespace

std::optional<std::int16_t> codeOf(QChar ch)
{
    const std::int32_t code = tables().codeOfUnicode[ch.unicode()];
    if (code == kNoCode)
        return std::nullopt;
    return std::int16_t(code);
}

std::optional<QChar> charOf(std::int16_t code)
{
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

std::optional<QString> decode(const QByteArray &bytes)
{
    QByteArray utf16;
    if (!convert("CP932", "UTF-16LE", bytes, utf16))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

std::optional<QByteArray> encode(const QString &text)
{
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray out;
    if (!convert("UTF-16LE", "CP932", utf16, out))
        return std::nullopt;
    return out;
}

} // namespace cp932
