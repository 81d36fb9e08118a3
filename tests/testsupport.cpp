#include "testsupport.h"

#include "audio/sound.h"
#include "core/shared_state.h"
#include "core/shuffle.h"
#include "lesson/lesson_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstring>
#include <iterator>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

QString builtProgramFolder()
{
    return QStringLiteral(FUKISOKU_BUILD_DIR);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

QByteArray lessonFileBytes(const QString &plainText)
{
    const WrittenLesson written = writeLesson(plainText, QStringLiteral("fixture"));
    if (!written.error.isEmpty())
        qFatal("lesson fixture: %s", qPrintable(written.error));
    return written.bytes;
}

ParsedLesson loadAsLessonOne(const QList<Verb> &verbs)
{
    writeFile(programFolder() + QStringLiteral("/Data/fv1.dat"), lessonFileBytes(plainLessonText(verbs)));
    LessonFile = QStringLiteral("fv1");
    LessonTitle = QStringLiteral("Ｌｅｓｓｏｎ １");
    return LoadLesson();
}

QByteArray toneMp3()
{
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

void click(const QWidget *window, const QString &name)
{
    QTest::mouseClick(control(window, name), Qt::LeftButton);
}

void writeSoundFile(const QString &soundWord)
{
    writeFile(SoundDir + soundFileName(soundWord), toneMp3());
}

} // namespace testsupport
