#pragma once

#include <QString>

#include <cstdio>
#include <functional>

class QWidget;

// Without a font that draws Japanese every label, button and meaning of the
// program is a row of empty boxes; the learner is told, in English (the one
// thing that can be drawn then), which packages to install, and the program
// goes on.

// Texts of the program that any font it draws with must hold.
inline const QString kJapaneseSample = QStringLiteral("不規則動詞現在形過去分詞の記録");

// Whether some font on this machine draws every character of `text`.
using CanDraw = std::function<bool(const QString &text)>;

// The real check: the fonts the window layouts name (through the substitutes
// set up at start-up), then any font that says it covers Japanese.
bool someFontDraws(const QString &text);

// The message shown when Japanese cannot be drawn.
QString noJapaneseFontMessage();

// When `canDraw` says the sample cannot be drawn: one line on `err` and a
// message box over `parent`; true then. Nothing otherwise.
bool warnWithoutJapaneseFont(QWidget *parent, const CanDraw &canDraw = someFontDraws,
                             std::FILE *err = stderr);
