#include "core/cp932.h"

#include "core/cp932_tables.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <vector>

namespace cp932 {
namespace {

using detail::kNoCode;
using detail::kNone;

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

// Every single byte, then every lead byte with every trail byte.
std::vector<int> allPatterns()
{
    std::vector<int> patterns;
    for (int b = 0; b <= 0xFF; ++b)
        patterns.push_back(b);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            patterns.push_back(lead << 8 | trail);
    }
    return patterns;
}

// Both directions for every CP932 character, asked of iconv once. The
// program reads lessons at its start, so this is built in few iconv calls:
// one per run of convertible double-byte codes rather than one per code.
struct BuiltTables : detail::Tables {
    BuiltTables()
    {
        unicodeOfPattern.fill(kNone);
        codeOfUnicode.fill(kNoCode);
        const std::vector<int> patterns = allPatterns();
        const auto firstDouble = std::find_if(patterns.begin(), patterns.end(), [](int p) { return p > 0xFF; });
        Converter toUnicode("CP932", "UTF-16LE");
        QByteArray utf16;
        for (auto it = patterns.begin(); it != firstDouble; ++it)
            if (toUnicode.convert(bytesOfCode(*it), utf16) && utf16.size() == 2)
                unicodeOfPattern[size_t(*it)] = char16_t(uchar(utf16[0]) | uchar(utf16[1]) << 8);
        decodeDoubleBytes(std::vector<int>(firstDouble, patterns.end()));

        // The code of a character is what iconv encodes it to. Only the
        // characters that CP932 holds twice can have a code other than their
        // one pattern; iconv is asked about those.
        std::array<std::uint8_t, 65536> patternsOfUnicode{};
        for (int pattern : patterns)
            if (const char16_t u = unicodeOfPattern[size_t(pattern)]; u != kNone && patternsOfUnicode[u] < 2)
                ++patternsOfUnicode[u];
        Converter fromUnicode("UTF-16LE", "CP932");
        QByteArray encoded;
        for (int pattern : patterns) {
            const char16_t u = unicodeOfPattern[size_t(pattern)];
            if (u == kNone || codeOfUnicode[u] != kNoCode)
                continue;
            if (patternsOfUnicode[u] == 1) {
                codeOfUnicode[u] = pattern <= 0xFF ? pattern : std::int16_t(pattern);
                continue;
            }
            const QByteArray in(reinterpret_cast<const char *>(&u), 2);
            if (!fromUnicode.convert(in, encoded))
                continue;
            const int value = encoded.size() == 1
                                  ? uchar(encoded[0])
                                  : std::int16_t(uchar(encoded[0]) << 8 | uchar(encoded[1]));
            codeOfUnicode[u] = value;
        }
    }

    // All two-byte patterns in one buffer; iconv stops at each one it cannot
    // convert, which is skipped. Every converted pattern gives exactly one
    // UTF-16 unit, so the output lines up with the input.
    void decodeDoubleBytes(const std::vector<int> &doubles)
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == iconv_t(-1))
            return;
        std::vector<char> in(doubles.size() * 2);
        for (size_t i = 0; i < doubles.size(); ++i) {
            in[2 * i] = char(doubles[i] >> 8);
            in[2 * i + 1] = char(doubles[i] & 0xFF);
        }
        std::vector<char16_t> out(doubles.size());
        size_t next = 0;  // index of the next pattern to convert
        while (next < doubles.size()) {
            char *inPtr = in.data() + 2 * next;
            size_t inLeft = in.size() - 2 * next;
            char *outPtr = reinterpret_cast<char *>(out.data());
            size_t outLeft = out.size() * sizeof(char16_t);
            const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            const size_t consumed = (in.size() - 2 * next) - inLeft;
            const size_t produced = out.size() - outLeft / sizeof(char16_t);
            if (consumed % 2 != 0 || produced * 2 != consumed) {
                // Not one unit per pattern: convert this stretch one by one.
                decodeOneByOne(doubles, next, next + std::max<size_t>(consumed / 2, 1));
                next += std::max<size_t>(consumed / 2, 1);
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                continue;
            }
            for (size_t i = 0; i < produced; ++i)
                unicodeOfPattern[size_t(doubles[next + i])] = out[i];
            next += produced;
            if (result == size_t(-1)) {
                ++next;  // the pattern iconv stopped at has no character
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        iconv_close(cd);
    }

    void decodeOneByOne(const std::vector<int> &doubles, size_t from, size_t to)
    {
        Converter toUnicode("CP932", "UTF-16LE");
        QByteArray utf16;
        for (size_t i = from; i < to && i < doubles.size(); ++i) {
            if (toUnicode.convert(bytesOfCode(doubles[i]), utf16) && utf16.size() == 2)
                unicodeOfPattern[size_t(doubles[i])] = char16_t(uchar(utf16[0]) | uchar(utf16[1]) << 8);
            else
                unicodeOfPattern[size_t(doubles[i])] = kNone;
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
    // Opening a conversion costs more than converting a line: one per thread.
    thread_local Converter toUnicode("CP932", "UTF-16LE");
    QByteArray utf16;
    if (!toUnicode.convert(bytes, utf16))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

std::optional<QByteArray> encode(const QString &text)
{
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    thread_local Converter fromUnicode("UTF-16LE", "CP932");
    QByteArray out;
    if (!fromUnicode.convert(utf16, out))
        return std::nullopt;
    return out;
}

} // namespace cp932
