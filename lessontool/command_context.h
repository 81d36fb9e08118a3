#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

// The context of the lesson tool's messages for translation: every message
// is LessonTool::tr("English"), put in Japanese by translations/fukisoku_ja.ts.
struct LessonTool {
    Q_DECLARE_TR_FUNCTIONS(LessonTool)
};

// What a command of the lesson tool needs from its surroundings. The tool's
// main() gives it the terminal; a test (or a window) gives it strings.
struct CommandContext {
    QString recordsPath;                  // the learner's records file
    bool interactive = false;             // standard input is a terminal: a question can be answered
    std::function<QString()> readAnswer;  // one line typed in answer
    QTextStream *out = nullptr;
    QTextStream *err = nullptr;
    bool outputIsTerminal = false;        // standard output is a terminal: a question is seen
};

// A command of the lesson tool. `args` are the words after the command's
// name. Returns the exit status: 0 done, 1 failed, 2 wrong arguments (the
// command has said which), or kShowToolUsage.
using ToolCommand = int (*)(const QStringList &args, const CommandContext &context);

// What a command returns when its words are wrong and the tool's whole
// usage says best what it takes; the tool then exits with status 2.
constexpr int kShowToolUsage = -1;
