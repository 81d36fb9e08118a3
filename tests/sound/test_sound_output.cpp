#include "audio/beep_tone.h"
#include "audio/sound.h"
#include "audio/testing.h"
#include "audio/vbmp3.h"
#include "core/shared_state.h"

#include <SDL.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>

// Plays a cue, a word and the beep of a failed cue through the component into
// a private PulseAudio server with a null sink, records the sink's monitor
// and checks that each sound arrived, audible, as long as it is, and as it
// goes.

namespace {

constexpr int kRecordRate = 48000;
constexpr float kLoud = 0.05f;            // the test tones peak at 0.5
constexpr double kQuietAfterSound = 0.4;  // seconds of silence that end a sound

QString fixture(const QString &name)
{
    return QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/") + name;
}

// Where the first and last loud samples after `from` lie, in samples, and
// whether the recording already goes on quietly long enough after the last.
struct Heard {
    qsizetype first = -1;
    qsizetype last = -1;
    bool finished = false;
    float peak = 0;

    double seconds() const { return first < 0 ? 0 : double(last - first + 1) / kRecordRate; }
};

Heard listen(const QList<float> &recording, qsizetype from)
{
    Heard heard;
    for (qsizetype i = from; i < recording.size(); ++i) {
        const float level = std::fabs(recording[i]);
        heard.peak = std::max(heard.peak, level);
        if (level > kLoud) {
            if (heard.first < 0)
                heard.first = i;
            heard.last = i;
        }
    }
    heard.finished = heard.first >= 0
                     && recording.size() - heard.last > qsizetype(kQuietAfterSound * kRecordRate);
    return heard;
}

// The first sample of `samples` louder than kLoud, or -1.
qsizetype firstLoud(const std::vector<float> &samples)
{
    const auto loud = std::find_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > kLoud; });
    return loud == samples.end() ? -1 : loud - samples.begin();
}

// The normalised correlation of `sound` with the recording from `from` on
// (1: the same shape; different sounds come out near 0).
double correlation(const QList<float> &recording, qsizetype from, const float *sound, qsizetype length)
{
    if (from < 0 || from + length > recording.size())
        return 0;
    double product = 0, recordedEnergy = 0, soundEnergy = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const double r = recording[from + i];
        product += r * sound[i];
        recordedEnergy += r * r;
        soundEnergy += double(sound[i]) * sound[i];
    }
    return recordedEnergy > 0 && soundEnergy > 0 ? product / std::sqrt(recordedEnergy * soundEnergy) : 0;
}

// The share of the 10 ms pieces of `sound` (mono, the recording's rate)
// that the recording holds in order, the first near `start`. Each piece is
// looked for a little before or after where the one before it was found, so
// a short gap that a busy machine leaves in the stream costs one piece, not
// the rest of the sound.
double shareHeardInOrder(const QList<float> &recording, qsizetype start, const std::vector<float> &sound)
{
    constexpr qsizetype kPiece = kRecordRate / 100;
    constexpr qsizetype kBehind = kRecordRate / 50;  // samples a recorder may have dropped
    constexpr qsizetype kAhead = kRecordRate / 10;   // a gap the player may have left
    const qsizetype pieces = qsizetype(sound.size()) / kPiece;
    qsizetype expectedAt = start;
    qsizetype searchFrom = start - 200, searchTo = start + 200;
    int found = 0;
    for (qsizetype piece = 0; piece < pieces; ++piece) {
        const float *samples = sound.data() + piece * kPiece;
        double best = 0;
        qsizetype bestAt = -1;
        for (qsizetype at = searchFrom; at <= searchTo; ++at) {
            const double c = correlation(recording, at, samples, kPiece);
            if (c > best) {
                best = c;
                bestAt = at;
            }
        }
        if (best > 0.9) {
            ++found;
            expectedAt = bestAt + kPiece;
        } else {
            expectedAt += kPiece;
        }
        searchFrom = expectedAt - kBehind;
        searchTo = expectedAt + kAhead;
    }
    return pieces > 0 ? double(found) / pieces : 0;
}

// The prepared sound (the device's interleaved stereo) as the mono recording has it.
std::vector<float> monoOf(const std::vector<float> &stereo)
{
    std::vector<float> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2;
    return mono;
}

} // namespace

class SoundOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(serverFolder.isValid());
        QVERIFY(programFolder.isValid());
        for (const char *tool : {"pulseaudio", "parecord"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     "pulseaudio and pulseaudio-utils are needed (scripts/setup installs them)");
        startServer();
        startRecording();

        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        qputenv("PULSE_SERVER", serverAddress().toUtf8());
        vbmp3_init();
        QVERIFY(audio::testing::hasDevice());
        QCOMPARE(QString::fromLatin1(SDL_GetCurrentAudioDriver()), QStringLiteral("pulseaudio"));

        SoundDir = programFolder.path() + QStringLiteral("/MDA/");
        QVERIFY(QDir().mkpath(SoundDir));
        QVERIFY(QFile::copy(fixture("tone-44k-mono.mp3"), SoundDir + soundFileName("OK.mp3")));
        QVERIFY(QFile::copy(fixture("sweep-44k-mono.mp3"), SoundDir + soundFileName("go.mp3")));
    }

    void cleanupTestCase()
    {
        vbmp3_free();
        audio::closeSoundDevice();  // while its server still runs
        stop(recorder);
        stop(server);
    }

    void cueWordAndBeepSoundWhole_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("seconds");
        QTest::addRow("cue") << "cue" << 0.3;
        QTest::addRow("word, a sweep") << "word" << 0.6;
        // A cue whose file is missing: the offscreen platform has no bell,
        // so the component's own tone sounds.
        QTest::addRow("beep") << "beep" << audio::kBeepSeconds;
    }

    void cueWordAndBeepSoundWhole()
    {
        QFETCH(QString, what);
        QFETCH(double, seconds);
        const qsizetype from = recording.size();
        if (what == QLatin1String("cue"))
            QVERIFY(PlayCue(QStringLiteral("OK.mp3")));
        else if (what == QLatin1String("word"))
            SpeakWord(QStringLiteral("go"));
        else
            QVERIFY(!PlayCue(QStringLiteral("no.mp3")));

        QTRY_VERIFY_WITH_TIMEOUT(listen(recording, from).finished, 10000);
        const Heard heard = listen(recording, from);
        qInfo("heard %.3f s of a %.3f s sound, peak %.2f", heard.seconds(), seconds, heard.peak);
        QVERIFY2(heard.peak > 0.2f, qPrintable(QString::number(heard.peak)));
        QVERIFY2(std::fabs(heard.seconds() - seconds) <= 0.15 * seconds,
                 qPrintable(QStringLiteral("heard %1 s").arg(heard.seconds())));

        // What was heard is the sound itself, piece by piece in order.
        const std::vector<float> sound = monoOf(what == QLatin1String("beep")
                                                    ? audio::beepTone(kRecordRate, 2).samples
                                                    : audio::testing::preparedSamples());
        QCOMPARE(qsizetype(sound.size()), qsizetype(std::lround(seconds * kRecordRate)));
        const double share = shareHeardInOrder(recording, heard.first - firstLoud(sound), sound);
        qInfo("%.0f %% of the sound's 10 ms pieces heard in order", 100 * share);
        QVERIFY2(share >= 0.9, qPrintable(QStringLiteral("%1 % heard in order").arg(100 * share)));
    }

private:
    QString serverAddress() const
    {
        return QStringLiteral("unix:") + serverFolder.filePath(QStringLiteral("native"));
    }

    void startServer()
    {
        // Its own home and runtime folder, so that it touches nothing of the
        // user's; it may run as root, which it allows with a warning.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), serverFolder.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), serverFolder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), serverFolder.path());
        environment.remove(QStringLiteral("PULSE_SERVER"));
        server.setProcessEnvironment(environment);
        endWithThisProcess(server);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("pulseaudio"),
                     {"-n", "--daemonize=no", "--system=no", "--use-pid-file=no",
                      "--exit-idle-time=-1", "--disallow-exit", "--disable-shm=yes",
                      "--log-target=stderr", "--log-level=error",
                      "-L", QStringLiteral("module-null-sink sink_name=fukisoku_test rate=%1").arg(kRecordRate),
                      "-L", QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=")
                                + serverFolder.filePath(QStringLiteral("native"))});
        QVERIFY2(server.waitForStarted(5000), qPrintable(server.errorString()));
        const QString socket = serverFolder.filePath(QStringLiteral("native"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || server.state() == QProcess::NotRunning, 10000);
        QVERIFY2(server.state() == QProcess::Running, "pulseaudio did not start");
    }

    void startRecording()
    {
        connect(&recorder, &QProcess::readyReadStandardOutput, this, &SoundOutputTest::takeRecorded);
        recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithThisProcess(recorder);
        recorder.start(QStringLiteral("parecord"),
                       {"--server=" + serverAddress(), "--device=fukisoku_test.monitor", "--raw",
                        "--format=float32le", "--channels=1",
                        QStringLiteral("--rate=%1").arg(kRecordRate), "--latency-msec=20"});
        QVERIFY2(recorder.waitForStarted(5000), qPrintable(recorder.errorString()));
        // The monitor delivers silence while nothing plays, so data flowing
        // means the recording runs.
        QTRY_VERIFY_WITH_TIMEOUT(recording.size() > kRecordRate / 10, 10000);
    }

    void takeRecorded()
    {
        pending += recorder.readAllStandardOutput();
        const qsizetype whole = pending.size() / qsizetype(sizeof(float));
        const qsizetype oldSize = recording.size();
        recording.resize(oldSize + whole);
        std::memcpy(recording.data() + oldSize, pending.constData(), size_t(whole) * sizeof(float));
        pending.remove(0, whole * qsizetype(sizeof(float)));
    }

    // Should this test die, the server and the recorder end with it rather
    // than live on.
    static void endWithThisProcess(QProcess &process)
    {
        process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

    // Ends a process started here, by its own id.
    static void stop(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // In /tmp itself, whatever TMPDIR says: a socket's path must stay short.
    QTemporaryDir serverFolder{QStringLiteral("/tmp/fukisoku-pulse-XXXXXX")};
    QTemporaryDir programFolder{QDir::tempPath() + QStringLiteral("/fukisoku program é-XXXXXX")};
    QProcess server;
    QProcess recorder;
    QByteArray pending;     // bytes of a sample not yet whole
    QList<float> recording;  // the sink's monitor, mono, from the start
};

QTEST_MAIN(SoundOutputTest)
#include "test_sound_output.moc"
