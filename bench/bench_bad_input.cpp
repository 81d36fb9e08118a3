// Times the lesson reader and vbmp3_open on inputs without end: a named
// pipe, a link to /dev/zero, a 100 MB lesson file and a 20-minute MP3, beside
// an ordinary lesson and word; and prints how far each raises the peak
// resident memory. Runs on whatever sound driver SDL picks, for example
//   SDL_AUDIODRIVER=dummy build/bench/bench_bad_input

#include "audio/vbmp3.h"
#include "lesson/lesson_file.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

// The resident size now, in bytes.
qint64 residentNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Runs `step` `rounds` times; prints the median and worst time, and how far
// the first run raised the peak resident size above the size before it.
void measure(const char *what, int rounds, const std::function<void()> &step)
{
    testsupport::resetPeakMemory();
    const qint64 before = residentNow();
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (i == 0)
            std::printf("%-40s peak memory +%.1f MB", what, double(testsupport::peakMemory() - before) / 1048576.0);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("   n=%d  median %.3f ms  max %.3f ms\n", rounds, ms[ms.size() / 2], ms.back());
}

void lesson(const char *what, const QString &path)
{
    measure(what, 50, [&] {
        const ParsedLesson parsed = readLessonFile(path);
        if (parsed.verbs.size() > kMaxWords)
            std::abort();
    });
}

void sound(const char *what, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    measure(what, 50, [&] {
        Mp3OpenInfo info{};
        vbmp3_open(name.constData(), &info);
    });
}

} // namespace

int main()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString built = testsupport::builtProgramFolder();
    const auto at = [&](const char *name) { return folder.filePath(QString::fromUtf8(name)); };

    mkfifo(QFile::encodeName(at("pipe")).constData(), 0600);
    QFile::link(QStringLiteral("/dev/zero"), at("zero"));
    QFile lessonFile(built + QStringLiteral("/Data/fv1.dat"));
    if (!lessonFile.open(QIODevice::ReadOnly))
        return 1;
    testsupport::writeFile(at("100MB.dat"), lessonFile.readAll());
    QFile::resize(at("100MB.dat"), 100 * 1024 * 1024);  // the rest a hole of zero bytes
    testsupport::writeLongMp3(at("20min.mp3"), 20 * 60);

    std::printf("lesson files (readLessonFile)\n");
    lesson("  fv1.dat of the build", built + QStringLiteral("/Data/fv1.dat"));
    lesson("  named pipe", at("pipe"));
    lesson("  link to /dev/zero", at("zero"));
    lesson("  100 MB (fv1.dat, then zero bytes)", at("100MB.dat"));

    vbmp3_init();
    std::printf("sound files (vbmp3_open: decode and convert)\n");
    sound("  16 kHz word of 0.5 s", QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/tone-16k-mono.mp3"));
    sound("  named pipe", at("pipe"));
    sound("  link to /dev/zero", at("zero"));
    sound("  20 minutes, 16 kHz, 9.6 MB", at("20min.mp3"));
    vbmp3_free();
    return 0;
}
