/*
 * Checks, for the lesson tool, the sound files that the lessons play. requiredSoundWords lists
 * every sound word that a verb list needs, and missingSoundFiles reports those that are absent or
 * empty under MDA/. unplayableSoundFiles reports files that are present but are not regular files,
 * or that last longer than the played limit. Every path is built with soundFileName, so the checks
 * look for the same derived names that playback opens.
 */
#include "audio/sound_check.h"

#include "audio/mp3_decoder.h"
#include "audio/sound.h"

#include <QFile>
#include <QFileInfo>

QStringList requiredSoundWords(const QList<Verb> &verbs)
{
    QStringList words;
    for (const Verb &verb : verbs)
        for (int column : {Present, Past, Participle})
            words << spokenWord(verb[column], column) + QStringLiteral(".mp3");
    words << QStringLiteral("OK.mp3") << QStringLiteral("no.mp3");
    // Keeps the first of each duplicate, so each word stays where a verb first needed it.
    words.removeDuplicates();
    return words;
}

QStringList missingSoundFiles(const QString &programFolder, const QList<Verb> &verbs)
{
    QStringList missing;
    for (const QString &soundWord : requiredSoundWords(verbs)) {
        const QString path = programFolder + QStringLiteral("/MDA/") + soundFileName(soundWord);
        const QFileInfo file(path);
        // Something else in the file's place is reported by unplayableSoundFiles.
        if (!file.exists() || (file.isFile() && file.size() == 0))
            missing << QStringLiteral("%1: missing, the sound of \"%2\"").arg(path, soundWord.chopped(4));
    }
    return missing;
}

namespace {

// "20:00" for 1200 s.
QString minutesAndSeconds(double seconds)
{
    // Fractions of a second are dropped: 75.9 s becomes "1:15".
    const int whole = int(seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList unplayableSoundFiles(const QString &soundFolder, const QStringList &soundWords)
{
    QStringList problems;
    for (const QString &soundWord : soundWords) {
        const QString path = soundFolder + u'/' + soundFileName(soundWord);
        const QString word = soundWord.chopped(4);
        const QFileInfo file(path);  // looks the type up without opening the file
        if (!file.exists())
            continue;
        if (!file.isFile()) {
            problems << QStringLiteral("%1: not a regular file, so the sound of \"%2\" never plays").arg(path, word);
            continue;
        }
        const std::optional<double> seconds = audio::mp3FileSeconds(QFile::encodeName(path).constData());
        if (seconds && *seconds > audio::kMaxSoundSeconds)
            problems << QStringLiteral("%1: the sound of \"%2\" lasts %3 (%4 s); only its first %5 s play")
                            .arg(path, word, minutesAndSeconds(*seconds), QString::number(*seconds, 'f', 1))
                            .arg(audio::kMaxSoundSeconds);
    }
    return problems;
}
