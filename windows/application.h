#pragma once

#include <QString>

class QApplication;

// The program's own title, shown on the menu and on every message box.
inline const QString kProgramTitle = QStringLiteral("不規則動詞");

// Registers the Japanese font substitutes (once), marks the program's locale
// as Japanese so that kanji take their Japanese glyph shapes, and sets the
// window icon.
void setUpApplication(QApplication &app);
