#include "audio/mp3_decoder.h"
#include "audio/sound.h"
#include "audio/sound_check.h"
#include "lesson/lesson_file.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>

// The pronunciation and cue files committed in data/MDA, as tools/make-sounds
// writes them.
class PronunciationFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFormOfTheBuiltLessonsHasItsFile()
    {
        const QString programFolder = testsupport::builtProgramFolder();
        QList<Verb> verbs;
        for (int n = 1; n <= 6; ++n)
            verbs << readLessonFile(programFolder + QStringLiteral("/Data/fv%1.dat").arg(n)).verbs;
        QVERIFY(verbs.size() >= 90);
        QCOMPARE(missingSoundFiles(programFolder, verbs), QStringList());
    }

    // Each file is a short mono sound at 22050 Hz, loud enough to hear, that
    // falls back to silence at its end; a word also rises from silence, with
    // a pad before it. A word cut before its last consonant has ended, or a
    // click at either end, ends loud instead. The cues start at once.
    void filesAreShortAndQuietAtTheEnds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("startsFromSilence");
        const QStringList cues = {soundFileName(QStringLiteral("OK.mp3")),
                                  soundFileName(QStringLiteral("no.mp3"))};
        const QDir mda(QStringLiteral(FUKISOKU_SOURCE_DIR "/data/MDA"));
        const QStringList names = mda.entryList({QStringLiteral("*.mp3")}, QDir::Files);
        QVERIFY(names.size() >= 200);
        for (const QString &cue : cues)
            QVERIFY(names.contains(cue));
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << mda.filePath(name) << !cues.contains(name);
    }

    void filesAreShortAndQuietAtTheEnds()
    {
        QFETCH(QString, path);
        QFETCH(bool, startsFromSilence);
        const std::optional<audio::PcmSound> sound = audio::decodeMp3File(QFile::encodeName(path).constData());
        QVERIFY(sound);
        QCOMPARE(sound->channels, 1);
        QCOMPARE(sound->rate, 22050);
        const double seconds = double(sound->frames()) / sound->rate;
        QVERIFY2(seconds >= 0.25 && seconds <= 1.5, qPrintable(QString::number(seconds)));

        const std::vector<float> &samples = sound->samples;
        const auto peakOf = [](auto first, auto last) {
            float peak = 0;
            for (auto it = first; it != last; ++it)
                peak = std::max(peak, std::abs(*it));
            return peak;
        };
        QVERIFY(peakOf(samples.begin(), samples.end()) > 0.1f);
        const std::ptrdiff_t edge = sound->rate * 3 / 1000;
        if (startsFromSilence)
            QVERIFY(peakOf(samples.begin(), samples.begin() + edge) < 0.01f);
        QVERIFY(peakOf(samples.end() - edge, samples.end()) < 0.01f);
    }
};

QTEST_MAIN(PronunciationFilesTest)
#include "test_pronunciation_files.moc"
