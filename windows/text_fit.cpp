#include "windows/text_fit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>

namespace {

// Where a label keeps the style sheet it was laid out with.
constexpr char kOwnStyleSheet[] = "fukisokuOwnStyleSheet";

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
    qreal size = qMax(minimumPointSize, ownSize * width / ownWidth);
    for (;;) {
        smaller.setPointSizeF(size);
        if (widestLine(smaller, text) <= width || size <= minimumPointSize)
            return size;
        size = qMax(minimumPointSize, size * 0.98);
    }
}

void setFittingText(QLabel *label, const QString &text)
{
    QVariant own = label->property(kOwnStyleSheet);
    if (!own.isValid()) {
        own = label->styleSheet();
        label->setProperty(kOwnStyleSheet, own);
    }
    const QString ownStyleSheet = own.toString();
    if (label->styleSheet() != ownStyleSheet)
        label->setStyleSheet(ownStyleSheet);
    label->ensurePolished();
    const QFont font = label->font();
    const qreal size = fittingPointSize(font, text, textWidthOf(label));
    if (size < font.pointSizeF())
        label->setStyleSheet(ownStyleSheet + QStringLiteral(" font-size: %1pt;").arg(size, 0, 'f', 2));
    label->setText(text);
}

qreal drawnPointSize(QLabel *label)
{
    label->ensurePolished();
    return label->font().pointSizeF();
}
