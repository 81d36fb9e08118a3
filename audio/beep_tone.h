#pragma once

#include "audio/mp3_decoder.h"

#include <QString>

namespace audio {

// The beep a failed cue gives where the desktop has no bell of its own:
// 0.15 s of a 880 Hz sine at 0.4 of full scale, faded in and out over 5 ms
// so that it starts and ends without a click.
constexpr double kBeepSeconds = 0.15;
PcmSound beepTone(int rate, int channels);

// Whether Qt's platform plugin `platformName` rings the desktop's bell on
// QApplication::beep(). Only the X11, Windows and macOS plugins do; the
// others (Wayland among them in Qt 6.4, offscreen too) do nothing.
bool platformHasBell(const QString &platformName);

} // namespace audio
