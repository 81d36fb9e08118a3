/*
 * Supplies the helpers the window and audio tests share: a temporary program folder with fresh
 * shared state and captured messages, lesson and sound fixtures, a repeatable shuffle source, and
 * guards for hangs, file size and memory. ProgramUnderTest's constructor resets the shared state,
 * sets the program folder, runs StartUp and writes two sound files, and its destructor undoes
 * these steps; the helpers that use programFolder() or SoundDir run while it exists. Peak memory
 * comes from sanitizer allocation hooks in address-sanitizer builds and from the kernel's resident
 * high-water mark otherwise. Either way peakMemory measures from the last resetPeakMemory call.
 */
#include "testsupport.h"

#include "audio/sound.h"
#include "core/shared_state.h"
#include "core/shuffle.h"
#include "lesson/lesson_writer.h"
#include "windows/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>

#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC installs no header for them).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *, std::size_t),
                                              void (*freeHook)(const volatile void *));
std::size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_get_ownership(const volatile void *pointer);
std::size_t __sanitizer_get_allocated_size(const volatile void *pointer);
}
#else
#include <malloc.h>
#endif

namespace testsupport {

QString builtProgramFolder()
{
    return QStringLiteral(FUKISOKU_BUILD_DIR);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates missing parent folders first; a file that cannot be opened aborts the run.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

QByteArray lessonFileBytes(const QString &plainText)
{
    // Encodes the plain text as a lesson file; any writer error aborts the run.
    const WrittenLesson written = writeLesson(plainText, QStringLiteral("fixture"));
    if (!written.error.isEmpty())
        qFatal("lesson fixture: %s", qPrintable(written.error));
    return written.bytes;
}

ProgramUnderTest::ProgramUnderTest(MessageHook onMessage)
    : currentBefore(QDir::currentPath())
    , hook(std::move(onMessage))
{
    // Aborts when the temporary root could not be made.
    if (!root.isValid())
        qFatal("cannot make a temporary program folder: %s", qPrintable(root.errorString()));
    // Shared state is reset before the folder is set and StartUp runs, so nothing from an earlier
    // test carries over.
    resetSharedState();
    QDir().mkpath(folder());
    setProgramFolder(folder());
    StartUp();
    // Both sound files get the same tone bytes.
    writeSoundFile(QStringLiteral("OK.mp3"));
    writeSoundFile(QStringLiteral("no.mp3"));
    // Each message is recorded in shown and then passed to the optional hook; the lambda captures
    // this, so the destructor removes the handler first.
    setMessageHandler([this](QWidget *parent, const QString &text) {
        shown.append(text);
        if (hook)
            hook(parent, text);
    });
}

ProgramUnderTest::~ProgramUnderTest()
{
    setMessageHandler({});
    resetSharedState();
    setProgramFolder(QString());
    // Restores the working directory saved at construction, in case the code under test changed
    // it.
    QDir::setCurrent(currentBefore);
}

QString ProgramUnderTest::folder() const
{
    // The program folder is a subfolder of the root, which leaves room beside it for besideProgram
    // paths.
    return root.filePath(QStringLiteral("program"));
}

QString ProgramUnderTest::filePath(const QString &relative) const
{
    return folder() + u'/' + relative;
}

QString ProgramUnderTest::besideProgram(const QString &relative) const
{
    return root.filePath(relative);
}

ParsedLesson loadAsLessonOne(const QList<Verb> &verbs)
{
    // Writes the verbs as Data/fv1.dat, names it as the current lesson, and returns what
    // LoadLesson parsed.
    writeFile(programFolder() + QStringLiteral("/Data/fv1.dat"), lessonFileBytes(plainLessonText(verbs)));
    LessonFile = QStringLiteral("fv1");
    LessonTitle = QStringLiteral("Ｌｅｓｓｏｎ １");
    return LoadLesson();
}

QList<SpokenForm> spokenFormsOfRead()
{
    // Lowercase read speaks its past and participle as red, while the capitalised verb keeps Read
    // in every form.
    const Verb read{QStringLiteral("read"), QStringLiteral("read"), QStringLiteral("read"), QStringLiteral("読む")};
    const Verb capital{QStringLiteral("Read"), QStringLiteral("Read"), QStringLiteral("Read"), QStringLiteral("読む")};
    return {
        {QStringLiteral("present read"), read, Present, QStringLiteral("read")},
        {QStringLiteral("past read"), read, Past, QStringLiteral("red")},
        {QStringLiteral("participle read"), read, Participle, QStringLiteral("red")},
        {QStringLiteral("present Read"), capital, Present, QStringLiteral("Read")},
        {QStringLiteral("past Read"), capital, Past, QStringLiteral("Read")},
        {QStringLiteral("participle Read"), capital, Participle, QStringLiteral("Read")},
    };
}

QByteArray toneMp3()
{
    // Read once and kept for the process; a missing fixture aborts.
    static const QByteArray bytes = [] {
        QFile tone(QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/tone-44k-mono.mp3"));
        if (!tone.open(QIODevice::ReadOnly))
            qFatal("cannot read the tone fixture");
        return tone.readAll();
    }();
    return bytes;
}

FixedShuffle::FixedShuffle()
{
    setShuffleSourceForTests([this] {
        // Draws cycle through these six values; taken keeps counting, so the seventh draw repeats
        // the first.
        static constexpr double kDraws[] = {0.0, 0.4, 0.4, 0.7, 0.0, 0.0};
        return kDraws[taken++ % std::size(kDraws)];
    });
}

FixedShuffle::~FixedShuffle()
{
    setShuffleSourceForTests({});
}

bool makeUnixSocket(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, so a path of exactly its size is refused.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The socket file stays when the socket itself is closed.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

namespace {

// The length in bytes of the MPEG audio frame whose 4-byte header starts at
// `at` in `bytes` (layer III, as lame writes it); 0 when no such header starts there.
qsizetype layer3FrameLength(const QByteArray &bytes, qsizetype at)
{
    // A header cut off by the end of the bytes counts as no frame.
    if (at + 4 > bytes.size())
        return 0;
    const auto byte = [&](int i) { return quint32(quint8(bytes[at + i])); };
    const quint32 header = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    const int version = (header >> 19) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    const int layer = (header >> 17) & 3;    // 1: layer III
    const int bitRateIndex = (header >> 12) & 15;
    const int rateIndex = (header >> 10) & 3;
    // The 11 sync bits must all be set; the reserved version 1 and the bit-rate and sample-rate
    // indexes marked invalid are refused.
    if ((header >> 21) != 0x7ff || version == 1 || layer != 1 || bitRateIndex == 0 || bitRateIndex == 15
        || rateIndex == 3)
        return 0;
    static const int mpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2Kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int mpeg1Rates[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    // MPEG 2 halves and MPEG 2.5 quarters the MPEG 1 rates: index 0 gives 44100, 22050 or 11025
    // Hz.
    const int rate = mpeg1Rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    const int bitRate = (mpeg1 ? mpeg1Kbps : mpeg2Kbps)[bitRateIndex] * 1000;
    const int padding = (header >> 9) & 1;
    // Layer III frame length: 144 times bit rate over sample rate for MPEG 1, 72 otherwise, plus
    // the padding byte; index 9 at 44100 Hz gives 144 × 128000 / 44100 = 417, or 418 with padding.
    return (mpeg1 ? 144 : 72) * bitRate / rate + padding;
}

} // namespace

void writeLongMp3(const QString &path, int seconds)
{
    QFile tone(QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/tone-16k-mono.mp3"));
    if (!tone.open(QIODevice::ReadOnly))
        qFatal("cannot read the 16 kHz tone fixture");
    const QByteArray bytes = tone.readAll();
    // The first frame is taken as a tag frame and left out of both the count and the repeated
    // frames.
    const qsizetype tagFrame = layer3FrameLength(bytes, 0);
    qsizetype frameCount = 0;
    // Walks the rest frame by frame to count the frames and to stop the run if anything else is in
    // the file.
    for (qsizetype at = tagFrame, length = 0; at < bytes.size(); at += length, ++frameCount) {
        length = layer3FrameLength(bytes, at);
        if (length == 0)
            qFatal("the 16 kHz tone fixture is not a plain run of layer III frames");
    }
    const QByteArray frames = bytes.mid(tagFrame);
    // A frame holds 576 samples at 16 kHz; whole repeats of the tone.
    const qsizetype framesWanted = (qsizetype(seconds) * 16000 + 575) / 576;
    // Rounds up to whole repeats of the tone, so the file lasts at least the asked seconds.
    const qsizetype repeats = (framesWanted + frameCount - 1) / frameCount;

    // Creates any missing folders and an empty file before it is reopened for writing.
    writeFile(path, {});
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    // Writes 64 repeats per call and only the remainder at the end; 150 repeats are written as 64,
    // 64, then 22.
    const QByteArray block = frames.repeated(64);
    for (qsizetype done = 0; done < repeats; done += 64)
        file.write(done + 64 <= repeats ? block : frames.repeated(repeats - done));
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Bytes allocated since the last reset, counted by the sanitizer's hooks on
// every thread, and their peak.
std::atomic<qint64> allocatedSinceReset{0};
std::atomic<qint64> peakSinceReset{0};
qint64 allocatedAtReset = 0;

// Adds each allocation, then raises the peak by compare-and-swap, retrying while another thread
// changed it and the new total is still higher.
void countAllocation(const volatile void *, std::size_t size)
{
    const qint64 now = allocatedSinceReset.fetch_add(qint64(size)) + qint64(size);
    qint64 peak = peakSinceReset.load();
    while (now > peak && !peakSinceReset.compare_exchange_weak(peak, now)) {
    }
}

void countFree(const volatile void *pointer)
{
    // Only memory the sanitizer allocator owns is subtracted, at its allocated size.
    if (__sanitizer_get_ownership(pointer))
        allocatedSinceReset.fetch_sub(qint64(__sanitizer_get_allocated_size(pointer)));
}
#else
// A line "Name:   1234 kB" of /proc/self/status, in bytes.
qint64 statusFigure(const QByteArray &name)
{
    // Takes the first number after the colon and scales kB to bytes, so VmHWM: 1234 kB gives
    // 1263616; a missing field aborts.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    qFatal("no %s in /proc/self/status", name.constData());
}
#endif

} // namespace

void resetPeakMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    // Hooks are installed on the first call only, as a static initialiser; later calls only reset
    // the counters.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(countAllocation, countFree) != 0;
    if (!hooked)
        qFatal("cannot install the allocation hooks");
    // The bytes live now are the base; peakMemory adds the highest growth since this reset to it.
    allocatedAtReset = qint64(__sanitizer_get_current_allocated_bytes());
    allocatedSinceReset.store(0);
    peakSinceReset.store(0);
#else
    // Free pages the allocator still keeps would count as resident; "5" sets
    // the high-water mark back to the resident size. Where the kernel does
    // not allow it, the mark of the whole run is a stricter bound.
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
#endif
}

qint64 peakMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    return allocatedAtReset + peakSinceReset.load();
#else
    return statusFigure("VmHWM");
#endif
}

// The watcher thread waits up to the given seconds for the destructor's signal; a timeout aborts
// the whole process, naming the step.
HangGuard::HangGuard(const char *step, int seconds)
    : watcher([this, step, seconds] {
          std::unique_lock lock(mutex);
          if (!finished.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; }))
              qFatal("%s did not end within %d s", step, seconds);
      })
{
}

HangGuard::~HangGuard()
{
    {
        // done is set under the mutex so the waiting predicate cannot miss it; join then waits for
        // the watcher to finish.
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watcher.join();
}

int openMainWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<QMainWindow *>(widget) != nullptr;
    return count;
}

void click(const QWidget *window, const QString &name)
{
    QTest::mouseClick(control(window, name), Qt::LeftButton);
}

void writeSoundFile(const QString &soundWord)
{
    writeFile(SoundDir + soundFileName(soundWord), toneMp3());
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // SIGXFSZ is ignored so a write past the limit fails instead of ending the process; the
    // previous handler is kept for the destructor.
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // If the limit cannot be read, only the signal disposition has been changed.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    oldSoftLimit = qint64(limit.rlim_cur);
    limit.rlim_cur = rlim_t(bytes);
    // Only the soft limit changes; the hard limit is kept.
    set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    // Restores the saved soft limit only when the constructor changed it.
    if (set) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(oldSoftLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace testsupport
