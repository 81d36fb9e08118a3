#pragma once

#include <QCoreApplication>
#include <QLocale>

// Puts the program's messages (the lesson tool's texts, the problems found
// in a teacher's spreadsheet) in the language of `locale`: Japanese for a
// Japanese locale, the English they are written in otherwise. Calling it
// again replaces the language chosen before. The translator is a child of
// `app`. Returns false when no translation could be loaded (the messages
// are then English with every count plural: "1 verbs").
//
// The lesson tool passes QLocale::system(); the windows pass
// QLocale(QLocale::Japanese), since a learner's program is Japanese whatever
// the locale.
bool installMessageTranslation(QCoreApplication &app, const QLocale &locale);
