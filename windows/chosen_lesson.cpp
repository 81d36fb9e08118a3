#include "windows/chosen_lesson.h"

#include "lesson/lessons.h"
#include "records/records.h"

ChosenLesson wholeLesson(const QString &lessonFile, const QList<Verb> &verbs)
{
    return {lessonNumber(lessonFile), lessonDigest(verbs), false};
}
