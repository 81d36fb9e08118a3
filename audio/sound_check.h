#pragma once

#include "lesson/lesson_file.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the lesson tool checks of the MDA folder.

// The sound words ("went.mp3") that the lessons play: every present form,
// past form and past participle, a past form or participle "read" as "red",
// then the cues "OK.mp3" and "no.mp3"; each once, in first-seen order.
QStringList requiredSoundWords(const QList<Verb> &verbs);

// One line for each sound of `verbs` (and each cue) that has no file in
// programFolder/MDA/, or an empty one.
QStringList missingSoundFiles(const QString &programFolder, const QList<Verb> &verbs);

// One line for each sound of `soundWords` ("went.mp3") whose file in
// `soundFolder` is there but never plays, or plays only in part: not a
// regular file (a folder, a named pipe, a device or a link to one), or longer
// than the kMaxSoundSeconds that are played (with its length).
QStringList unplayableSoundFiles(const QString &soundFolder, const QStringList &soundWords);
