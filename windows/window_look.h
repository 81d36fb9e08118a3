#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Fills `area` with `colour` and draws `picture` over it from the top-left
// corner, unscaled: a picture larger than the area shows only its top-left part.
void setBackground(QWidget *area, const QColor &colour, const QString &picture);
