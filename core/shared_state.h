#pragma once

#include <QString>

#include <array>

// The process-wide state that every window shares: the loaded lesson and the
// paths of the pronunciation files. It lives as long as the process and starts
// empty at every program start (the learner's records live in records/).

constexpr int kMaxWords = 20;    // a lesson holds at most 20 verbs
constexpr int kWordColumns = 4;  // present, past, past participle, gloss
constexpr int kWordRows = kMaxWords + 1;  // row 0 is never used

enum WordColumn { Present = 0, Past = 1, Participle = 2, Gloss = 3 };

// The loaded lesson, addressed column then row: WordTable(c, r).
// Rows 1 to WordCount hold one verb each; rows above WordCount may still hold
// verbs of a lesson loaded earlier and are never read.
class WordTableType
{
public:
    QString &operator()(int column, int row) { return cells[column][row]; }
    const QString &operator()(int column, int row) const { return cells[column][row]; }
    bool operator==(const WordTableType &) const = default;

private:
    std::array<std::array<QString, kWordRows>, kWordColumns> cells;
};

extern WordTableType WordTable;
extern int WordCount;        // verbs loaded, 0 to 20
extern QString LessonFile;   // "fv1" to "fv6", without extension
extern QString LessonTitle;  // "Ｌｅｓｓｏｎ １" to "Ｌｅｓｓｏｎ ６"
extern QString SoundDir;     // program folder followed by "/MDA/"
extern QString SoundWord;    // word (or cue) followed by ".mp3", handed to MakeSoundFile
extern QString SoundFile;    // what MakeSoundFile derives; callers put SoundDir in front

// Makes the program folder the current folder and sets SoundDir.
void StartUp();

// The folder that holds the program's executable, without a trailing separator.
// Tests may point it elsewhere with setProgramFolder().
QString programFolder();
void setProgramFolder(const QString &folder);

// Puts every shared variable back to its initial value (for tests).
void resetSharedState();
