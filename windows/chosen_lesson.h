#pragma once

#include "lesson/lesson_file.h"
#include "records/records.h"

#include <QHash>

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
    // Today's review (lesson 0): verbs of many lessons, each answer recorded
    // as the verb's latest in the lesson it came from.
    bool review = false;
    QHash<VerbForms, VerbOrigin> origins;  // the review's verbs: where each came from
    bool operator==(const ChosenLesson &) const = default;

    RunKind runKind() const
    {
        return review ? RunKind::Review : missedVerbsOnly ? RunKind::MissedVerbs : RunKind::WholeLesson;
    }
    // Where an answer to `verb` belongs: its own lesson in a review, else the run's.
    std::optional<VerbOrigin> originOf(const VerbForms &verb) const
    {
        if (!review)
            return std::nullopt;
        return origins.value(verb);
    }
};

// Lesson file `lessonFile` ("fv1" … "fv6") chosen whole, as it loaded.
ChosenLesson wholeLesson(const QString &lessonFile, const QList<Verb> &verbs);

// Today's review: `origins` says where each of its verbs came from.
ChosenLesson reviewLesson(const QHash<VerbForms, VerbOrigin> &origins);

Q_DECLARE_METATYPE(ChosenLesson)
