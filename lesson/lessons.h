#pragma once

#include <QString>

// The program's lessons: six of them, lesson N stored as Data/fvN.dat (in the
// program folder, or in a teacher's data folder in front of it) and shown in
// the menu as "Ｌｅｓｓｏｎ N". Everything that counts or names the lessons
// asks here.

constexpr int lessonCount = 6;

// The file name of lesson `lesson` (1 to lessonCount) without its folder or
// extension, as LessonFile holds it: "fv3".
QString lessonFileName(int lesson);

// The lesson file of `lesson` in `folder` (a program or data folder):
// "FOLDER/Data/fv3.dat".
QString lessonFilePath(const QString &folder, int lesson);

// The number of the lesson whose file is `path`: its last part is a lesson's
// file name, with or without ".dat" ("fv3", "…/Data/fv3.dat"); 0 for anything
// else.
int lessonNumber(const QString &path);

// The menu's title of `lesson`: "Ｌｅｓｓｏｎ ３", an ordinary space before the
// full-width digit.
QString lessonTitle(int lesson);
