#pragma once

#include "lesson/lesson_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Helpers shared by the test programs.
namespace testsupport {

// The program folder that the build writes (fukisoku, Data/, MDA/).
QString builtProgramFolder();

// Writes `bytes` to `path`, creating folders as needed.
void writeFile(const QString &path, const QByteArray &bytes);

// A lesson file holding `plainText` (four lines a verb), scrambled as the
// lesson tool writes it. A text the tool refuses stops the test program.
QByteArray lessonFileBytes(const QString &plainText);

// The program as a window test starts it, made in init() and destroyed in
// cleanup(): the shared state reset; a fresh temporary folder made the
// program folder and, through StartUp, the current folder with SoundDir in
// it; the two answer cues (OK.mp3, no.mp3) in its MDA/; and every message a
// window would show kept in messages() instead of shown. Its end puts the
// message handler, the shared state, the program folder and the current
// folder back, and removes the folder.
class ProgramUnderTest
{
public:
    using MessageHook = std::function<void(QWidget *parent, const QString &text)>;

    // `onMessage`, when given, also runs for each message, once it is kept.
    explicit ProgramUnderTest(MessageHook onMessage = {});
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest &) = delete;
    ProgramUnderTest &operator=(const ProgramUnderTest &) = delete;

    // The program folder, and a file or folder in it ("Data/fv1.dat").
    QString folder() const;
    QString filePath(const QString &relative) const;
    // A path beside the program folder, in the same temporary folder, for
    // what the test keeps outside the program (the records).
    QString besideProgram(const QString &relative) const;

    // The messages shown so far, oldest first; a test may take or clear them.
    QStringList &messages() { return shown; }

private:
    QTemporaryDir root;  // holds the program folder "program" and whatever lies beside it
    QString currentBefore;
    QStringList shown;
    MessageHook hook;
};

// Writes `verbs` as lesson fv1 of the program folder and loads it as the menu
// does, with its title; returns what the loading gave.
ParsedLesson loadAsLessonOne(const QList<Verb> &verbs);

// How the drills speak the forms of "read": a past form or past participle
// spelt exactly "read" from the file of "red"; the present form, and "Read",
// as they are. One row a form, for every window that speaks verbs.
struct SpokenForm {
    QString row;    // the row's name
    Verb verb;
    int column;     // Present, Past or Participle
    QString spoken; // the word whose file is opened
};
QList<SpokenForm> spokenFormsOfRead();

// A short real MP3 (a 0.3 s tone) that the sound component opens.
QByteArray toneMp3();

// Writes to `path` a valid MP3 of `seconds` seconds or a little more, 64
// kbit/s at 16 kHz: the sound frames of the 16 kHz tone fixture repeated,
// written a block at a time. The tone's first frame, lame's tag, is left
// out, since it gives the tone's own length and would end the decoding early.
void writeLongMp3(const QString &path, int seconds);

// The program's memory high-water mark since resetPeakMemory(): the peak
// resident size; or under AddressSanitizer, whose quarantine of freed blocks
// makes the resident size meaningless, the peak of the bytes allocated.
void resetPeakMemory();
qint64 peakMemory();

// While it lives, no file this process writes grows past `bytes`: a write
// beyond fails (EFBIG) as on a full disk, and SIGXFSZ is ignored so that it
// does not end the test. Both are put back when it ends.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return set; }

private:
    qint64 oldSoftLimit = 0;
    void (*oldHandler)(int) = nullptr;
    bool set = false;
};

// Stops the test program with a message naming `step` when the scope it
// guards has not ended within `seconds`: a read that waits on a pipe or never
// ends would otherwise hold the test until ctest kills it, without a word.
class HangGuard
{
public:
    HangGuard(const char *step, int seconds);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watcher;  // last, so that it starts once the rest exists
};

// The control named `name` (its objectName, "Label6(3)" for an array
// element) in `window`; a missing one stops the test program.
template <typename T = QWidget>
T *control(const QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Puts a Unix socket at `path` (a file that nobody, not even root, can open
// for reading); false if it cannot be made.
bool makeUnixSocket(const QString &path);

// While it lives, ShuffleWords draws 0.0, 0.4, 0.4, 0.7, 0.0, 0.0 over and
// over, and counts its draws. With three verbs one shuffle exchanges rows 1
// and 2, then 2 and 3: the verbs first in rows 1, 2, 3 come as 2, 3, 1, and a
// second shuffle makes that 3, 1, 2. It takes six draws each time.
class FixedShuffle
{
public:
    FixedShuffle();
    ~FixedShuffle();
    FixedShuffle(const FixedShuffle &) = delete;
    FixedShuffle &operator=(const FixedShuffle &) = delete;

    int draws() const { return taken; }

private:
    int taken = 0;
};

// How many main windows are open: a window switcher keeps one at most.
int openMainWindows();

// Clicks the named control with the left mouse button.
void click(const QWidget *window, const QString &name);

// Puts the tone into SoundDir under the file name of `soundWord`, a word or
// cue followed by ".mp3".
void writeSoundFile(const QString &soundWord);

} // namespace testsupport
