#include "audio/mp3_decoder.h"
#include "audio/testing.h"
#include "audio/vbmp3.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

#include <sys/stat.h>

namespace {

using audio::Call;
namespace testing = audio::testing;

QString fixture(const QString &name)
{
    return QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/") + name;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

int open(const QString &path)
{
    Mp3OpenInfo info{};
    return vbmp3_open(path.toUtf8().constData(), &info);
}

// True once the device has asked for audio `count` more times, which is
// long enough for anything queued before to have been handed over.
bool deviceAskedAgain(int count = 3)
{
    const std::int64_t target = testing::deviceRequests() + count;
    return QTest::qWaitFor([&] { return testing::deviceRequests() >= target; }, 5000);
}

// Waits until the sound started at `handedBefore` has been handed over in
// full, then checks that no more frames followed it.
void expectWholeSoundHanded(std::int64_t handedBefore)
{
    const std::int64_t prepared = testing::preparedFrames();
    QTRY_COMPARE_WITH_TIMEOUT(testing::framesHandedToDevice() - handedBefore, prepared, 5000);
    QVERIFY(deviceAskedAgain());
    QCOMPARE(testing::framesHandedToDevice() - handedBefore, prepared);
}

enum class Make { Nothing, File, Folder, NamedPipe, LinkToDevZero };

} // namespace

Q_DECLARE_METATYPE(Make)

class Vbmp3Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vbmp3_init();
        QVERIFY(testing::hasDevice());
    }
    void cleanupTestCase() { vbmp3_free(); }
    void cleanup() { vbmp3_close(); }

    // Gapless decoding gives back exactly the frames the encoder was given,
    // and every one of them reaches the device, to the last, in order: the
    // samples handed over are the prepared sound itself (the sweep changes
    // all the way through, so no other part of it could stand in).
    void everyDecodedFrameReachesTheDevice_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("encodedFrames");
        QTest::addRow("48 kHz stereo, the device's format") << "tone-48k-stereo.mp3" << 48000 << 9600;
        QTest::addRow("44.1 kHz mono") << "tone-44k-mono.mp3" << 44100 << 13230;
        QTest::addRow("16 kHz mono") << "tone-16k-mono.mp3" << 16000 << 8000;
        QTest::addRow("44.1 kHz mono sweep") << "sweep-44k-mono.mp3" << 44100 << 26460;
    }

    void everyDecodedFrameReachesTheDevice()
    {
        QFETCH(QString, file);
        QFETCH(int, rate);
        QFETCH(int, encodedFrames);
        QCOMPARE(open(fixture(file)), 1);
        QCOMPARE(testing::decodedFrames(), encodedFrames);
        // Resampled to the device's 48 kHz without losing the tail.
        QVERIFY2(qAbs(testing::preparedFrames() - qint64(encodedFrames) * 48000 / rate) <= 2,
                 qPrintable(QString::number(testing::preparedFrames())));
        const std::vector<float> prepared = testing::preparedSamples();
        QCOMPARE(qint64(prepared.size()), testing::preparedFrames() * 2);
        if (rate == 48000) {
            // Already in the device's format: handed over as decoded.
            const std::optional<audio::PcmSound> decoded = audio::decodeMp3File(qPrintable(fixture(file)));
            QVERIFY(decoded);
            QVERIFY(decoded->samples == prepared);
        }

        const std::int64_t before = testing::framesHandedToDevice();
        testing::startCapture();
        vbmp3_play();
        expectWholeSoundHanded(before);
        const std::vector<float> handed = testing::takeCapture();
        QCOMPARE(handed.size(), prepared.size());
        const auto [differs, _] = std::mismatch(handed.begin(), handed.end(), prepared.begin());
        QVERIFY2(differs == handed.end(),
                 qPrintable(QStringLiteral("sample %1 of %2 handed to the device is not the sound's")
                                .arg(differs - handed.begin())
                                .arg(handed.size())));
    }

    // What a failed open leaves: nothing open, so the play that follows it is
    // silent and does not bring back the sound opened before.
    void rejectsWhatDoesNotDecode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Make>("make");
        QTest::addColumn<QByteArray>("bytes");
        QRandomGenerator random(1234);
        QByteArray noise(16384, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        QTest::addRow("missing file") << "missing.mp3" << Make::Nothing << QByteArray();
        QTest::addRow("empty file") << "empty.mp3" << Make::File << QByteArray();
        QTest::addRow("random bytes") << "noise.mp3" << Make::File << noise;
        QTest::addRow("text") << "text.mp3" << Make::File << QByteArray("not a sound\n").repeated(200);
        QTest::addRow("cut inside the first frame") << "cut.mp3" << Make::File
                                                    << fixtureBytes("tone-44k-mono.mp3").left(150);
        QTest::addRow("folder named x.mp3") << "x.mp3" << Make::Folder << QByteArray();
        // Neither may block the open or be read without end.
        QTest::addRow("named pipe") << "pipe.mp3" << Make::NamedPipe << QByteArray();
        QTest::addRow("link to /dev/zero") << "zero.mp3" << Make::LinkToDevZero << QByteArray();
    }

    void rejectsWhatDoesNotDecode()
    {
        QFETCH(QString, name);
        QFETCH(Make, make);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (make == Make::File)
            testsupport::writeFile(path, bytes);
        if (make == Make::Folder)
            QVERIFY(QDir().mkpath(path));
        if (make == Make::NamedPipe)
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (make == Make::LinkToDevZero)
            QVERIFY(QFile::link("/dev/zero", path));

        QCOMPARE(open(fixture("tone-44k-mono.mp3")), 1);
        {
            testsupport::HangGuard guard("vbmp3_open", 10);
            QCOMPARE(open(path), 0);
        }
        const std::int64_t before = testing::framesHandedToDevice();
        vbmp3_play();
        QVERIFY(deviceAskedAgain());
        QCOMPARE(testing::framesHandedToDevice(), before);
    }

    // A file cut short plays what is left of it.
    void truncatedFilePlaysWhatDecodes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("half.mp3");
        const QByteArray whole = fixtureBytes("tone-16k-mono.mp3");
        testsupport::writeFile(path, whole.left(whole.size() / 2));
        QCOMPARE(open(path), 1);
        QVERIFY(testing::decodedFrames() > 0);
        QVERIFY(testing::decodedFrames() < 8000);
        const std::int64_t before = testing::framesHandedToDevice();
        vbmp3_play();
        expectWholeSoundHanded(before);
    }

    // A recording of 20 minutes opens as its first 15 s, decoded no further,
    // and plays them.
    void longFileOpensAsItsFirstFifteenSeconds()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("long.mp3");
        testsupport::writeLongMp3(path, 20 * 60);
        QCOMPARE(open(path), 1);
        QCOMPARE(testing::decodedFrames(), 15 * 16000);
        QCOMPARE(testing::preparedFrames(), 15 * 48000);
        const std::int64_t before = testing::framesHandedToDevice();
        vbmp3_play();
        QTRY_VERIFY_WITH_TIMEOUT(testing::framesHandedToDevice() > before, 5000);
    }

    // Opening while a sound plays silences it at once, and the new file is
    // the one that plays, whole.
    void openReplacesWhatSounds()
    {
        QCOMPARE(open(fixture("tone-16k-mono.mp3")), 1);
        const std::int64_t first = testing::framesHandedToDevice();
        vbmp3_play();
        QTRY_VERIFY_WITH_TIMEOUT(testing::framesHandedToDevice() > first, 5000);

        QCOMPARE(open(fixture("tone-48k-stereo.mp3")), 1);
        const std::int64_t afterOpen = testing::framesHandedToDevice();
        QVERIFY(deviceAskedAgain());
        QCOMPARE(testing::framesHandedToDevice(), afterOpen);
        vbmp3_play();
        expectWholeSoundHanded(afterOpen);
    }

    void closeSilencesAndNothingOpenIsHarmless()
    {
        vbmp3_close();
        vbmp3_play();
        vbmp3_close();
        QCOMPARE(open(fixture("tone-16k-mono.mp3")), 1);
        const std::int64_t before = testing::framesHandedToDevice();
        vbmp3_play();
        QTRY_VERIFY_WITH_TIMEOUT(testing::framesHandedToDevice() > before, 5000);
        vbmp3_close();
        const std::int64_t afterClose = testing::framesHandedToDevice();
        QVERIFY(afterClose - before < testing::preparedFrames());
        vbmp3_play();
        QVERIFY(deviceAskedAgain());
        QCOMPARE(testing::framesHandedToDevice(), afterClose);
    }

    // Free stops the sound at once but keeps the device running, so that a
    // return to the menu does not wait for it to close; nothing sounds again
    // until the next init, even a file opened and played in between.
    void freeWhileSoundingThenInitAgain()
    {
        QCOMPARE(open(fixture("tone-16k-mono.mp3")), 1);
        const std::int64_t first = testing::framesHandedToDevice();
        vbmp3_play();
        QTRY_VERIFY_WITH_TIMEOUT(testing::framesHandedToDevice() > first, 5000);
        vbmp3_free();
        QVERIFY(testing::hasDevice());
        const std::int64_t afterFree = testing::framesHandedToDevice();
        QCOMPARE(open(fixture("tone-44k-mono.mp3")), 1);
        vbmp3_play();
        QVERIFY(deviceAskedAgain());
        QCOMPARE(testing::framesHandedToDevice(), afterFree);

        vbmp3_init();
        vbmp3_init();  // a second init changes nothing
        QVERIFY(testing::hasDevice());
        QCOMPARE(open(fixture("tone-44k-mono.mp3")), 1);
        const std::int64_t before = testing::framesHandedToDevice();
        vbmp3_play();
        expectWholeSoundHanded(before);
    }

    // Once sound is set up the program must still stop on SIGTERM and SIGINT
    // (SDL takes over signals it finds at their default unless told not to).
    void leavesTheStopSignalsAlone()
    {
        audio::closeSoundDevice();
        struct sigaction defaultAction {}, testTerm {}, testInt {};
        defaultAction.sa_handler = SIG_DFL;
        sigaction(SIGTERM, &defaultAction, &testTerm);
        sigaction(SIGINT, &defaultAction, &testInt);
        vbmp3_init();
        struct sigaction term {}, interrupt {};
        sigaction(SIGTERM, &testTerm, &term);
        sigaction(SIGINT, &testInt, &interrupt);
        QVERIFY(term.sa_handler == SIG_DFL);
        QVERIFY(interrupt.sa_handler == SIG_DFL);
    }

    // Before init and after free, open still tells a good file from a bad
    // one and nothing sounds; nothing crashes.
    void callsOutsideInitAndFree_data()
    {
        QTest::addColumn<bool>("deviceClosed");
        QTest::addRow("after free") << false;
        QTest::addRow("after the device closed") << true;
    }
    void callsOutsideInitAndFree()
    {
        QFETCH(bool, deviceClosed);
        vbmp3_free();
        vbmp3_free();
        if (deviceClosed) {
            audio::closeSoundDevice();
            audio::closeSoundDevice();
        }
        QCOMPARE(testing::hasDevice(), !deviceClosed);
        const std::int64_t before = testing::framesHandedToDevice();
        vbmp3_close();
        vbmp3_play();
        QCOMPARE(open(fixture("tone-44k-mono.mp3")), 1);
        vbmp3_play();
        QCOMPARE(open(fixture("missing.mp3")), 0);
        QCOMPARE(vbmp3_open(nullptr, nullptr), 0);
        vbmp3_close();
        if (!deviceClosed)
            QVERIFY(deviceAskedAgain());
        QCOMPARE(testing::framesHandedToDevice(), before);
        vbmp3_init();
        QVERIFY(testing::hasDevice());
    }

    // With no sound device a file that decodes still opens, so that a cue
    // never turns into a beep for want of a device.
    void withoutADeviceFilesStillOpen()
    {
        audio::closeSoundDevice();
        const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        vbmp3_init();
        const bool hadDevice = testing::hasDevice();
        const int good = open(fixture("tone-44k-mono.mp3"));
        vbmp3_play();
        const int missing = open(fixture("missing.mp3"));
        vbmp3_close();
        vbmp3_free();
        audio::closeSoundDevice();
        qputenv("SDL_AUDIODRIVER", driver);
        vbmp3_init();

        QVERIFY(!hadDevice);
        QCOMPARE(good, 1);
        QCOMPARE(missing, 0);
        QVERIFY(testing::hasDevice());
    }

    void opensPathsWithSpacesJapaneseAndAccents()
    {
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/プログラム フォルダ é-XXXXXX"));
        QVERIFY(folder.isValid());
        const QString path = folder.path() + QStringLiteral("/MDA/孔喉 é.mp3");
        testsupport::writeFile(path, fixtureBytes("tone-44k-mono.mp3"));
        QCOMPARE(open(path), 1);
        QCOMPARE(testing::decodedFrames(), 13230);
    }

    void recorderSeesEveryCallInOrder()
    {
        const QString good = fixture("tone-44k-mono.mp3");
        const QString missing = fixture("missing.mp3");
        vbmp3_close();  // before any recorder: not recorded
        audio::CallRecorder recorder;
        open(good);
        vbmp3_play();
        {
            audio::CallRecorder inner;  // the newest recorder takes the calls
            vbmp3_close();
            QCOMPARE(inner.calls(), (QList<Call>{{Call::Close, QString(), 0}}));
        }
        open(missing);
        vbmp3_free();
        vbmp3_init();
        const QList<Call> expected = {
            {Call::Open, good, 1},
            {Call::Play, QString(), 0},
            {Call::Open, missing, 0},
            {Call::Free, QString(), 0},
            {Call::Init, QString(), 0},
        };
        QCOMPARE(recorder.calls(), expected);
        recorder.clear();
        vbmp3_play();
        QCOMPARE(recorder.calls(), (QList<Call>{{Call::Play, QString(), 0}}));
    }
};

QTEST_MAIN(Vbmp3Test)
#include "test_vbmp3.moc"
