#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QWidget;

// Fills `area` with `colour` and draws `picture` over it from the top-left
// corner, unscaled: a picture larger than the area shows only its top-left part.
// The canvas is built at the area's device pixel ratio, from the picture's
// @2x version on a scaled screen, and again whenever the area moves to a
// screen of another ratio.
void setBackground(QWidget *area, const QColor &colour, const QString &picture);

// The file that draws `path` (":/resources/name.png") without scaling it up
// at device pixel ratio `ratio`: its @2x version ("name@2x.png") when the
// ratio is above 1 and that file exists, otherwise `path` itself.
QString pictureFileFor(const QString &path, qreal ratio);

// That file loaded, its device pixel ratio set (2 for an @2x file), so that
// it is drawn at the size of the 1x picture. With a valid `shown` (in 1x
// pixels, from the top-left corner) only that part is decoded: the same
// pixels there, sooner.
QPixmap loadPicture(const QString &path, qreal ratio, QSize shown = QSize());

// Starts decoding the whole of `path` as drawn at `ratio` on a thread of its
// own, so that a window's background decodes while the window builds its
// controls; the window's setBackground of the same picture takes it. One
// picture at a time: a newer call replaces an older one not yet taken.
void decodeBackgroundAhead(const QString &path, qreal ratio);

// What setBackground draws: loadPicture(path, ratio, shown), taken from the
// picture decoded ahead when it is that one.
QPixmap loadBackground(const QString &path, qreal ratio, QSize shown);
