// Any text through UnscrambleLine: never crashes, one output character at
// most per stored character, and a scrambled line comes back unchanged.

#include "lesson/unscramble.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QString plain = UnscrambleLine(text);
    if (plain.size() > text.size())
        std::abort();
    if (const auto stored = ScrambleLine(text)) {
        if (UnscrambleLine(*stored) != text)
            std::abort();
    }
    return 0;
}
