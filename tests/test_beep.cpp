// The beep of a failed cue: the desktop's bell where the platform has one,
// otherwise a short tone of our own through the sound device.

#include "audio/beep_tone.h"
#include "audio/sound.h"
#include "audio/testing.h"
#include "audio/vbmp3.h"
#include "core/shared_state.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace testing = audio::testing;

class BeepTest : public QObject
{
    Q_OBJECT

private slots:
    void toneIsShortAudibleAndStartsAndEndsSilent_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addRow("48 kHz stereo") << 48000 << 2;
        QTest::addRow("44.1 kHz mono") << 44100 << 1;
        QTest::addRow("96 kHz, 6 channels") << 96000 << 6;
    }

    void toneIsShortAudibleAndStartsAndEndsSilent()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        const audio::PcmSound tone = audio::beepTone(rate, channels);
        QCOMPARE(tone.rate, rate);
        QCOMPARE(tone.channels, channels);
        QCOMPARE(tone.frames(), std::lround(audio::kBeepSeconds * rate));
        float peak = 0;
        for (float sample : tone.samples)
            peak = std::max(peak, std::fabs(sample));
        QVERIFY2(peak > 0.3f && peak <= 0.4f, qPrintable(QString::number(peak)));
        // Faded: no click at either end.
        for (int c = 0; c < channels; ++c) {
            QCOMPARE(tone.samples[size_t(c)], 0.0f);
            QVERIFY(std::fabs(tone.samples[tone.samples.size() - 1 - size_t(c)]) < 0.01f);
        }
        // Every channel carries the same tone.
        for (size_t i = 0; i < tone.samples.size(); i += size_t(channels))
            for (int c = 1; c < channels; ++c)
                QCOMPARE(tone.samples[i + size_t(c)], tone.samples[i]);
    }

    void noToneWithoutAFormat()
    {
        QVERIFY(audio::beepTone(0, 2).samples.empty());
        QVERIFY(audio::beepTone(48000, 0).samples.empty());
    }

    void onlyBellRingingPlatformsUseTheirOwnBeep_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("hasBell");
        QTest::addRow("X11") << "xcb" << true;
        QTest::addRow("Windows") << "windows" << true;
        QTest::addRow("macOS") << "cocoa" << true;
        QTest::addRow("Wayland") << "wayland" << false;
        QTest::addRow("Wayland with EGL") << "wayland-egl" << false;
        QTest::addRow("offscreen") << "offscreen" << false;
        QTest::addRow("framebuffer") << "linuxfb" << false;
    }

    void onlyBellRingingPlatformsUseTheirOwnBeep()
    {
        QFETCH(QString, platform);
        QFETCH(bool, hasBell);
        QCOMPARE(audio::platformHasBell(platform), hasBell);
    }

    // This test runs on the offscreen platform, which has no bell: a cue
    // whose file is missing hands the whole tone to the device, and the
    // next cue that opens replaces it.
    void aFailedCueSoundsTheToneThroughTheDevice()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        vbmp3_init();
        QVERIFY(testing::hasDevice());
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        SoundDir = folder.path() + QStringLiteral("/");

        const std::int64_t before = testing::framesHandedToDevice();
        QVERIFY(!PlayCue(QStringLiteral("OK.mp3")));
        const std::int64_t toneFrames = audio::beepTone(testing::deviceRate(), 2).frames();
        QTRY_COMPARE_WITH_TIMEOUT(testing::framesHandedToDevice() - before, toneFrames, 5000);
        // Nothing after it: the tone is not repeated and nothing was opened.
        const std::int64_t requests = testing::deviceRequests();
        QTRY_VERIFY_WITH_TIMEOUT(testing::deviceRequests() >= requests + 3, 5000);
        QCOMPARE(testing::framesHandedToDevice() - before, toneFrames);

        // A second failure sounds it again, whole.
        const std::int64_t again = testing::framesHandedToDevice();
        QVERIFY(!PlayCue(QStringLiteral("no.mp3")));
        QTRY_COMPARE_WITH_TIMEOUT(testing::framesHandedToDevice() - again, toneFrames, 5000);
        vbmp3_free();
        audio::closeSoundDevice();

        // Without a device the beep is silent and harmless.
        QVERIFY(!PlayCue(QStringLiteral("OK.mp3")));
        QVERIFY(!testing::hasDevice());
    }
};

QTEST_MAIN(BeepTest)
#include "test_beep.moc"
