#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// The MP3 playback component: five calls, decoding with libmpg123 and output
// through SDL2 audio. One component owns the sound device for the process.
//
// Promises the windows rely on:
// - vbmp3_open returns 1 when the file exists and decodes, 0 otherwise;
//   with no sound device at all it still returns 1 and playing is silent.
//   It holds and plays at most the first 15 s of a longer file, and gives 0
//   at once for a named pipe or a device, never waiting on it.
// - vbmp3_play starts the opened sound and returns at once.
// - vbmp3_open while a file is open or still sounding makes the new file the
//   one that plays.
// - vbmp3_close and vbmp3_play are harmless with nothing open.
// - After vbmp3_free the program calls nothing but vbmp3_init.
// Before vbmp3_init (and after vbmp3_free) open still reports whether the file
// decodes, and nothing sounds. vbmp3_free stops the sound and ends the cycle
// but keeps the device, so that returning to the menu does not wait for it
// to close; audio::closeSoundDevice closes it once, when the program ends.

// The record handed to vbmp3_open (272 bytes). The caller zero-fills a fresh
// one for every call and never reads what the component writes into it.
struct Mp3OpenInfo {
    char text1[128];
    char text2[128];
    std::int32_t number1;
    std::int32_t number2;
    std::int32_t number3;
    std::int32_t number4;
};
static_assert(sizeof(Mp3OpenInfo) == 272);
static_assert(offsetof(Mp3OpenInfo, text2) == 128);
static_assert(offsetof(Mp3OpenInfo, number1) == 256);
static_assert(offsetof(Mp3OpenInfo, number2) == 260);
static_assert(offsetof(Mp3OpenInfo, number3) == 264);
static_assert(offsetof(Mp3OpenInfo, number4) == 268);

int vbmp3_init();
int vbmp3_free();
// `path` is the full path of the file in UTF-8, this system's file-name encoding.
std::int16_t vbmp3_open(const char *path, Mp3OpenInfo *info);
int vbmp3_close();
int vbmp3_play();

namespace audio {

// Plays a short built-in tone (beep_tone.h) through the component's device,
// in place of whatever sounds; silent without a device. The system beep of a
// failed cue, where the desktop has no bell.
void playBeepTone();

// Closes the sound device that vbmp3_init opened, once, at the end of the
// program. A later vbmp3_init would open it again.
void closeSoundDevice();

// One call into the component (or a system beep), as a test sees it.
struct Call {
    enum Kind { Init, Free, Open, Close, Play, Beep };
    Kind kind;
    QString path;    // Open only
    int result = 0;  // Open only
    bool operator==(const Call &) const = default;
};

// While one exists, every vbmp3_* call and every system beep is recorded, so
// that tests can check which sounds a window asked for and in what order.
// The real component still runs underneath. Used on the UI thread only.
class CallRecorder
{
public:
    CallRecorder();
    ~CallRecorder();
    CallRecorder(const CallRecorder &) = delete;
    CallRecorder &operator=(const CallRecorder &) = delete;

    QList<Call> calls() const;
    void clear();

    // Adds `call` to the newest recorder, if one exists (for the component).
    static void record(const Call &call);

private:
    QList<Call> recorded;
    CallRecorder *previous;  // recorders nest; the newest one records
};

} // namespace audio
