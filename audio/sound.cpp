#include "audio/sound.h"

#include "audio/beep_tone.h"
#include "audio/vbmp3.h"
#include "core/cp932.h"
#include "core/data_folders.h"
#include "core/shared_state.h"

#include <QApplication>

#include <array>
#include <cstdint>

namespace {

constexpr std::int16_t kSpaceCode = 32;
constexpr std::int16_t kApostropheCode = 39;
constexpr char kSpaceSubstitute = '_';
constexpr char kApostropheSubstitute = '+';

// A run of consecutive letters and its constant: a letter with code a becomes
// the double-byte character with code a - constant. Each run lands on the
// start of one row of JIS level-1 kanji, so every letter has a kanji of its
// own, and kanji neither fold case nor change under Unicode normalisation.
struct LetterRun {
    std::int16_t first;
    std::int16_t last;
    int constant;
};

constexpr std::array<LetterRun, 6> kLetterRuns = {{
    {'a', 'i', 30497},  // a 院 (0x8940) to i
    {'j', 'r', 30250},  // j 魁 (0x8A40) to r
    {'s', 'z', 30003},  // s 機 (0x8B40) to z
    {'A', 'I', 29697},  // A 掘 (0x8C40) to I
    {'J', 'R', 29450},  // J 后 (0x8D40) to R
    {'S', 'Z', 29203},  // S 察 (0x8E40) to Z
}};

// The replacement for a character whose code is `code`, or nothing when the
// character falls in no class and the previous replacement repeats.
std::optional<QString> replacementFor(std::optional<std::int16_t> code)
{
    if (!code)
        return std::nullopt;
    const int a = *code;
    if (a == kSpaceCode)
        return QString(QLatin1Char(kSpaceSubstitute));
    if (a == kApostropheCode)
        return QString(QLatin1Char(kApostropheSubstitute));
    for (const LetterRun &run : kLetterRuns) {
        if (a >= run.first && a <= run.last) {
            const std::optional<QChar> kanji = cp932::charOf(std::int16_t(a - run.constant));
            return kanji ? QString(*kanji) : QString();
        }
    }
    return std::nullopt;
}

QByteArray pathForComponent(const QString &path)
{
    // This system's file names are UTF-8.
    return path.toUtf8();
}

} // namespace

QString soundFileName(const QString &soundWord)
{
    const qsizetype n = soundWord.size() - 4;  // ".mp3" is not mapped
    QString name;
    QString last;
    for (qsizetype i = 0; i < n; ++i) {
        if (std::optional<QString> replacement = replacementFor(cp932::codeOf(soundWord.at(i))))
            last = *replacement;
        name += last;
    }
    return name + QStringLiteral(".mp3");
}

void MakeSoundFile()
{
    SoundFile = soundFileName(SoundWord);
}

void PlaySoundFile()
{
    Mp3OpenInfo info{};
    if (vbmp3_open(pathForComponent(SoundFile).constData(), &info) != -1)
        vbmp3_play();
}

QString spokenWord(const QString &form, int column)
{
    const bool pastOrParticiple = column == Past || column == Participle;
    if (pastOrParticiple && form == QStringLiteral("read"))
        return QStringLiteral("red");
    return form;
}

void SpeakWord(const QString &word)
{
    SoundWord = word + QStringLiteral(".mp3");
    MakeSoundFile();
    // A teacher's recording of the word, when there is one, comes first.
    SoundFile = wordSoundLocation(ownDataFolders(), SoundDir, SoundFile);
    PlaySoundFile();
}

bool PlayCue(const QString &cueWord)
{
    vbmp3_close();
    SoundWord = cueWord;
    MakeSoundFile();
    SoundFile = SoundDir + SoundFile;
    Mp3OpenInfo info{};
    if (vbmp3_open(pathForComponent(SoundFile).constData(), &info) == 0) {
        SystemBeep();
        return false;
    }
    vbmp3_play();
    return true;
}

void SystemBeep()
{
    audio::CallRecorder::record({audio::Call::Beep, QString(), 0});
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Where Qt's beep does nothing (Wayland), the learner still hears one.
    if (audio::platformHasBell(QGuiApplication::platformName()))
        QApplication::beep();
    else
        audio::playBeepTone();
}
