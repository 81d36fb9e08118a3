/*
 * Builds the two kinds of ChosenLesson: a whole lesson keyed by its digest, or today's review with
 * its origins.
 */
#include "windows/chosen_lesson.h"

#include "lesson/lessons.h"
#include "records/records.h"

ChosenLesson wholeLesson(const QString &lessonFile, const QList<Verb> &verbs)
{
    return {lessonNumber(lessonFile), lessonDigest(verbs), false, false, {}};
}

ChosenLesson reviewLesson(const QHash<VerbForms, VerbOrigin> &origins)
{
    return {0, QString(), false, true, origins};
}
