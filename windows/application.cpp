#include "windows/application.h"

#include "translations/message_translation.h"

#include "core/application_identity.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QPixmapCache>

#include <cstdio>

namespace {

// The window layouts name the fonts of a Japanese Windows desktop; these are
// the fonts that stand in for them here, the first one installed winning.
void registerFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"),
                               {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho"),
                                QStringLiteral("IPAexMincho"), QStringLiteral("Noto Serif CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"),
                               {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho"),
                                QStringLiteral("IPAexMincho"), QStringLiteral("Noto Serif CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP")});
}

} // namespace

void setUpApplication(QApplication &app)
{
    static bool done = false;
    if (!done) {
        registerFontSubstitutes();
        done = true;
    }
    setApplicationIdentity();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The learner's program is Japanese whatever the locale: so are the
    // problems it names in a teacher's file dropped on a lesson.
    installMessageTranslation(app, QLocale(QLocale::Japanese));
    app.setWindowIcon(QIcon(QStringLiteral(":/resources/icon.png")));
    // Wayland shells take the window's icon and name from the desktop entry
    // of this name (resources/fukisoku.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("fukisoku"));
    // For tests that must know which platform plugin draws the windows (a
    // Wayland run must never pass through XWayland).
    if (qEnvironmentVariableIsSet("FUKISOKU_REPORT_PLATFORM"))
        std::fprintf(stderr, "fukisoku: platform %s\n", qPrintable(QGuiApplication::platformName()));
    // Windows come and go as the learner switches drills; the window switcher
    // ends the program itself when a window is closed through its frame.
    app.setQuitOnLastWindowClosed(false);
    // Qt 6.4's pixmap cache never forgets the name of an entry it has
    // dropped, and every window opened afresh brings new names (its own
    // background palette and button icons), so over a long session it grows
    // by about 1 KB per window switch. Windows this small draw just as fast
    // without it.
    QPixmapCache::setCacheLimit(0);
}
