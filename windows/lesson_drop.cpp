/*
 * Lets a teacher drop a lesson file on one of the menu's six lesson labels to replace that lesson,
 * or right-click a replaced one to restore the original. LessonDrop filters the labels' drag, drop
 * and context-menu events; a drop is accepted at once, and importFile runs queued afterwards,
 * reading and checking the table, asking, writing, emitting lessonChanged and then making speech
 * for words that have none. The text helpers build the questions and messages, passing file
 * contents through printableText. askQuestion starts as a Yes/No box whose default is No.
 */
#include "windows/lesson_drop.h"

#include "core/data_folders.h"
#include "core/printable.h"
#include "lesson/lesson_file.h"
#include "lesson/lessons.h"
#include "records/records.h"
#include "lessontool/own_lessons.h"
#include "windows/application.h"
#include "windows/clickable_label.h"
#include "windows/message_box.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

QString droppedLocalFile(const QList<QUrl> &urls)
{
    // Only a single local file counts; several URLs, or one that is not local, give an empty path,
    // which the callers treat as a refusal.
    if (urls.size() != 1 || !urls[0].isLocalFile())
        return {};
    return urls[0].toLocalFile();
}

QString importQuestion(int lesson, const QList<Verb> &verbs, bool recordsStartAfresh)
{
    QString text = QStringLiteral("レッスン%1をこのファイルの%2語で置き換えますか？\n")
                       .arg(QString::number(lesson), QString::number(verbs.size()));
    // At most kVerbsInQuestion verbs are listed as present – past – participle with the gloss; the
    // rest are only counted, so with ten verbs and a limit of 8 the text would end "ほか 2 語".
    for (qsizetype i = 0; i < verbs.size() && i < kVerbsInQuestion; ++i) {
        const Verb &verb = verbs[i];
        text += u'\n' + printableText(verb[Present] + QStringLiteral(" – ") + verb[Past] + QStringLiteral(" – ")
                                      + verb[Participle] + u'（' + verb[Gloss] + u'）');
    }
    if (verbs.size() > kVerbsInQuestion)
        text += QStringLiteral("\nほか %1 語").arg(verbs.size() - kVerbsInQuestion);
    // The records belong to a lesson's verbs, so new verbs begin new records.
    if (recordsStartAfresh)
        text += QStringLiteral("\n\nレッスン%1の記録は新しい単語で始まります。").arg(lesson);
    return text;
}

namespace {

// One line a problem, at most kProblemsShown of them, then "ほか N 件".
QString problemLines(const QStringList &problems)
{
    QString text;
    for (qsizetype i = 0; i < problems.size() && i < kProblemsShown; ++i)
        text += u'\n' + printableText(problems[i]);
    if (problems.size() > kProblemsShown)
        text += QStringLiteral("\nほか %1 件").arg(problems.size() - kProblemsShown);
    return text;
}

} // namespace

QString refusedFileMessage(const QString &fileName, int lesson, const QStringList &faults)
{
    // arg() applies only to the middle literal, so a % in the file name or in a fault is never
    // read as a placeholder.
    return QStringLiteral("「") + printableText(fileName)
        + QStringLiteral("」は読み込めません。次の点を直してください（レッスン%1はそのままです）：").arg(lesson)
        + problemLines(faults);
}

QString speakingLabel(const QString &word)
{
    return QStringLiteral("「") + printableText(word) + QStringLiteral("」を発音しています");
}

QString restoreQuestion(int lesson)
{
    return QStringLiteral("レッスン%1を元のレッスンに戻しますか？\n先生のレッスンのファイルは削除されます。").arg(lesson);
}

namespace {

const QString kRestoreEntry = QStringLiteral("元のレッスンに戻す");

bool askWithBox(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, kProgramTitle, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    // Replacing a lesson is not undone by a stray Enter.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString noVoiceMessage(int lesson, const QStringList &missing)
{
    // %1 appears twice and both take the lesson number; the multi-argument arg fills all three in
    // one pass, so a % in the program names is not filled again.
    return QStringLiteral("レッスン%1は置き換えましたが、発音を作るソフト（%2）が入っていないため、"
                          "新しい単語は音声なしのままです。\n"
                          "次のコマンドで入れてから、「fukisoku-lesson speak --lesson %1」で発音を作れます：\n"
                          "sudo apt install %3")
        .arg(QString::number(lesson), missing.join(QStringLiteral("、")), kSpeechPackages.join(u' '));
}

} // namespace

LessonDrop::LessonDrop(QWidget *menu, const std::array<ClickableLabel *, 6> &labels)
    : QObject(menu)
    , menu(menu)
    , labels(labels)
    , askQuestion(askWithBox)
{
    setObjectName(QStringLiteral("lessonDrop"));
    // Each label takes drops and sends its events through this filter; the filter is the menu's
    // child and lives as long as the menu.
    for (ClickableLabel *label : labels) {
        label->setAcceptDrops(true);
        label->installEventFilter(this);
    }
}

// A linear search over the six labels; -1 for any other object.
int LessonDrop::labelIndex(QObject *watched) const
{
    for (int i = 0; i < int(labels.size()); ++i)
        if (labels[i] == watched)
            return i;
    return -1;
}

bool LessonDrop::eventFilter(QObject *watched, QEvent *event)
{
    // Events of other objects pass through untouched; label index 0 to 5 gives lesson 1 to 6.
    const int label = labelIndex(watched);
    if (label < 0)
        return false;
    const int lesson = label + 1;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Drag-enter and drag-move are judged by the same rule, so several files or a remote URL
        // are refused before anything is dropped.
        if (drag->mimeData()->hasUrls() && !droppedLocalFile(drag->mimeData()->urls()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = drop->mimeData()->hasUrls() ? droppedLocalFile(drop->mimeData()->urls()) : QString();
        if (path.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The file manager waits for the drop to end: the questions come after.
        QMetaObject::invokeMethod(this, [this, lesson, path] { importFile(lesson, path); }, Qt::QueuedConnection);
        return true;
    }
    case QEvent::ContextMenu:
        // The event is consumed even when offerRestore shows nothing, so the label opens no menu
        // of its own.
        offerRestore(label, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

void LessonDrop::importFile(int lesson, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const ImportTable read = readImportTable(path);
    // Three ways out come before anything is written: a file that cannot be read, a table with
    // faults, and the learner declining; the lesson stays as it was in each.
    if (!read.problem.isEmpty()) {
        showMessage(menu, QStringLiteral("「") + printableText(name)
                              + QStringLiteral("」を読み込めません（レッスン%1はそのままです）：\n").arg(lesson)
                              + read.problem);
        return;
    }
    if (!read.table.faults.isEmpty()) {
        showMessage(menu, refusedFileMessage(name, lesson, read.table.faults));
        return;
    }
    const ParsedLesson now = readLessonFile(lessonPath(lessonFileName(lesson)));
    // A current lesson file that fails to parse counts as changed verbs; otherwise the digests are
    // compared, so dropping the same verbs again keeps their records and leaves out the warning
    // line.
    const bool verbsChange = now.outcome == ParsedLesson::Failed || lessonDigest(now.verbs) != lessonDigest(read.table.verbs);
    if (!askQuestion(menu, importQuestion(lesson, read.table.verbs, verbsChange)))
        return;
    const ImportedLesson written = writeImportedLesson(read.table.verbs, path, lesson, false);
    if (!written.problem.isEmpty()) {
        showMessage(menu, QStringLiteral("レッスン%1を書き換えられませんでした：\n").arg(lesson) + written.problem);
        return;
    }
    // Emitted once the file is written and before any speech work, so the change stands even if
    // speech fails or is cancelled.
    emit lessonChanged(lesson);

    // Speech is made only for the words silentWords reports; with none, or with speech programs
    // missing, the import ends here.
    const QStringList silent = silentWords(read.table.verbs);
    if (silent.isEmpty())
        return;
    const QStringList missing = missingSpeechPrograms();
    if (!missing.isEmpty()) {
        showMessage(menu, noVoiceMessage(lesson, missing));
        return;
    }
    speakNewWords(silent);
}

void LessonDrop::speakNewWords(const QStringList &words)
{
    // Owned by the menu, not this frame: should the menu go while events are
    // processed, the dialog goes with it.
    const QPointer<LessonDrop> alive(this);
    // Held by QPointer because its parent menu may be destroyed while setValue processes events.
    const QPointer<QProgressDialog> progress =
        new QProgressDialog(speakingLabel(words.first()), QStringLiteral("中止"), 0, int(words.size()), menu);
    progress->setWindowTitle(kProgramTitle);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->show();
    QStringList problems;
    // The dialog's label and the speakingWord signal name each word before its speech is made.
    for (qsizetype i = 0; i < words.size() && !progress->wasCanceled(); ++i) {
        progress->setLabelText(speakingLabel(words[i]));
        emit speakingWord(words[i]);
        // Lets the dialog draw itself and take a click on 中止.
        if (progress)
            progress->setValue(int(i));
        // If this object or the dialog was destroyed during setValue, return at once without
        // touching any member.
        if (!alive || !progress)
            return;
        if (progress->wasCanceled())
            break;  // the words spoken so far stay
        // One word at a time, so that the dialog names each and a cancel
        // keeps what is done.
        const SpokenWords spoken = speakWordsInto({words[i]}, false);
        problems << spoken.problems;
        if (!spoken.failure.isEmpty()) {
            // The voice itself failed: the words after this one would too.
            problems << spoken.failure;
            break;
        }
    }
    // data() is null if the dialog is already gone, and deleting null does nothing.
    delete progress.data();
    // Per-word problems and a voice failure are gathered and shown together only after the dialog
    // is closed.
    if (!problems.isEmpty())
        showMessage(menu, QStringLiteral("発音を作れなかった単語は音声なしのままです：") + problemLines(problems));
}

void LessonDrop::offerRestore(int label, const QPoint &globalPos)
{
    const int lesson = label + 1;
    // Only a teacher's lesson has one to go back to.
    if (!pathPresent(ownLessonPath(lesson, false)))
        return;
    // The window's child, not the label's: the label's style sheet would dress it.
    auto *entries = new QMenu(menu);
    // Each right-click builds a new menu, so it frees itself once closed.
    entries->setAttribute(Qt::WA_DeleteOnClose);
    const QAction *restore = entries->addAction(kRestoreEntry);
    // Queued, so the question box opens only after the popup menu has closed.
    connect(restore, &QAction::triggered, this, [this, lesson] { restoreLesson(lesson); }, Qt::QueuedConnection);
    entries->popup(globalPos);
}

void LessonDrop::restoreLesson(int lesson)
{
    // The learner is asked first, with No as the default; declining changes nothing.
    if (!askQuestion(menu, restoreQuestion(lesson)))
        return;
    const QString problem = removeOwnLesson(lesson, false);
    if (!problem.isEmpty()) {
        showMessage(menu, QStringLiteral("レッスン%1を元に戻せませんでした：\n").arg(lesson) + problem);
        return;
    }
    // Emitted only when the teacher's file was removed without a problem.
    emit lessonChanged(lesson);
}
