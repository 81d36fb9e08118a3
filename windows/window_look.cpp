#include "windows/window_look.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace {

// Owns the background of one area: builds its canvas, and builds it again
// when the area's device pixel ratio changes (shown on, or moved to, a screen
// of another scale). A child of the area, so it lives exactly as long.
class BackgroundPainter : public QObject
{
public:
    BackgroundPainter(QWidget *area, const QColor &colour, const QString &picture)
        : QObject(area)
        , area(area)
        , colour(colour)
        , picture(picture)
    {
        setObjectName(QStringLiteral("backgroundPainter"));
        area->installEventFilter(this);
        paint();
    }

    void paint()
    {
        const qreal ratio = area->devicePixelRatioF();
        // One pixmap the size of the area in device pixels: the colour, then
        // the picture at (0, 0). A texture brush of it starts at the area's
        // top-left corner.
        QPixmap canvas(area->size() * ratio);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(colour);
        {
            QPainter painter(&canvas);
            painter.drawPixmap(0, 0, loadPicture(picture, ratio, area->size()));
        }
        QPalette palette = area->palette();
        palette.setBrush(QPalette::Window, QBrush(canvas));
        area->setPalette(palette);
        area->setAutoFillBackground(true);
        paintedRatio = ratio;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool mayHaveMoved = event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal;
        if (watched == area && mayHaveMoved && area->devicePixelRatioF() != paintedRatio)
            paint();
        return false;
    }

private:
    QWidget *area;
    QColor colour;
    QString picture;
    qreal paintedRatio = 0;
};

} // namespace

void setBackground(QWidget *area, const QColor &colour, const QString &picture)
{
    delete area->findChild<QObject *>(QStringLiteral("backgroundPainter"), Qt::FindDirectChildrenOnly);
    new BackgroundPainter(area, colour, picture);
}

QString pictureFileFor(const QString &path, qreal ratio)
{
    if (ratio <= 1.0)
        return path;
    const QFileInfo file(path);
    const QString doubled = file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("@2x.")
        + file.suffix();
    return QFileInfo::exists(doubled) ? doubled : path;
}

QPixmap loadPicture(const QString &path, qreal ratio, QSize shown)
{
    const QString file = pictureFileFor(path, ratio);
    const int pictureRatio = file != path ? 2 : 1;
    QImageReader reader(file);
    if (shown.isValid() && reader.supportsOption(QImageIOHandler::ClipRect)) {
        const QRect part = QRect(QPoint(0, 0), shown * pictureRatio).intersected(QRect(QPoint(0, 0), reader.size()));
        if (part.isValid())
            reader.setClipRect(part);
    }
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    if (file != path)
        pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}
