#pragma once

#include <QString>

class QFont;
class QLabel;

// Forms and rows of forms are drawn whole: a text that would not fit its
// label at the label's own font is drawn smaller — never larger, never cut
// off — and the label keeps its geometry.

// The largest point size, at most the font's own, at which every line of
// `text` in `font` is at most `width` pixels wide; the font's own size when
// the text fits. Never below `minimumPointSize`.
qreal fittingPointSize(const QFont &font, const QString &text, qreal width, qreal minimumPointSize = 1.0);

// Puts `text` in `label`, shrinking its font (through the label's style
// sheet, where the windows keep their fonts) only when the text would not
// fit; the next text that fits is drawn at the label's own size again.
void setFittingText(QLabel *label, const QString &text);

// The point size `label` draws its text at now.
qreal drawnPointSize(QLabel *label);
