#pragma once

#include <QString>

// Naming and playing the pronunciation and cue files of the MDA folder.
//
// A word's file is not named by the word itself: every letter is replaced by
// one kanji (three runs of small letters and three of capitals, each with a
// constant of its own), a space and an apostrophe by one single-byte
// character each, and any other character repeats the replacement made just
// before it (or adds nothing at the start). The files are stored under the
// Unicode (UTF-8) names of these characters.

// The file name (without folder) that a word followed by ".mp3" is stored
// under: the derived name followed by ".mp3". A text of four characters or
// fewer gives ".mp3".
QString soundFileName(const QString &soundWord);

// SoundFile = soundFileName(SoundWord).
void MakeSoundFile();

// Opens SoundFile (a full path) with a fresh zero-filled record and plays it
// unless the open returned -1. No close before, no beep, no message.
void PlaySoundFile();

// The word whose file speaks `form` of `column`: a past form or past
// participle that is exactly "read" is spoken from the file of "red".
QString spokenWord(const QString &form, int column);

// Speaks `word`: SoundWord = word + ".mp3", MakeSoundFile, then the folder
// in front (MDA/ of the user's or system's data folder when it has the file,
// else SoundDir), PlaySoundFile. The cues always come from SoundDir.
void SpeakWord(const QString &word);

// The cue steps of the practice and test windows for "OK.mp3" or "no.mp3":
// close, name, open; one system beep and false when the open returns 0,
// otherwise play and true.
bool PlayCue(const QString &cueWord);

// The system beep (recorded by audio::CallRecorder): the desktop's bell, or
// the component's beep tone where the platform has none.
void SystemBeep();
