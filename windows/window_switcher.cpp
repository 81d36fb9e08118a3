/*
 * Keeps exactly one program window open: each show method deletes the open window, builds the next
 * one, routes its request signals through queued steps and presents it. Every present and every
 * end bumps a generation counter, so a step queued by a window that has since been replaced is
 * dropped. Closing the window's frame is caught by the event filter and ends the program.
 */
#include "windows/window_switcher.h"

#include "audio/vbmp3.h"
#include "windows/flash_window.h"
#include "windows/font_configuration.h"
#include "windows/menu_window.h"
#include "windows/progress_window.h"
#include "windows/study_window.h"
#include "windows/ttest_window.h"

#include <QCloseEvent>

WindowSwitcher::WindowSwitcher(RecordBook *records, FontConfigurationLoader *fonts, QObject *parent)
    : QObject(parent)
    , records(records)
    , fonts(fonts)
{
}

WindowSwitcher::~WindowSwitcher()
{
    delete current;
}

template <typename Step>
void WindowSwitcher::whenStillCurrent(Step step)
{
    // Queued, so that a window is destroyed after its own handler returns.
    QMetaObject::invokeMethod(this, [this, step, asked = generation] {
        // `asked` is the generation at queue time, so any present or end in between makes it
        // differ. Once the window is deleted, `current` reads null.
        if (asked == generation && current)
            step();
    }, Qt::QueuedConnection);
}

template <typename Window, typename... Args>
Window *WindowSwitcher::replaceCurrent(Args... args)
{
    // On the first call `current` is null, so the delete does nothing.
    delete current;
    return new Window(args...);
}

template <typename Window>
void WindowSwitcher::connectDrill(Window *window)
{
    connect(window, &Window::menuRequested, this, [this] { whenStillCurrent([this] { showMenu(); }); });
    connect(window, &Window::endRequested, this, [this] { whenStillCurrent([this] { endProgram(); }); });
}

void WindowSwitcher::showMenu()
{
    // Blocks until the font configuration has been read, so the menu is not built before it.
    if (fonts)
        fonts->wait();
    auto *menu = replaceCurrent<FileDlg1>(records);
    connect(menu, &FileDlg1::drillChosen, this,
            [this](int level, const ChosenLesson &lesson) {
                // Levels 0, 1 and 2 map to FlashCards, Practice and Test. Any other level matches
                // no case in showDrill, so the menu stays open.
                whenStillCurrent([this, level, lesson] { showDrill(Drill(level), lesson); });
            });
    connect(menu, &FileDlg1::progressChosen, this,
            [this](int lesson) { whenStillCurrent([this, lesson] { showProgress(lesson); }); });
    connect(menu, &FileDlg1::endRequested, this, [this] { whenStillCurrent([this] { endProgram(); }); });
    present(menu);
}

void WindowSwitcher::showDrill(Drill drill, const ChosenLesson &lesson)
{
    switch (drill) {
    case Drill::FlashCards: {
        auto *flash = replaceCurrent<Flash>();
        connectDrill(flash);
        present(flash);
        break;
    }
    case Drill::Practice: {
        auto *study = replaceCurrent<TStudy>();
        connectDrill(study);
        present(study);
        break;
    }
    case Drill::Test: {
        auto *test = replaceCurrent<TTest>(records, lesson);
        connectDrill(test);
        present(test);
        break;
    }
    }
}

void WindowSwitcher::showProgress(int lesson)
{
    auto *progress = replaceCurrent<ProgressWindow>(records, lesson);
    connectDrill(progress);
    present(progress);
}

void WindowSwitcher::present(QWidget *window)
{
    current = window;
    // The bump follows the assignment, so requests still queued from the previous window compare
    // unequal.
    ++generation;
    current->installEventFilter(this);
    current->show();
    emit switched(current);
}

void WindowSwitcher::endProgram()
{
    delete current;
    ++generation;
    emit ended();
}

bool WindowSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    // A window closed through its frame ends the program, and the sound
    // component is released on that way out too.
    if (watched == current && event->type() == QEvent::Close) {
        whenStillCurrent([this] {
            vbmp3_free();
            endProgram();
        });
        // Returning false lets the close go ahead. The teardown runs after the close handler has
        // returned.
        return false;
    }
    return QObject::eventFilter(watched, event);
}
