#pragma once

#include "lesson/lesson_file.h"

#include <QList>
#include <QMetaType>
#include <QString>

// The lesson the menu hands to a drill along with the drill itself: which
// lesson it is and how it was narrowed, as the test window records its runs.
// The verbs themselves are in the shared WordTable.
struct ChosenLesson {
    int lesson = 0;             // 1 to 6; 0 when no lesson was chosen
    // lessonDigest() of the whole lesson as its file gave it, even when the
    // word table holds only the missed verbs: the key of the lesson's records.
    QString wholeLessonDigest;
    bool missedVerbsOnly = false;  // WordTable holds only the verbs missed in earlier tests
    bool operator==(const ChosenLesson &) const = default;
};

// Lesson file `lessonFile` ("fv1" … "fv6") chosen whole, as it loaded.
ChosenLesson wholeLesson(const QString &lessonFile, const QList<Verb> &verbs);

Q_DECLARE_METATYPE(ChosenLesson)
