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
// a private sound server with a null sink, records the sink's monitor and
// checks that each sound arrived, audible, as long as it is, and as it goes.
//
// FUKISOKU_SOUND_SERVER picks the server and SDL's driver:
//   pulseaudio      PulseAudio, SDL's pulseaudio driver (the default);
//   pipewire        PipeWire with WirePlumber, SDL's pipewire driver;
//   pipewire-pulse  the same PipeWire, SDL's pulseaudio driver through
//                   pipewire-pulse.
// The PipeWire runs need a D-Bus session (ctest starts them under
// dbus-run-session) and are skipped, saying so, when PipeWire is not
// installed (scripts/setup --platforms installs it).

namespace {

constexpr int kRecordRate = 48000;
constexpr float kLoud = 0.05f;            // the test tones peak at 0.5
constexpr double kQuietAfterSound = 0.4;  // seconds of silence that end a sound

QString fixture(const QString &name)
{
    return QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/") + name;
}

// A quiet stretch this long inside a sound is a gap in the stream, never the
// sound itself: the test sounds are sines of 300 Hz and more at 0.5, which
// stay under kLoud for well under a millisecond at a time.
constexpr qsizetype kGapSamples = kRecordRate / 200;  // 5 ms

// Where the first and last loud samples after `from` lie, in samples, the
// gaps between them, and whether the recording already goes on quietly long
// enough after the last.
struct Heard {
    qsizetype first = -1;
    qsizetype last = -1;
    bool finished = false;
    float peak = 0;
    int gaps = 0;
    qsizetype gapSamples = 0;  // all of them
    qsizetype longestGap = 0;

    double seconds() const { return first < 0 ? 0 : double(last - first + 1) / kRecordRate; }
    // The time the sound itself took, without the gaps a busy machine left in it.
    double soundingSeconds() const { return seconds() - double(gapSamples) / kRecordRate; }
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
            const qsizetype quiet = heard.last >= 0 ? i - heard.last - 1 : 0;
            if (quiet >= kGapSamples) {
                ++heard.gaps;
                heard.gapSamples += quiet;
                heard.longestGap = std::max(heard.longestGap, quiet);
            }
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
// looked for a little before or after where the one before it was found, up
// to `longestGap` samples later, so a gap that a busy machine leaves in the
// stream costs the piece it cuts, not the rest of the sound.
double shareHeardInOrder(const QList<float> &recording, qsizetype start, const std::vector<float> &sound,
                         qsizetype longestGap)
{
    constexpr qsizetype kPiece = kRecordRate / 100;
    constexpr qsizetype kBehind = kRecordRate / 50;  // samples a recorder may have dropped
    const qsizetype ahead = std::max(qsizetype(kRecordRate / 10), longestGap + kPiece);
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
        searchTo = expectedAt + ahead;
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
        QVERIFY2(QStringList({"pulseaudio", "pipewire", "pipewire-pulse"}).contains(serverKind),
                 qPrintable(QStringLiteral("unknown FUKISOKU_SOUND_SERVER ") + serverKind));
        for (const char *tool : {"pactl", "parecord"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     "pulseaudio-utils is needed (scripts/setup installs it)");
        if (serverKind == QLatin1String("pulseaudio")) {
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty(),
                     "pulseaudio is needed (scripts/setup installs it)");
            startPulseAudio();
        } else {
            for (const char *tool : {"pipewire", "wireplumber", "pipewire-pulse"})
                if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                    QSKIP("PipeWire is not installed: pipewire, wireplumber and pipewire-pulse are "
                          "needed (scripts/setup --platforms installs them)");
            QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
                     "WirePlumber needs a D-Bus session: run this under dbus-run-session");
            startPipeWire();
        }
        startRecording();

        const QByteArray driver = serverKind == QLatin1String("pipewire") ? "pipewire" : "pulseaudio";
        qputenv("SDL_AUDIODRIVER", driver);
        qputenv("PULSE_SERVER", serverAddress().toUtf8());
        qputenv("PIPEWIRE_RUNTIME_DIR", serverFolder.path().toUtf8());
        vbmp3_init();
        QVERIFY(audio::testing::hasDevice());
        QCOMPARE(QByteArray(SDL_GetCurrentAudioDriver()), driver);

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
        // The servers in the reverse order of their start.
        for (auto server = servers.rbegin(); server != servers.rend(); ++server)
            stop(**server);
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
        qInfo("heard %.3f s of a %.3f s sound, %d gaps of %.3f s in all, peak %.2f", heard.seconds(), seconds,
              heard.gaps, heard.seconds() - heard.soundingSeconds(), heard.peak);
        QVERIFY2(heard.peak > 0.2f, qPrintable(QString::number(heard.peak)));
        // Nothing lost and nothing added: a sound cut short, played twice,
        // played too slowly or never ended is off by far more than 15 %. The
        // gaps do not count: a machine busy enough (a load of 9 on 2 cores)
        // starves the audio thread now and then and leaves silences in the
        // stream, which made a 0.6 s sweep span 0.96 s and 1.04 s.
        QVERIFY2(heard.soundingSeconds() >= 0.85 * seconds && heard.soundingSeconds() <= 1.15 * seconds,
                 qPrintable(QStringLiteral("heard %1 s, %2 s of it in %3 gaps")
                                .arg(heard.seconds())
                                .arg(heard.seconds() - heard.soundingSeconds())
                                .arg(heard.gaps)));
        // But a learner hears a word broken up: a player that stutters
        // leaves a gap at every device request (every 11 ms), a busy machine
        // a few hiccups. One gap in each 0.1 s of sound, and two more, lies
        // well between.
        const int gapsAllowed = 2 + int(seconds * 10);
        QVERIFY2(heard.gaps <= gapsAllowed,
                 qPrintable(QStringLiteral("%1 gaps in a %2 s sound").arg(heard.gaps).arg(seconds)));

        // What was heard is the sound itself, piece by piece in order.
        const std::vector<float> sound = monoOf(what == QLatin1String("beep")
                                                    ? audio::beepTone(kRecordRate, 2).samples
                                                    : audio::testing::preparedSamples());
        QCOMPARE(qsizetype(sound.size()), qsizetype(std::lround(seconds * kRecordRate)));
        const double share = shareHeardInOrder(recording, heard.first - firstLoud(sound), sound, heard.longestGap);
        qInfo("%.0f %% of the sound's 10 ms pieces heard in order", 100 * share);
        QVERIFY2(share >= 0.9, qPrintable(QStringLiteral("%1 % heard in order").arg(100 * share)));
    }

private:
    QString serverAddress() const
    {
        const QString socket = serverKind == QLatin1String("pulseaudio") ? QStringLiteral("native")
                                                                         : QStringLiteral("pulse/native");
        return QStringLiteral("unix:") + serverFolder.filePath(socket);
    }

    // Its own home, runtime and configuration folders, so that a server
    // touches nothing of the user's; it may run as root.
    QProcessEnvironment serverEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            environment.insert(QLatin1String(name), serverFolder.path());
        environment.remove(QStringLiteral("PULSE_SERVER"));
        environment.remove(QStringLiteral("PIPEWIRE_RUNTIME_DIR"));
        environment.remove(QStringLiteral("PIPEWIRE_REMOTE"));
        return environment;
    }

    // Starts `program` as a server of this test and waits until `socket`
    // (relative to the server folder) exists, unless `socket` is empty.
    QProcess *startServer(const QString &program, const QStringList &arguments, const QString &socket)
    {
        auto *server = new QProcess(this);
        servers.append(server);
        server->setProcessEnvironment(serverEnvironment());
        endWithThisProcess(*server);
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->start(program, arguments);
        if (!server->waitForStarted(5000))
            return nullptr;
        if (!socket.isEmpty()) {
            const QString path = serverFolder.filePath(socket);
            const bool ended = QTest::qWaitFor(
                [&] { return QFile::exists(path) || server->state() == QProcess::NotRunning; }, 10000);
            if (!ended || !QFile::exists(path))
                return nullptr;
        }
        return server->state() == QProcess::Running ? server : nullptr;
    }

    void startPulseAudio()
    {
        QVERIFY2(startServer(QStringLiteral("pulseaudio"),
                             {"-n", "--daemonize=no", "--system=no", "--use-pid-file=no",
                              "--exit-idle-time=-1", "--disallow-exit", "--disable-shm=yes",
                              "--log-target=stderr", "--log-level=error",
                              "-L", QStringLiteral("module-null-sink sink_name=fukisoku_test rate=%1").arg(kRecordRate),
                              "-L", QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=")
                                        + serverFolder.filePath(QStringLiteral("native"))},
                             QStringLiteral("native")),
                 "pulseaudio did not start");
    }

    // PipeWire, its session manager and its PulseAudio server, in that order,
    // then a null sink, which WirePlumber makes the default.
    void startPipeWire()
    {
        QVERIFY2(startServer(QStringLiteral("pipewire"), {}, QStringLiteral("pipewire-0")), "pipewire did not start");
        QVERIFY2(startServer(QStringLiteral("wireplumber"), {}, QString()), "wireplumber did not start");
        QVERIFY2(startServer(QStringLiteral("pipewire-pulse"), {}, QStringLiteral("pulse/native")),
                 "pipewire-pulse did not start");
        QCOMPARE(pactl({"load-module", "module-null-sink", "sink_name=fukisoku_test",
                        QStringLiteral("rate=%1").arg(kRecordRate)}).isEmpty(), false);
        QTRY_COMPARE_WITH_TIMEOUT(pactl({"get-default-sink"}).trimmed(), QByteArray("fukisoku_test"), 10000);
    }

    // What `pactl ARGUMENTS` prints through this test's server; empty when it fails.
    QByteArray pactl(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(serverEnvironment());
        process.start(QStringLiteral("pactl"), QStringList{"--server=" + serverAddress()} + arguments);
        if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return {};
        return process.readAllStandardOutput();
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
    const QString serverKind = qEnvironmentVariable("FUKISOKU_SOUND_SERVER", QStringLiteral("pulseaudio"));
    QList<QProcess *> servers;  // children of this test, in the order they started
    QProcess recorder;
    QByteArray pending;     // bytes of a sample not yet whole
    QList<float> recording;  // the sink's monitor, mono, from the start
};

QTEST_MAIN(SoundOutputTest)
#include "test_sound_output.moc"
