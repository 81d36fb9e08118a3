// Any bytes as a lesson file: never crashes, never more than 20 verbs, and a
// failed read loads nothing.

#include "lesson/lesson_file.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ParsedLesson lesson = parseLesson(bytes, QStringLiteral("fuzz.dat"));
    if (lesson.verbs.size() > kMaxWords)
        std::abort();
    if (lesson.outcome == ParsedLesson::Failed && !lesson.verbs.isEmpty())
        std::abort();
    if (lesson.outcome != ParsedLesson::Complete && lesson.message.isEmpty())
        std::abort();
    return 0;
}
