#include "audio/sound_check.h"

#include "audio/sound.h"

#include <QFileInfo>

QStringList requiredSoundWords(const QList<Verb> &verbs)
{
    QStringList words;
    for (const Verb &verb : verbs)
        for (int column : {Present, Past, Participle})
            words << spokenWord(verb[column], column) + QStringLiteral(".mp3");
    words << QStringLiteral("OK.mp3") << QStringLiteral("no.mp3");
    words.removeDuplicates();
    return words;
}

QStringList missingSoundFiles(const QString &programFolder, const QList<Verb> &verbs)
{
    QStringList missing;
    for (const QString &soundWord : requiredSoundWords(verbs)) {
        const QString path = programFolder + QStringLiteral("/MDA/") + soundFileName(soundWord);
        const QFileInfo file(path);
        if (!file.isFile() || file.size() == 0)
            missing << QStringLiteral("%1: missing, the sound of \"%2\"").arg(path, soundWord.chopped(4));
    }
    return missing;
}
