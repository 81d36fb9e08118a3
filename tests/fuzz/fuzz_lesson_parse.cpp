// Any bytes as a lesson file, whole or as the first bytes of a longer one:
// never crashes, never more than 20 verbs, a failed read loads nothing, and
// a file cut short never loads as complete.

#include "lesson/lesson_file.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool cutShort : {false, true}) {
        const ParsedLesson lesson = parseLesson(bytes, QStringLiteral("fuzz.dat"), cutShort);
        if (lesson.verbs.size() > kMaxWords)
            std::abort();
        if (lesson.outcome == ParsedLesson::Failed && !lesson.verbs.isEmpty())
            std::abort();
        if (lesson.outcome != ParsedLesson::Complete && lesson.message.isEmpty())
            std::abort();
        if (cutShort && lesson.outcome == ParsedLesson::Complete)
            std::abort();
    }
    return 0;
}
