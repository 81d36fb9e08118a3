#include "windows/window_look.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

void setBackground(QWidget *area, const QColor &colour, const QString &picture)
{
    // One pixmap the size of the area: the colour, then the picture at (0, 0).
    // A texture brush of it starts at the area's top-left corner.
    QPixmap canvas(area->size());
    canvas.fill(colour);
    {
        QPainter painter(&canvas);
        painter.drawPixmap(0, 0, QPixmap(picture));
    }
    QPalette palette = area->palette();
    palette.setBrush(QPalette::Window, QBrush(canvas));
    area->setPalette(palette);
    area->setAutoFillBackground(true);
}
