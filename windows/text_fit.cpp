#include "windows/text_fit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>

#include <cmath>

namespace {

// Where a label keeps the style sheet it was laid out with, and the point
// size that sheet gives it.
constexpr char kOwnStyleSheet[] = "fukisokuOwnStyleSheet";
constexpr char kOwnPointSize[] = "fukisokuOwnPointSize";

qreal widestLine(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The width a label gives its text: its contents less margin and indent.
qreal textWidthOf(QLabel *label)
{
    const int margins = 2 * label->margin() + qMax(0, label->indent());
    return label->contentsRect().width() - margins;
}

// The style sheet writes sizes with two decimals; rounding down keeps a size
// that fits fitting once written.
qreal writableSize(qreal size)
{
    return std::floor(size * 100) / 100;
}

}  // namespace

qreal fittingPointSize(const QFont &font, const QString &text, qreal width, qreal minimumPointSize)
{
    const qreal ownSize = font.pointSizeF();
    const qreal ownWidth = widestLine(font, text);
    if (ownWidth <= width || ownSize <= minimumPointSize)
        return ownSize;
    // Widths grow about in step with the size; hinting makes small steps
    // uneven, so the first guess is checked and lowered until it fits.
    QFont smaller = font;
    qreal size = qMax(minimumPointSize, writableSize(ownSize * width / ownWidth));
    for (;;) {
        smaller.setPointSizeF(size);
        if (widestLine(smaller, text) <= width || size <= minimumPointSize)
            return size;
        size = qMax(minimumPointSize, writableSize(size * 0.98));
    }
}

void setFittingText(QLabel *label, const QString &text)
{
    if (!label->property(kOwnStyleSheet).isValid()) {
        label->ensurePolished();
        label->setProperty(kOwnStyleSheet, label->styleSheet());
        label->setProperty(kOwnPointSize, label->font().pointSizeF());
    }
    const QString ownStyleSheet = label->property(kOwnStyleSheet).toString();
    const qreal ownSize = label->property(kOwnPointSize).toReal();
    // Measured at the label's own size whatever it draws at now, so that a
    // label changes its style sheet (and is polished again) only when the
    // size it needs changes.
    QFont font = label->font();
    font.setPointSizeF(ownSize);
    const qreal size = fittingPointSize(font, text, textWidthOf(label));
    QString styleSheet = ownStyleSheet;
    if (size < ownSize) {
        if (!styleSheet.trimmed().isEmpty() && !styleSheet.trimmed().endsWith(u';'))
            styleSheet += u';';
        styleSheet += QStringLiteral(" font-size: %1pt;").arg(size, 0, 'f', 2);
    }
    if (label->styleSheet() != styleSheet)
        label->setStyleSheet(styleSheet);
    label->setText(text);
}

qreal drawnPointSize(QLabel *label)
{
    label->ensurePolished();
    return label->font().pointSizeF();
}
