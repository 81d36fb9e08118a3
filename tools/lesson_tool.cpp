// fukisoku-lesson: writes, reads and checks the program's lesson files, names
// their sound files, brings in a teacher's own lessons and shows the records.
// The commands themselves live in lessontool/; this is their table.

#include "core/application_identity.h"
#include "core/data_folders.h"
#include "lessontool/lesson_files.h"
#include "lessontool/own_lessons.h"
#include "lessontool/records_command.h"
#include "translations/message_translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <unistd.h>

namespace {

// One row of the tool's command table: the word that picks the command, the function run with the
// remaining arguments, its usage lines and its help.
struct Command {
    QString name;
    ToolCommand run;
    QStringList usage;  // its lines of the tool's usage, each after "fukisoku-lesson "
    const char *help;   // what `COMMAND --help` says below them
};

// Built once on the first call; the order here is the order of the usage lines and of the matching
// in main. The help texts are only marked for translation and go through tr() when printed, after
// main has installed the translator.
const QList<Command> &commands()
{
    static const QList<Command> table = {
        {QStringLiteral("encode"), runEncodeCommand, {QStringLiteral("encode PLAIN.txt OUT.dat")},
         QT_TRANSLATE_NOOP("LessonTool", "Writes a plain lesson (UTF-8, four lines a verb: present form, past form,\n"
                                         "past participle, meaning) as a lesson file of the program.")},
        {QStringLiteral("decode"), runDecodeCommand, {QStringLiteral("decode FILE.dat")},
         QT_TRANSLATE_NOOP("LessonTool", "Prints a lesson file as the program loads it, one line a cell.")},
        {QStringLiteral("check"), runCheckCommand, {QStringLiteral("check PROGRAM_FOLDER")},
         QT_TRANSLATE_NOOP("LessonTool", "Checks that every lesson of the program folder, and of your and the computer's\n"
                                         "data folders, loads whole and that every sound plays whole.")},
        {QStringLiteral("sound-name"), runSoundNameCommand, {QStringLiteral("sound-name WORD")},
         QT_TRANSLATE_NOOP("LessonTool", "Prints the file name of a word's pronunciation in MDA/.")},
        {QStringLiteral("records"), runRecordsCommand,
         {QStringLiteral("records [--csv [FILE] [--name NAME] [--force]] [--reset [--yes]]")},
         QT_TRANSLATE_NOOP("LessonTool", "Shows each lesson's tests, best and last score and the verbs to re-drill.\n"
                                         "--csv writes every answer to FILE (UTF-8 with BOM), replacing an existing\n"
                                         "file only with --force; --name puts the learner's name in it.\n"
                                         "--reset empties the records after asking (--yes when not at a terminal).\n"
                                         "Each answer's line ends with its verb's next review and expected recall\n"
                                         "today (percent).")},
        {QStringLiteral("review"), runReviewCommand, {QStringLiteral("review")},
         QT_TRANSLATE_NOOP("LessonTool", "Lists the verbs due for review today, as the menu's review asks them:\n"
                                         "forms, meaning, lesson, recall today and due day.")},
        {QStringLiteral("import"), runImportCommand,
         {QStringLiteral("import FILE --lesson N [--system] [--speak|--no-speak]"),
          QStringLiteral("import --lesson N --remove [--system]")},
         QT_TRANSLATE_NOOP("LessonTool", "Makes a spreadsheet saved as text (Unicode text, CSV UTF-8 or CSV) lesson N,\n"
                                         "one verb a row: present form, past form, past participle, meaning.\n"
                                         "Nothing is written until the whole file is good. --speak or --no-speak\n"
                                         "decides whether the new words are spoken now. --remove brings back the\n"
                                         "program's lesson N.")},
        {QStringLiteral("list"), runListCommand, {QStringLiteral("list")},
         QT_TRANSLATE_NOOP("LessonTool", "Shows where each lesson comes from and which of its words are silent.")},
        {QStringLiteral("speak"), runSpeakCommand, {QStringLiteral("speak --lesson N [--system]")},
         QT_TRANSLATE_NOOP("LessonTool", "Gives a voice to the words of lesson N that have no pronunciation.")},
        {QStringLiteral("add-sound"), runAddSoundCommand, {QStringLiteral("add-sound WORD FILE.mp3 [--system]")},
         QT_TRANSLATE_NOOP("LessonTool", "Makes your own recording the pronunciation of WORD.")},
        {QStringLiteral("validate"), runValidateCommand, {QStringLiteral("validate PLAIN.txt")},
         QT_TRANSLATE_NOOP("LessonTool", "Checks a plain lesson (four lines a verb) against the rules every lesson keeps.")},
    };
    return table;
}

// Prints the usage lines of `shown`, the first behind the translated "usage: " and each later one,
// across commands too, under it. In English the lead has seven characters, so each later line
// starts with seven spaces.
void usageLines(QTextStream &stream, const QList<Command> &shown)
{
    // Filling %1 with nothing leaves only the translated lead with its spacing.
    QString lead = LessonTool::tr("usage: %1").arg(QString());
    // The lines after the first line up under it; a full-width character
    // ("使い方") takes two columns.
    qsizetype columns = 0;
    // A character from U+1100 on counts two columns: "使い方" counts six columns.
    for (QChar ch : lead)
        columns += ch.unicode() >= 0x1100 ? 2 : 1;
    const QString indent(columns, u' ');
    for (const Command &command : shown)
        for (const QString &line : command.usage) {
            stream << lead << "fukisoku-lesson " << line << '\n';
            // Only the first line carries the lead; import's two lines both get their own full
            // line.
            lead = indent;
        }
}

// The whole tool's usage.
void usage(QTextStream &stream)
{
    // All commands' lines, then the notes, with the system data folder filled in.
    usageLines(stream, commands());
    stream << LessonTool::tr("--system writes %1 (files 0644, folders 0755, whatever the umask),\n"
                             "which Debian's default XDG_DATA_DIRS reads for every account.\n"
                             "records --csv replaces an existing FILE only with --force.\n"
                             "`fukisoku-lesson COMMAND --help` tells what a command does.\n")
                  .arg(systemDataFolder());
}

// The help words may stand anywhere after the command, so "import FILE --help" shows help instead
// of importing.
bool asksForHelp(const QStringList &args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

} // namespace

int main(int argc, char *argv[])
{
    // The application has to exist before installMessageTranslation, which makes the translator
    // its child.
    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    installMessageTranslation(app, QLocale::system());
    // One stream each for the whole tool, so that what a command prints
    // comes out in the order printed.
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    // What the commands get: the records' path, whether standard input and standard output are
    // terminals, a function that reads one line from standard input, and the two streams.
    const CommandContext context{RecordBook::defaultPath(), isatty(STDIN_FILENO) == 1,
                                 [&in] { return in.readLine(); }, &out, &err, isatty(STDOUT_FILENO) == 1};

    // The first argument is the program's own name.
    QStringList args = app.arguments().mid(1);
    // Asked for, the usage goes to standard output; given wrong words, to
    // standard error with status 2.
    if (!args.isEmpty() && (args[0] == u"--help" || args[0] == u"-h")) {
        // Asked for, so status 0.
        usage(out);
        return 0;
    }
    // "fukisoku-lesson --lesson 3 --remove" reads as an import's --remove.
    if (!args.isEmpty() && args[0].startsWith(u"--"))
        args.prepend(QStringLiteral("import"));
    // The first command whose name equals the first argument runs; with no arguments none matches
    // and the loop falls through to the usage.
    for (const Command &command : commands()) {
        if (args.isEmpty() || args[0] != command.name)
            continue;
        // Only that command's usage lines and its translated help are printed, and nothing is run.
        if (asksForHelp(args.mid(1))) {
            usageLines(out, {command});
            out << LessonTool::tr(command.help) << '\n';
            return 0;
        }
        // A command returns kShowToolUsage when its arguments are wrong; any other status is the
        // tool's exit status.
        const int status = command.run(args.mid(1), context);
        if (status != kShowToolUsage)
            return status;
        break;
    }
    // Reached with no arguments, an unknown command or a command's kShowToolUsage.
    usage(err);
    return 2;
}
