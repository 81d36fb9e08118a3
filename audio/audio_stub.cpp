// Stands in for the sound component until it lands.
#include "audio/sound.h"
#include "audio/vbmp3.h"

#include "core/shared_state.h"

#include <QFileInfo>

namespace {
// Holds the calls made through the functions below only while an audio::CallRecorder exists: its
// constructor creates the list, and its destructor deletes it and resets this to null.
QList<audio::Call> *recorded = nullptr;
void record(audio::Call call)
{
    // Without a recorder, every call still returns its result, but nothing is kept.
    if (recorded)
        recorded->append(call);
}
}

int vbmp3_init() { record({audio::Call::Init, {}, 0}); return 1; }
int vbmp3_free() { record({audio::Call::Free, {}, 0}); return 1; }
std::int16_t vbmp3_open(const char *path, Mp3OpenInfo *)
{
    const QString p = QString::fromUtf8(path);
    // The open succeeds (1) only for a regular file of at least one byte. A missing, empty or
    // non-regular path gives 0, and the path is recorded along with the result.
    const int result = QFileInfo(p).isFile() && QFileInfo(p).size() > 0 ? 1 : 0;
    record({audio::Call::Open, p, result});
    return std::int16_t(result);
}
int vbmp3_close() { record({audio::Call::Close, {}, 0}); return 1; }
int vbmp3_play() { record({audio::Call::Play, {}, 0}); return 1; }

namespace audio {
CallRecorder::CallRecorder() { recorded = new QList<Call>; }
CallRecorder::~CallRecorder() { delete recorded; recorded = nullptr; }
QList<Call> CallRecorder::calls() const { return *recorded; }
void CallRecorder::clear() { recorded->clear(); }
}

// A text of four characters or fewer gives just ".mp3"; a longer one such as "went.mp3" is used
// unchanged.
QString soundFileName(const QString &soundWord) { return soundWord.size() <= 4 ? QStringLiteral(".mp3") : soundWord; }
void MakeSoundFile() { SoundFile = soundFileName(SoundWord); }
void PlaySoundFile()
{
    Mp3OpenInfo info{};
    if (vbmp3_open(SoundFile.toUtf8().constData(), &info) != -1)
        vbmp3_play();
}
QString spokenWord(const QString &form, int column)
{
    return (column == 1 || column == 2) && form == QLatin1String("read") ? QStringLiteral("red") : form;
}
void SpeakWord(const QString &word)
{
    SoundWord = word + QStringLiteral(".mp3");
    MakeSoundFile();
    SoundFile = SoundDir + SoundFile;
    PlaySoundFile();
}
bool PlayCue(const QString &cueWord)
{
    vbmp3_close();
    SoundWord = cueWord;
    MakeSoundFile();
    SoundFile = SoundDir + SoundFile;
    Mp3OpenInfo info{};
    if (vbmp3_open(SoundFile.toUtf8().constData(), &info) == 0) {
        SystemBeep();
        return false;
    }
    vbmp3_play();
    return true;
}
void SystemBeep() { record({audio::Call::Beep, {}, 0}); }
