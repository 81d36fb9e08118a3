#include "windows/window_switcher.h"

#include "audio/vbmp3.h"
#include "windows/flash_window.h"
#include "windows/menu_window.h"
#include "windows/study_window.h"
#include "windows/test_window.h"

#include <QCloseEvent>
#include <QCoreApplication>

WindowSwitcher::WindowSwitcher(QObject *parent)
    : QObject(parent)
{
}

WindowSwitcher::~WindowSwitcher()
{
    delete current;
}

void WindowSwitcher::showMenu()
{
    auto *menu = new FileDlg1;
    // Queued, so that the menu is destroyed after its click handler returns.
    connect(menu, &FileDlg1::drillChosen, this,
            [this](int level) { showDrill(Drill(level)); }, Qt::QueuedConnection);
    connect(menu, &FileDlg1::endRequested, this, &WindowSwitcher::endProgram, Qt::QueuedConnection);
    replaceWith(menu);
}

void WindowSwitcher::showDrill(Drill drill)
{
    auto connectDrill = [this](auto *window) {
        using Window = std::remove_pointer_t<decltype(window)>;
        connect(window, &Window::menuRequested, this, &WindowSwitcher::showMenu, Qt::QueuedConnection);
        connect(window, &Window::endRequested, this, &WindowSwitcher::endProgram, Qt::QueuedConnection);
        return window;
    };
    switch (drill) {
    case Drill::FlashCards:
        replaceWith(connectDrill(new Flash));
        break;
    case Drill::Practice:
        replaceWith(connectDrill(new TStudy));
        break;
    case Drill::Test:
        replaceWith(connectDrill(new TTest));
        break;
    }
}

void WindowSwitcher::replaceWith(QWidget *next)
{
    // The old window goes first, so that two never exist at once.
    delete current;
    current = next;
    current->installEventFilter(this);
    current->show();
    emit switched(current);
}

void WindowSwitcher::endProgram()
{
    delete current;
    emit ended();
    QCoreApplication::exit(0);
}

bool WindowSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    // A window closed through its frame ends the program, and the sound
    // component is released on that way out too.
    if (watched == current && event->type() == QEvent::Close) {
        QMetaObject::invokeMethod(this, [this] {
            vbmp3_free();
            endProgram();
        }, Qt::QueuedConnection);
        return false;
    }
    return QObject::eventFilter(watched, event);
}
