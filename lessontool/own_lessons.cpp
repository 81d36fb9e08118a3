/*
 * Implements the lesson tool's commands for a teacher's own lessons and pronunciations (import and
 * remove, list, speak, add-sound, validate), along with helpers the check command also calls. Each
 * run*Command sends its words through withOptions: parseOptions reads them in one pass, an unknown
 * option yields kShowToolUsage, any other fault yields status 2, and otherwise the command's
 * function runs. Commands write into the user's data folder or, with --system, the system's,
 * always through writeWhole. The lesson in effect for a number is the one lessonLocation finds
 * among the own data folders and the program folder. Outside text is passed through shown before
 * it is printed.
 */
#include "lessontool/own_lessons.h"

#include "audio/mp3_decoder.h"
#include "audio/sound.h"
#include "audio/sound_check.h"
#include "core/application_identity.h"
#include "core/data_folders.h"
#include "core/printable.h"
#include "core/regular_file.h"
#include "core/safe_write.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_rules.h"
#include "lesson/lesson_table.h"
#include "lesson/lesson_writer.h"
#include "lesson/lessons.h"
#include "records/records.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr qint64 kMaxTableBytes = 1024 * 1024;  // far more than 20 rows of any export
constexpr qint64 kMaxSoundBytes = 8 * 1024 * 1024;  // 15 s at any MP3 bit rate is under 1 MB

// At most `limit` bytes of the regular file at `path`; nothing for anything
// else (a folder, a named pipe, a device), which is never waited on.
std::optional<QByteArray> readRegularFile(const QString &path, qsizetype limit)
{
    // openRegularFile turns away anything but a regular file, so the read can never block on a
    // pipe or a device.
    const OpenedFile file = openRegularFile(QFile::encodeName(path).constData());
    if (file.problem != OpenedFile::None)
        return std::nullopt;
    // Callers pass one byte more than they accept (kMaxTableBytes + 1), so a result longer than
    // the limit proves the file is too long and is never mistaken for one exactly at it.
    return readAtMost(file.descriptor.get(), limit);
}

// Prints `message`, whose outside text (file names, cells, words) the
// caller has made printable, as it is.
int fail(const CommandContext &context, const QString &message)
{
    *context.err << message << '\n';
    return 1;
}

// Wrong words: `message` on the error stream, and status 2.
int wrongWords(const CommandContext &context, const QString &message)
{
    *context.err << message << '\n';
    return 2;
}

QString usageLine(const char *line)
{
    // Only the frame "usage: %1" is translated. The command synopsis after "fukisoku-lesson "
    // stays as written, since it names options and arguments literally.
    return LessonTool::tr("usage: %1").arg(QStringLiteral("fukisoku-lesson ") + QLatin1String(line));
}

// Outside text (a file name, a cell, a word) as a terminal may show it.
QString shown(const QString &text)
{
    return printableText(text);
}

// The options of a command: --lesson N, flags, and the other words in order.
struct Options {
    int lesson = 0;  // 0 when not given
    bool system = false;
    bool speak = false;
    bool noSpeak = false;
    // Only import acts on it; the other commands ignore it.
    bool remove = false;
    QStringList words;
    // Holds the last problem found, since a later fault overwrites an earlier one. A later valid
    // option never clears it.
    QString fault;
    bool unknownOption = false;  // the tool's usage says what there is
};

// Options may come in any order, and a flag given twice acts as once. A single "-x" does not start
// with "--", so it counts as an ordinary word.
Options parseOptions(const QStringList &args)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"--lesson") {
            bool number = false;
            // The next word is always taken as the number, even if it starts with "--". So
            // "--lesson --system" is a fault and does not set the flag. When --lesson is the last
            // word, `number` stays false and the fault is set as well.
            options.lesson = i + 1 < args.size() ? args[++i].toInt(&number) : 0;
            // Example: "--lesson 0" parses as a number but is below 1, so it is a fault.
            // withOptions reports the fault before any command sees the value.
            if (!number || options.lesson < 1 || options.lesson > lessonCount)
                options.fault = LessonTool::tr("--lesson takes a lesson number, 1 to %1").arg(lessonCount);
        } else if (arg == u"--system") {
            options.system = true;
        } else if (arg == u"--speak") {
            options.speak = true;
        } else if (arg == u"--no-speak") {
            options.noSpeak = true;
        } else if (arg == u"--remove") {
            options.remove = true;
        } else if (arg.startsWith(u"--")) {
            options.fault = LessonTool::tr("unknown option %1").arg(shown(arg));
            options.unknownOption = true;
        } else {
            options.words << arg;
        }
    }
    return options;
}

// The folder a command writes: the user's data folder, or the system's.
QString targetFolder(bool system)
{
    // Callers treat an empty result as "there is no system data folder".
    return system ? systemDataFolder() : userDataFolder();
}

QString programSoundDir()
{
    // Ends in a slash, in the form wordSoundLocation is given elsewhere in this file.
    return programFolder() + QStringLiteral("/MDA/");
}

// Whose a lesson or sound file is, for messages.
QString originOf(const QString &path)
{
    // The trailing slash keeps a sibling folder with the same prefix out. For example,
    // "/home/a/data2/x" does not count as inside "/home/a/data".
    const QString user = userDataFolder() + u'/';
    if (path.startsWith(user))
        return LessonTool::tr("the user's");
    for (const QString &folder : ownDataFolders())
        if (path.startsWith(folder + u'/'))
            return LessonTool::tr("the system's");
    // Anything outside the user's and own data folders, the program folder included.
    return LessonTool::tr("the program's");
}

QString lessonInEffect(int lesson)
{
    // lessonLocation chooses among the own data folders and the program folder. This is the file
    // the program would load for the lesson number now, not necessarily the file a command writes.
    return lessonLocation(ownDataFolders(), programFolder(), lessonFileName(lesson));
}

// The system folder, when an earlier write under a strict umask left it
// closed to the learners, is opened to every account again (never through
// a link). Its Data/ and MDA/ are the safe writer's to open up.
void openUpSystemFolder()
{
    openFolderToEveryone(systemDataFolder());
}

// Writes `bytes` as the whole of `path` (the old file or the whole new one),
// never through a link nor over anything but a regular file. The system's
// files are for every account: readable by all, whatever the umask of the
// one who writes them. Returns the problem, printable, or nothing.
QString writeWhole(const QString &path, const QByteArray &bytes, bool system)
{
    // A user write keeps the SafeWriteOptions defaults. Only system writes force permissions
    // readable by every account.
    SafeWriteOptions options;
    if (system) {
        options.permissions = 0644;
        options.folderPermissions = 0755;
    }
    const QString problem = writeFileSafely(path, bytes, options);
    // The system folder is opened up only after a write that succeeded.
    if (system && problem.isEmpty())
        openUpSystemFolder();
    return shown(problem);
}

// Records are kept for a lesson's verbs, not its number.
QString recordsNote(int lesson)
{
    return LessonTool::tr("The records of lesson %1 start afresh: they belong to the verbs of a lesson.\n")
        .arg(lesson);
}

QString recordsAfterRemoveNote(int lesson)
{
    // Used after remove, where the lesson now in effect may be one the learners had earlier.
    return LessonTool::tr("The records of lesson %1 start afresh, or go on from those it had with these "
                          "verbs before: they belong to the verbs of a lesson.\n")
        .arg(lesson);
}

// The verbs of lesson `lesson` as the program loads it now (none when it
// does not load).
QList<Verb> verbsInEffect(int lesson);

// The sound words of `verbs` ("went.mp3"), cues left out.
QStringList wordsOf(const QList<Verb> &verbs)
{
    // requiredSoundWords includes the two cue sounds, and removeAll drops every copy of them. The
    // remaining words keep their ".mp3" ending, and callers chop four characters to get the bare
    // word.
    QStringList words = requiredSoundWords(verbs);
    words.removeAll(QStringLiteral("OK.mp3"));
    words.removeAll(QStringLiteral("no.mp3"));
    return words;
}

// --- speak ---------------------------------------------------------------------

// Makes the files of `words` in the MDA of the target folder. Returns the
// exit status.
int speakWords(const QStringList &words, bool system, const CommandContext &context)
{
    QTextStream &out = *context.out;
    QTextStream &err = *context.err;
    // Only the first missing program is named, but the install line lists every package in
    // kSpeechPackages.
    const QStringList missing = missingSpeechPrograms();
    if (!missing.isEmpty()) {
        err << LessonTool::tr("%1 is not installed, so the new words stay silent. Install the voice with\n"
                              "    sudo apt install %2\n"
                              "and run `fukisoku-lesson speak` again.\n")
                   .arg(missing.first(), kSpeechPackages.join(u' '));
        return 1;
    }
    QStringList speakable;
    for (const QString &word : words) {
        // Words that formFault rejects are reported and dropped. They play no part in the final
        // status.
        if (formFault(word).isEmpty())
            speakable << word;
        else
            err << LessonTool::tr("\"%1\" is no word to speak; it stays silent").arg(shown(word)) << '\n';
    }
    // Nothing is left to speak, so the helper is never started.
    if (speakable.isEmpty())
        return 1;

    out << LessonTool::tr("Speaking %n words: %1", nullptr, int(speakable.size()))
               .arg(shown(speakable.join(QStringLiteral(", "))))
        << '\n';
    // The helper's output is forwarded straight to the terminal, so the list is flushed first to
    // appear before it.
    out.flush();
    QElapsedTimer timer;
    timer.start();
    const SpokenWords spoken = speakWordsInto(speakable, system);
    const double seconds = double(timer.elapsed()) / 1000.0;
    // A failure of the whole run means nothing was stored.
    if (!spoken.failure.isEmpty())
        return fail(context, spoken.failure);
    // Per-word problems are printed, and the words that did succeed stay stored.
    for (const QString &problem : spoken.problems)
        err << problem << '\n';
    const int stored = int(spoken.stored.size());
    // speakable is not empty at this point, so the division is safe. Example: 12 words in 6.0 s
    // prints "6.0 s (0.50 s a word)".
    out << LessonTool::tr("%n pronunciations in %1/MDA, spoken in %2 s (%3 s a word)", nullptr, stored)
               .arg(shown(targetFolder(system)), QString::number(seconds, 'f', 1),
                    QString::number(seconds / speakable.size(), 'f', 2))
        << '\n';
    // Status 0 when every speakable word was stored, even if formFault dropped other words
    // earlier.
    return stored == speakable.size() ? 0 : 1;
}

int speak(const Options &options, const CommandContext &context)
{
    QTextStream &out = *context.out;
    // --speak, --no-speak and --remove are accepted here and have no effect.
    if (options.lesson == 0 || !options.words.isEmpty())
        return wrongWords(context, usageLine("speak --lesson N [--system]"));
    const QString folder = targetFolder(options.system);
    if (folder.isEmpty())
        return fail(context, LessonTool::tr("there is no system data folder"));
    // Speaks for the lesson in effect, which may sit in another folder than the target. The sounds
    // still go to the target folder's MDA.
    const QString path = lessonInEffect(options.lesson);
    const ParsedLesson lesson = readLessonFile(path);
    // Only Failed stops here. The verbs read under any other outcome are still checked for silent
    // words.
    if (lesson.outcome == ParsedLesson::Failed)
        return fail(context, shown(lesson.message));
    const QStringList silent = silentWords(lesson.verbs);
    if (silent.isEmpty()) {
        out << LessonTool::tr("Every word of lesson %1 has its pronunciation.").arg(options.lesson) << '\n';
        return 0;
    }
    return speakWords(silent, options.system, context);
}

// --- import and remove ---------------------------------------------------------------

bool askYes(const CommandContext &context, const QString &question)
{
    *context.out << question << LessonTool::tr(" [Y/n] ");
    context.out->flush();
    // Without readAnswer the answer is empty, which counts as yes. Example: " Yes " is trimmed and
    // lowered to "yes" and counts as yes; "n", "no" or any other text counts as no.
    const QString answer = context.readAnswer ? context.readAnswer().trimmed().toLower() : QString();
    return answer.isEmpty() || answer.startsWith(u'y');
}

int remove(const Options &options, const CommandContext &context)
{
    QTextStream &out = *context.out;
    // Taken before the removal, so the message names the file that went away.
    const QString path = ownLessonPath(options.lesson, options.system);
    // Read before the removal, so the digests below can tell whether the learners' lesson changes.
    const QList<Verb> before = verbsInEffect(options.lesson);
    const QString problem = removeOwnLesson(options.lesson, options.system);
    if (!problem.isEmpty())
        return fail(context, problem);
    // With the file gone, lessonLocation falls back to whichever lesson file it now finds.
    const QString now = lessonInEffect(options.lesson);
    out << LessonTool::tr("Removed %1.\nLesson %2 is %3 again: %4\n")
               .arg(shown(path), QString::number(options.lesson), originOf(now), shown(now));
    // Example: removing a user lesson whose verbs match the lesson beneath it prints no note,
    // because the digests are equal.
    if (lessonDigest(verbsInEffect(options.lesson)) != lessonDigest(before))
        out << recordsAfterRemoveNote(options.lesson);
    return 0;
}

int import(const Options &options, const CommandContext &context)
{
    QTextStream &out = *context.out;
    QTextStream &err = *context.err;
    const QString usage = usageLine("import FILE --lesson N [--system] [--speak|--no-speak]");
    // --lesson is required even together with --remove.
    if (options.lesson == 0)
        return wrongWords(context, usage);
    // With --remove, a file word is an error, and --speak or --no-speak have no effect.
    if (options.remove)
        return options.words.isEmpty() ? remove(options, context)
                                       : wrongWords(context, LessonTool::tr("--remove takes no file"));
    // Exactly one file, and --speak with --no-speak together is contradictory.
    if (options.words.size() != 1 || (options.speak && options.noSpeak))
        return wrongWords(context, usage);
    const QString source = options.words[0];
    // Checked before reading, so a missing system folder is reported without parsing the table.
    if (targetFolder(options.system).isEmpty())
        return fail(context, LessonTool::tr("there is no system data folder"));

    const ImportTable read = readImportTable(source);
    // problem means the file could not be used at all, while faults are defects in its content.
    // Either way nothing is written.
    if (!read.problem.isEmpty())
        return fail(context, read.problem + LessonTool::tr("; nothing written"));
    if (!read.faults.isEmpty()) {
        for (const QString &fault : shownProblems(read.faults))
            err << fault << '\n';
        err << LessonTool::tr("Nothing written: lesson %1 stays as it was.").arg(options.lesson) << '\n';
        return 1;
    }
    const LessonTable &table = read.table;
    // What the learners had as this lesson, for the records' sake: the
    // lesson this file replaces, or the one it comes in front of.
    const QString target = ownLessonPath(options.lesson, options.system);
    // A target that exists but fails to load counts as having no verbs, so its records are treated
    // as starting afresh.
    const ParsedLesson replaced = readLessonFile(target);
    const QList<Verb> before = pathPresent(target)
                                   ? (replaced.outcome == ParsedLesson::Failed ? QList<Verb>() : replaced.verbs)
                                   : verbsInEffect(options.lesson);
    // The table's verbs are rescrambled from plain text, not copied from the source file.
    const ImportedLesson written = writeImportedLesson(table.verbs, source, options.lesson, options.system);
    if (!written.problem.isEmpty())
        return fail(context, written.problem + u'\n' + LessonTool::tr("Nothing written."));
    const QString &path = written.path;

    QStringList presents;
    for (const Verb &verb : table.verbs)
        presents << verb[Present];
    // Names the encoding readLessonTable detected, noting when the first row was taken as a
    // header.
    const QString encoding = table.hasHeader ? LessonTool::tr("%1, a header row").arg(table.encoding) : table.encoding;
    out << LessonTool::tr("Lesson %1: %n verbs (%2) from %3 (%4)\n  written to %5\n", nullptr,
                          int(table.verbs.size()))
               .arg(QString::number(options.lesson), shown(presents.join(u", ")), shown(source), encoding,
                    shown(path));
    // Read after writing, so it reflects the new file or a lesson from another folder that still
    // wins.
    const QString now = lessonInEffect(options.lesson);
    // Records are kept by the verbs of a lesson: they start afresh only when
    // the verbs the learners see change.
    if (lessonDigest(table.verbs) != lessonDigest(before))
        out << recordsNote(options.lesson);
    // Another folder's lesson N is found first, so this account keeps hearing that one. The file
    // was still written.
    if (now != path)
        out << LessonTool::tr("For this account lesson %1 still comes from %2, which is in front of it.")
                   .arg(QString::number(options.lesson), shown(now))
            << '\n';

    // Looks across every MDA folder, so a word already spoken anywhere is not silent.
    const QStringList silent = silentWords(table.verbs);
    // The lesson is already in place, so leaving words silent is still success (status 0). The
    // printed command names --system only when it was given here.
    const auto leaveSilent = [&] {
        const QString speak = QStringLiteral("fukisoku-lesson speak --lesson ") + QString::number(options.lesson)
                              + (options.system ? QStringLiteral(" --system") : QString());
        out << LessonTool::tr("%n words have no pronunciation; `%1` makes them.", nullptr, int(silent.size()))
                   .arg(speak)
            << '\n';
        return 0;
    };
    if (silent.isEmpty())
        return 0;
    // --no-speak decides before any question is asked.
    if (options.noSpeak)
        return leaveSilent();
    bool speakNow = options.speak;
    // The question is asked only when stdin and stdout are both terminals. Otherwise, without
    // --speak, the words stay silent.
    if (!speakNow && context.interactive && context.outputIsTerminal)
        speakNow = askYes(context, LessonTool::tr("%n words have no pronunciation (%1). Make them now?", nullptr,
                                                  int(silent.size()))
                                       .arg(shown(silent.join(QStringLiteral(", ")))));
    if (!speakNow)
        return leaveSilent();
    // The lesson is in place whether or not the voice can speak.
    speakWords(silent, options.system, context);
    // speakWords prints its own problems, and its status is not passed on.
    return 0;
}

// --- list, add-sound, validate ----------------------------------------------------

int list(const Options &options, const CommandContext &context)
{
    QTextStream &out = *context.out;
    // Takes no words and no --lesson. Flags are accepted and ignored.
    if (!options.words.isEmpty() || options.lesson != 0)
        return wrongWords(context, usageLine("list"));
    for (int n = 1; n <= lessonCount; ++n) {
        const QString path = lessonInEffect(n);
        const ParsedLesson lesson = readLessonFile(path);
        out << LessonTool::tr("lesson %1: %2, %3").arg(QString::number(n), originOf(path), shown(path)) << '\n';
        // A lesson that does not load completely shows only its message, with no verbs or silent
        // words.
        if (lesson.outcome != ParsedLesson::Complete) {
            out << "  " << shown(lesson.message) << '\n';
            continue;
        }
        QStringList presents;
        for (const Verb &verb : lesson.verbs)
            presents << verb[Present];
        out << "  " << LessonTool::tr("%n verbs: %1", nullptr, int(lesson.verbs.size()))
                           .arg(shown(presents.join(u", ")))
            << '\n';
        const QStringList silent = silentWords(lesson.verbs);
        if (!silent.isEmpty())
            out << "  " << LessonTool::tr("silent: %1").arg(shown(silent.join(u", "))) << '\n';
    }
    return 0;
}

int addSound(const Options &options, const CommandContext &context)
{
    QTextStream &out = *context.out;
    if (options.words.size() != 2 || options.lesson != 0)
        return wrongWords(context, usageLine("add-sound WORD FILE.mp3 [--system]"));
    const QString &word = options.words[0];
    const QString &mp3 = options.words[1];
    // The word is checked before any file is touched.
    const QString wordFault = formFault(word);
    if (!wordFault.isEmpty())
        return fail(context, shown(wordFault));
    const QString folder = targetFolder(options.system);
    if (folder.isEmpty())
        return fail(context, LessonTool::tr("there is no system data folder"));
    const QByteArray mp3Name = QFile::encodeName(mp3);
    // The file must decode as MP3 before anything is copied.
    if (!audio::decodeMp3File(mp3Name.constData()))
        return fail(context, shown(mp3) + QStringLiteral(": ") + LessonTool::tr("no MP3 sound in it; nothing stored"));
    // A length that cannot be measured counts as 0 seconds and passes the limit.
    const double seconds = audio::mp3FileSeconds(mp3Name.constData()).value_or(0);
    if (seconds > audio::kMaxSoundSeconds)
        return fail(context, shown(mp3) + QStringLiteral(": ")
                                 + LessonTool::tr("lasts %1 s, and a word plays at most %2 s; nothing stored")
                                       .arg(QString::number(seconds, 'f', 1), QString::number(audio::kMaxSoundSeconds)));
    // One byte over the limit is read so that a longer file shows as too long. A path that is not
    // a regular file yields nothing.
    const std::optional<QByteArray> bytes = readRegularFile(mp3, kMaxSoundBytes + 1);
    if (!bytes || bytes->size() > kMaxSoundBytes)
        return fail(context, shown(mp3) + QStringLiteral(": ") + LessonTool::tr("cannot read it whole; nothing stored"));
    // The same name that silentWords and speakWordsInto derive from the word, so this recording is
    // the one found for it.
    const QString path = folder + QStringLiteral("/MDA/") + soundFileName(word + QStringLiteral(".mp3"));
    const QString fault = writeWhole(path, *bytes, options.system);
    if (!fault.isEmpty())
        return fail(context, fault);
    out << LessonTool::tr("\"%1\" is spoken from %2").arg(shown(word), shown(path)) << '\n';
    return 0;
}

int validate(const Options &options, const CommandContext &context)
{
    QTextStream &err = *context.err;
    if (options.words.size() != 1 || options.lesson != 0)
        return wrongWords(context, usageLine("validate PLAIN.txt"));
    const QString &source = options.words[0];
    // At most kMaxTableBytes are read, and a longer file is cut at that point.
    const std::optional<QByteArray> bytes = readRegularFile(source, kMaxTableBytes);
    if (!bytes)
        return fail(context, shown(source) + QStringLiteral(": ") + LessonTool::tr("cannot read it as a file"));
    QString text = QString::fromUtf8(*bytes);
    // One final newline is dropped, so a file ending in "\n" gets no empty last line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Splitting an empty text would give one empty line, so empty text gives no lines.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    QList<Verb> verbs;
    // Lines are grouped kWordColumns at a time. Trailing lines too few for a whole verb are not
    // checked: with four lines a verb, 10 lines make two verbs and the last two lines are left
    // out.
    for (qsizetype first = 0; first + kWordColumns <= lines.size(); first += kWordColumns) {
        Verb verb;
        for (int column = 0; column < kWordColumns; ++column)
            verb[column] = lines[first + column];
        verbs << verb;
    }
    const QString name = QFileInfo(source).fileName();
    QStringList faults;
    const QString countFault = verbCountFault(verbs.size());
    if (!countFault.isEmpty())
        faults << name + QStringLiteral(": ") + countFault;
    faults << lessonFaults(verbs, [&](qsizetype verb, int column) {
        return name + u':' + QString::number(verb * kWordColumns + column + 1);
    });
    for (const QString &fault : shownProblems(faults))
        err << shown(fault) << '\n';
    return faults.isEmpty() ? 0 : 1;
}

// Runs `run` on the options of `args`, or names what is wrong with them.
int withOptions(int (*run)(const Options &, const CommandContext &), const QStringList &args,
                const CommandContext &context)
{
    const Options options = parseOptions(args);
    // For an unknown option, the message is followed by the whole usage (status 2 via
    // kShowToolUsage). Any other fault gets only its message.
    if (options.unknownOption) {
        *context.err << options.fault << '\n';
        return kShowToolUsage;
    }
    if (!options.fault.isEmpty())
        return wrongWords(context, options.fault);
    return run(options, context);
}

QList<Verb> verbsInEffect(int lesson)
{
    const ParsedLesson parsed = readLessonFile(lessonInEffect(lesson));
    // A lesson that fails to load counts as having no verbs.
    return parsed.outcome == ParsedLesson::Failed ? QList<Verb>() : parsed.verbs;
}

} // namespace

// The packages named in the install advice. missingSpeechPrograms looks for only three
// executables.
const QStringList kSpeechPackages = {QStringLiteral("festival"), QStringLiteral("festvox-us-slt-hts"),
                                     QStringLiteral("sox"), QStringLiteral("libsox-fmt-mp3"),
                                     QStringLiteral("lame")};

ImportTable readImportTable(const QString &source)
{
    ImportTable read;
    // One byte past the limit, so an over-long file can be told apart.
    const std::optional<QByteArray> bytes = readRegularFile(source, kMaxTableBytes + 1);
    if (!bytes) {
        read.problem = shown(source) + QStringLiteral(": ") + LessonTool::tr("cannot read it as a file");
        return read;
    }
    if (bytes->size() > kMaxTableBytes) {
        read.problem = shown(source) + QStringLiteral(": ")
            + LessonTool::tr("over %1 bytes, far too long for a lesson").arg(kMaxTableBytes);
        return read;
    }
    // Each fault readLessonTable reports is prefixed with the source name and then made printable.
    read.table = readLessonTable(*bytes);
    for (const QString &fault : read.table.faults)
        read.faults << shown(source + QStringLiteral(": ") + fault);
    return read;
}

ImportedLesson writeImportedLesson(const QList<Verb> &verbs, const QString &source, int lesson, bool system)
{
    const QString folder = targetFolder(system);
    // The pair is the written path first, then the problem; exactly one of them is filled.
    if (folder.isEmpty())
        return {{}, LessonTool::tr("there is no system data folder")};
    const WrittenLesson written = writeLesson(plainLessonText(verbs), source);
    if (!written.error.isEmpty())
        return {{}, shown(written.error)};
    // The target is the folder's lesson file for this number, and any existing file there is
    // replaced whole.
    const QString path = lessonFilePath(folder, lesson);
    const QString fault = writeWhole(path, written.bytes, system);
    if (!fault.isEmpty())
        return {{}, fault};
    return {path, {}};
}

QString ownLessonPath(int lesson, bool system)
{
    return lessonFilePath(targetFolder(system), lesson);
}

QString removeOwnLesson(int lesson, bool system)
{
    const QString path = ownLessonPath(lesson, system);
    // Only a lesson file in the target folder can be removed. A lesson found in another folder, or
    // the program's, does not count.
    if (targetFolder(system).isEmpty() || !pathPresent(path))
        return shown(path) + QStringLiteral(": ") + LessonTool::tr("no lesson %1 of your own to remove").arg(lesson);
    if (!QFile::remove(path))
        return shown(path) + QStringLiteral(": ") + LessonTool::tr("cannot remove it");
    return {};
}

QStringList silentWords(const QList<Verb> &verbs)
{
    QStringList silent;
    for (const QString &soundWord : wordsOf(verbs)) {
        // wordSoundLocation searches the own data folders and the program's MDA. A word is silent
        // only when no folder has its file.
        const QFileInfo file(wordSoundLocation(ownDataFolders(), programSoundDir(), soundFileName(soundWord)));
        // chopped(4) removes ".mp3", so "went.mp3" is reported as "went".
        if (!file.exists())
            silent << soundWord.chopped(4);
    }
    return silent;
}

QStringList missingSpeechPrograms()
{
    QStringList missing;
    // Each program is looked up by name on the search path.
    for (const QString &program : {QStringLiteral("festival"), QStringLiteral("sox"), QStringLiteral("lame")})
        if (QStandardPaths::findExecutable(program).isEmpty())
            missing << program;
    return missing;
}

SpokenWords speakWordsInto(const QStringList &words, bool system)
{
    SpokenWords spoken;
    const QString folder = targetFolder(system);
    if (folder.isEmpty()) {
        spoken.failure = LessonTool::tr("there is no system data folder");
        return spoken;
    }
    // The temporary folder and what the helper makes in it are removed when it goes out of scope.
    // Every result is therefore read into memory and written elsewhere before returning.
    QTemporaryDir work;
    if (!work.isValid()) {
        spoken.failure = LessonTool::tr("no temporary folder: %1").arg(work.errorString());
        return spoken;
    }
    QProcess speech;
    // The helper's output goes straight to the tool's own standard output and error.
    speech.setProcessChannelMode(QProcess::ForwardedChannels);
    // The helper gets the work folder first, then the words.
    speech.start(programFolder() + QStringLiteral("/speak-words"), QStringList{work.path()} + words);
    // Waits with no timeout. A start that fails, a crash or a non-zero exit all count as failure,
    // and then nothing is stored.
    if (!speech.waitForFinished(-1) || speech.exitStatus() != QProcess::NormalExit || speech.exitCode() != 0) {
        spoken.failure = LessonTool::tr("speak-words failed (%1); the words stay silent").arg(speech.errorString());
        return spoken;
    }
    for (const QString &word : words) {
        // The helper is expected to leave WORD.mp3 in the work folder for each word.
        const QString made = work.path() + u'/' + word + QStringLiteral(".mp3");
        const QString path = folder + QStringLiteral("/MDA/") + soundFileName(word + QStringLiteral(".mp3"));
        const std::optional<QByteArray> bytes = readRegularFile(made, kMaxSoundBytes);
        // A file that is missing, unreadable, too large or not MP3 leaves only that word silent.
        // The loop goes on.
        if (!audio::decodeMp3File(QFile::encodeName(made).constData()) || !bytes) {
            spoken.problems << LessonTool::tr("the pronunciation of \"%1\" did not come out; it stays silent")
                                   .arg(shown(word));
            continue;
        }
        // writeWhole applies the system permissions when writing to the system folder.
        const QString fault = writeWhole(path, *bytes, system);
        if (!fault.isEmpty()) {
            spoken.problems << fault;
            continue;
        }
        spoken.stored << word;
    }
    return spoken;
}

int runImportCommand(const QStringList &args, const CommandContext &context)
{
    return withOptions(import, args, context);
}

int runListCommand(const QStringList &args, const CommandContext &context)
{
    return withOptions(list, args, context);
}

int runSpeakCommand(const QStringList &args, const CommandContext &context)
{
    return withOptions(speak, args, context);
}

int runAddSoundCommand(const QStringList &args, const CommandContext &context)
{
    return withOptions(addSound, args, context);
}

int runValidateCommand(const QStringList &args, const CommandContext &context)
{
    return withOptions(validate, args, context);
}

QStringList ownFolderProblems(const QString &programFolder)
{
    QStringList problems;
    const QStringList folders = ownDataFolders();
    // Every own data folder is checked in full, whether or not its files are the ones in effect.
    for (const QString &folder : folders) {
        for (int n = 1; n <= lessonCount; ++n) {
            const QString path = lessonFilePath(folder, n);
            if (!pathPresent(path))
                continue;
            const ParsedLesson lesson = readLessonFile(path);
            // The load message carries no path prefix here, unlike the faults added below.
            if (lesson.outcome != ParsedLesson::Complete) {
                problems << lesson.message;
                continue;
            }
            // Line numbers are 1-based plain-lesson lines, as in validate.
            const QString countFault = verbCountFault(lesson.verbs.size());
            if (!countFault.isEmpty())
                problems << path + QStringLiteral(": ") + countFault;
            problems << lessonFaults(lesson.verbs, [&](qsizetype verb, int column) {
                return path + QStringLiteral(": line ") + QString::number(verb * kWordColumns + column + 1);
            });
        }
        const QDir sounds(folder + QStringLiteral("/MDA"));
        // Every file in the folder's MDA must decode as MP3, whether or not a lesson uses it, in
        // name order.
        for (const QFileInfo &file : sounds.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            if (!audio::decodeMp3File(QFile::encodeName(file.filePath()).constData()))
                problems << file.filePath() + QStringLiteral(": ") + LessonTool::tr("does not decode as MP3");
    }
    // The words of the lessons in effect: a file of one of them in a folder
    // in front is the one that plays, so it must play whole.
    QList<Verb> verbsInEffect;
    // Uses the lessons now in effect, not only the ones stored in these folders.
    for (int n = 1; n <= lessonCount; ++n)
        verbsInEffect << readLessonFile(lessonLocation(folders, programFolder, lessonFileName(n))).verbs;
    // A sound for a word in effect, placed in a folder in front of the program's, is the one that
    // plays, so it must play in full.
    for (const QString &folder : folders)
        problems << unplayableSoundFiles(folder + QStringLiteral("/MDA"), wordsOf(verbsInEffect));

    // Every word of a teacher's lesson is heard from somewhere.
    for (int n = 1; n <= lessonCount; ++n) {
        const QString path = lessonLocation(folders, programFolder, lessonFileName(n));
        // Only lessons that come from an own folder are checked here; the program's lessons are
        // left to the check command's missingSoundFiles.
        if (path != lessonFilePath(programFolder, n)) {
            const ParsedLesson lesson = readLessonFile(path);
            for (const QString &soundWord : wordsOf(lesson.verbs)) {
                const QString sound = wordSoundLocation(folders, programFolder + QStringLiteral("/MDA/"),
                                                        soundFileName(soundWord));
                // The sound must be a file. Example: a missing "went.mp3" is reported as "went".
                if (!QFileInfo(sound).isFile())
                    problems << path + QStringLiteral(": ")
                                    + LessonTool::tr("\"%1\" has no pronunciation in any MDA folder; "
                                                     "`fukisoku-lesson speak --lesson %2` makes it")
                                          .arg(soundWord.chopped(4), QString::number(n));
            }
        }
    }
    return problems;
}
