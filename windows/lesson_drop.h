#pragma once

#include "lesson/lesson_file.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>

class ClickableLabel;
class QWidget;

// A teacher's path to the lesson tool's import without a terminal: a
// spreadsheet export dropped on one of the menu's lesson labels replaces
// that lesson in the user's data folder (after a question), and its new
// words are spoken; a right click on a label whose lesson is the teacher's
// brings the program's lesson back. The work is the lesson tool's own
// (lessontool/own_lessons.h); this class only asks and shows.

// The file a drag carries when it is one local file, else empty.
QString droppedLocalFile(const QList<QUrl> &urls);

// "レッスン4をこのファイルの12語で置き換えますか？" and the first verbs,
// "go – went – gone（行く）"; when the verbs differ from the lesson's now,
// that its records start afresh.
QString importQuestion(int lesson, const QList<Verb> &verbs, bool recordsStartAfresh);
constexpr int kVerbsInQuestion = 5;

// Why a dropped file was refused: its faults, each naming its row and
// column, at most kProblemsShown of them, then "ほか N 件".
QString refusedFileMessage(const QString &fileName, int lesson, const QStringList &faults);

// The progress dialog's line while `word` is spoken.
QString speakingLabel(const QString &word);

QString restoreQuestion(int lesson);

class LessonDrop : public QObject
{
    Q_OBJECT

public:
    // Asks `question` with Yes and No, modal over `parent`; true for Yes.
    using Ask = std::function<bool(QWidget *parent, const QString &question)>;

    // Watches the six lesson labels of `menu`, which owns this helper.
    LessonDrop(QWidget *menu, const std::array<ClickableLabel *, 6> &labels);

    // Tests answer the questions here instead of a message box.
    void setAsk(Ask ask) { askQuestion = std::move(ask); }

signals:
    // Lesson `lesson` (1 to 6) was replaced or given back: its record changes.
    void lessonChanged(int lesson);
    // The progress dialog now names `word`, about to be spoken.
    void speakingWord(const QString &word);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void importFile(int lesson, const QString &path);
    void speakNewWords(const QStringList &words);
    void offerRestore(int label, const QPoint &globalPos);
    void restoreLesson(int lesson);
    int labelIndex(QObject *watched) const;

    QWidget *menu;
    std::array<ClickableLabel *, 6> labels;
    Ask askQuestion;
};
