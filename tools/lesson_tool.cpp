// fukisoku-lesson: writes, reads and checks the program's lesson files, names
// their sound files, brings in a teacher's own lessons and shows the records.
// The commands themselves live in lessontool/; this is their table.

#include "core/application_identity.h"
#include "core/data_folders.h"
#include "lessontool/lesson_files.h"
#include "lessontool/own_lessons.h"
#include "lessontool/records_command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

namespace {

struct Command {
    QString name;
    ToolCommand run;
    QStringList usage;  // its lines of the tool's usage, each after "fukisoku-lesson "
};

const QList<Command> &commands()
{
    static const QList<Command> table = {
        {QStringLiteral("encode"), runEncodeCommand, {QStringLiteral("encode PLAIN.txt OUT.dat")}},
        {QStringLiteral("decode"), runDecodeCommand, {QStringLiteral("decode FILE.dat")}},
        {QStringLiteral("check"), runCheckCommand, {QStringLiteral("check PROGRAM_FOLDER")}},
        {QStringLiteral("sound-name"), runSoundNameCommand, {QStringLiteral("sound-name WORD")}},
        {QStringLiteral("records"), runRecordsCommand,
         {QStringLiteral("records [--csv [FILE] [--name NAME] [--force]] [--reset [--yes]]")}},
        {QStringLiteral("review"), runReviewCommand, {QStringLiteral("review")}},
        {QStringLiteral("import"), runImportCommand,
         {QStringLiteral("import FILE --lesson N [--system] [--speak|--no-speak]"),
          QStringLiteral("import --lesson N --remove [--system]")}},
        {QStringLiteral("list"), runListCommand, {QStringLiteral("list")}},
        {QStringLiteral("speak"), runSpeakCommand, {QStringLiteral("speak --lesson N [--system]")}},
        {QStringLiteral("add-sound"), runAddSoundCommand, {QStringLiteral("add-sound WORD FILE.mp3 [--system]")}},
        {QStringLiteral("validate"), runValidateCommand, {QStringLiteral("validate PLAIN.txt")}},
    };
    return table;
}

int usage(QTextStream &err)
{
    QString lead = QStringLiteral("usage: ");
    for (const Command &command : commands())
        for (const QString &line : command.usage) {
            err << lead << "fukisoku-lesson " << line << '\n';
            lead = QStringLiteral("       ");
        }
    err << "--system writes " << kSystemDataFolder << " (files 0644, folders 0755, whatever the umask),\n"
        << "which Debian's default XDG_DATA_DIRS reads for every account.\n"
        << "records --csv replaces an existing FILE only with --force; each answer's line ends with\n"
        << "its verb's next review and expected recall today (percent).\n"
        << "review lists the verbs due today, as the menu's review asks them.\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    // One stream each for the whole tool, so that what a command prints
    // comes out in the order printed.
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const CommandContext context{RecordBook::defaultPath(), isatty(STDIN_FILENO) == 1,
                                 [&in] { return in.readLine(); }, &out, &err, isatty(STDOUT_FILENO) == 1};

    QStringList args = app.arguments().mid(1);
    // "fukisoku-lesson --lesson 3 --remove" reads as an import's --remove.
    if (!args.isEmpty() && args[0].startsWith(u"--"))
        args.prepend(QStringLiteral("import"));
    for (const Command &command : commands()) {
        if (args.isEmpty() || args[0] != command.name)
            continue;
        const int status = command.run(args.mid(1), context);
        return status == kShowToolUsage ? usage(err) : status;
    }
    return usage(err);
}
