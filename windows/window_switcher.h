#pragma once

#include "windows/chosen_lesson.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class FontConfigurationLoader;
class RecordBook;

// Owns the one window of the program that is open: it destroys the current
// window and creates the next, so that exactly one exists at any time. The
// menu is created afresh on every return, so its load steps run again, while
// the loaded lesson stays in the shared word table; which lesson that is goes
// from the menu to the drill with the drill's request.
//
// Windows never delete themselves or each other; they emit a request and the
// switcher acts on it once the window's own event handler has returned.
class WindowSwitcher : public QObject
{
    Q_OBJECT

public:
    enum class Drill { FlashCards = 0, Practice = 1, Test = 2 };

    // The menu and the test window keep the learner's records in `records`
    // (null: no records), which outlives the switcher. The first window is
    // built once `fonts` (if any) has read the font configuration, so that Qt
    // does not read it a second time.
    explicit WindowSwitcher(RecordBook *records = nullptr, FontConfigurationLoader *fonts = nullptr,
                            QObject *parent = nullptr);
    ~WindowSwitcher() override;

    void showMenu();
    // The drill on the lesson the menu chose; the test window records its
    // runs under `lesson`.
    void showDrill(Drill drill, const ChosenLesson &lesson = {});
    // The progress window "学習の記録" on `lesson` (1 to 6), in the menu's place.
    void showProgress(int lesson);

    // The open window (a FileDlg1, Flash, TStudy, TTest or ProgressWindow), or
    // null after the end.
    QWidget *currentWindow() const { return current; }

signals:
    // A new window has been created and shown.
    void switched(QWidget *window);
    // The program is ending: the window is gone. main() quits the event loop.
    void ended();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Destroys the open window, then creates the next: never two at once.
    template <typename Window, typename... Args>
    Window *replaceCurrent(Args... args);
    // Connects a drill's requests; each drill has the same two.
    template <typename Window>
    void connectDrill(Window *window);
    void present(QWidget *window);
    // Runs `step` later, once the current handler has returned, unless the
    // window that asked for it has been replaced by then.
    template <typename Step>
    void whenStillCurrent(Step step);
    // Windows release the sound component themselves before they ask to end.
    void endProgram();

    RecordBook *records = nullptr;
    FontConfigurationLoader *fonts = nullptr;
    QPointer<QWidget> current;
    // Counts the windows shown, so that a request queued by a window that has
    // since gone (a second click, a last tick) is dropped.
    quint64 generation = 0;
};
