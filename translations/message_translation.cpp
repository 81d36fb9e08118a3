#include "translations/message_translation.h"

#include <QTranslator>

namespace {

// The object name that finds the translator installed before.
constexpr char kTranslatorName[] = "fukisokuMessages";

} // namespace

bool installMessageTranslation(QCoreApplication &app, const QLocale &locale)
{
    // One translator at a time: the one chosen before goes.
    if (auto *previous = app.findChild<QTranslator *>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    auto *translator = new QTranslator(&app);
    translator->setObjectName(QLatin1String(kTranslatorName));
    // fukisoku_ja.qm, built from fukisoku_ja.ts by lrelease and embedded;
    // in any other language the English one, which holds only the singular
    // of the messages with a count ("1 verb"; the source says "%n verbs").
    const auto load = [&](const QLocale &language) {
        return translator->load(language, QStringLiteral("fukisoku"), QStringLiteral("_"),
                                QStringLiteral(":/translations"));
    };
    if (!(load(locale) || load(QLocale(QLocale::English))) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
