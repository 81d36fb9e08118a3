/*
 * Checks whether an installed font can draw Japanese: the layout fonts' substitutes are tried
 * first, then every family Qt lists as Japanese, each tested character by character with font
 * merging turned off. When none draws the sample, one line goes to the error stream and a message
 * box appears.
 */
#include "windows/japanese_font.h"

#include "windows/message_box.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace {

// The fonts the window layouts name.
const QStringList kLayoutFonts = {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"),
                                  QStringLiteral("ＭＳ Ｐゴシック")};

bool familyDraws(const QString &family, const QString &text)
{
    QFont font(family);
    // The font itself, not whatever Qt would fall back on for a character.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    // toUcs4 joins surrogate pairs, so a character outside the basic plane is checked as a single
    // code point.
    for (const char32_t ch : text.toUcs4())
        if (!metrics.inFontUcs4(ch))
            return false;
    return true;
}

} // namespace

bool someFontDraws(const QString &text)
{
    QStringList families;
    for (const QString &layoutFont : kLayoutFonts)
        families << QFont::substitutes(layoutFont);
    // A machine with another Japanese font still draws through Qt's fallback.
    families << QFontDatabase::families(QFontDatabase::Japanese);
    // Families that are not installed are skipped before a font is built; a family found both as a
    // substitute and as a Japanese family is checked twice.
    for (const QString &family : std::as_const(families))
        if (QFontDatabase::hasFamily(family) && familyDraws(family, text))
            return true;
    return false;
}

QString noJapaneseFontMessage()
{
    return QStringLiteral("No font on this computer can draw Japanese, so the program's words would show "
                          "as empty boxes.\nInstall the IPA fonts and start the program again:\n"
                          "    sudo apt install fonts-ipafont-mincho fonts-ipafont-gothic");
}

bool warnWithoutJapaneseFont(QWidget *parent, const CanDraw &canDraw, std::FILE *err)
{
    if (canDraw(kJapaneseSample))
        return false;
    std::fprintf(err, "fukisoku: no font draws Japanese; install fonts-ipafont-mincho and fonts-ipafont-gothic\n");
    // Flushed before the modal box opens, so the line shows while the box waits.
    std::fflush(err);
    showMessage(parent, noJapaneseFontMessage());
    return true;
}
