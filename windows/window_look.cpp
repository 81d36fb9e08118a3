#include "windows/window_look.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <future>
#include <optional>

namespace {

// The one background being decoded ahead (decodeBackgroundAhead): its file
// and the whole picture to come. Touched by the UI thread only.
struct DecodingAhead {
    QString file;
    std::future<QImage> picture;
};

DecodingAhead &decodingAhead()
{
    static DecodingAhead slot;
    return slot;
}

// The whole picture in `file` when it is the one being decoded ahead; the
// slot is left empty.
std::optional<QImage> takeDecodedAhead(const QString &file)
{
    DecodingAhead &ahead = decodingAhead();
    if (!ahead.picture.valid() || ahead.file != file)
        return std::nullopt;
    ahead.file.clear();
    return ahead.picture.get();
}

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
        const QPixmap shown = loadBackground(picture, ratio, area->size());
        QPalette palette = area->palette();
        palette.setBrush(QPalette::Window, QBrush(coversArea(shown, ratio) ? shown : canvas(shown, ratio)));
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
    // A texture brush starts at the area's top-left corner: an opaque
    // picture at the area's own ratio that covers it is the brush itself.
    bool coversArea(const QPixmap &shown, qreal ratio) const
    {
        const QSizeF size = shown.deviceIndependentSize();
        return !shown.hasAlphaChannel() && shown.devicePixelRatio() == ratio && size.width() >= area->width()
            && size.height() >= area->height();
    }

    // One pixmap the size of the area in device pixels: the colour, then the
    // picture at (0, 0), scaled to the area's ratio.
    QPixmap canvas(const QPixmap &shown, qreal ratio) const
    {
        QPixmap canvas(area->size() * ratio);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(colour);
        QPainter painter(&canvas);
        painter.drawPixmap(0, 0, shown);
        return canvas;
    }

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

namespace {

// The part of a picture of `size` that shows in an area of `shown` 1x
// pixels from the top-left corner.
QRect shownRect(QSize size, QSize shown, int pictureRatio)
{
    return QRect(QPoint(0, 0), shown * pictureRatio).intersected(QRect(QPoint(0, 0), size));
}

QPixmap atPictureRatio(const QImage &image, int pictureRatio)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    if (pictureRatio != 1)
        pixmap.setDevicePixelRatio(pictureRatio);
    return pixmap;
}

} // namespace

QPixmap loadPicture(const QString &path, qreal ratio, QSize shown)
{
    const QString file = pictureFileFor(path, ratio);
    const int pictureRatio = file != path ? 2 : 1;
    QImageReader reader(file);
    if (shown.isValid() && reader.supportsOption(QImageIOHandler::ClipRect)) {
        const QRect part = shownRect(reader.size(), shown, pictureRatio);
        if (part.isValid())
            reader.setClipRect(part);
    }
    return atPictureRatio(reader.read(), pictureRatio);
}

void decodeBackgroundAhead(const QString &path, qreal ratio)
{
    const QString file = pictureFileFor(path, ratio);
    DecodingAhead &ahead = decodingAhead();
    ahead.file = file;
    ahead.picture = std::async(std::launch::async, [file] { return QImageReader(file).read(); });
}

QPixmap loadBackground(const QString &path, qreal ratio, QSize shown)
{
    if (!shown.isValid())
        return loadPicture(path, ratio, shown);
    const QString file = pictureFileFor(path, ratio);
    const std::optional<QImage> whole = takeDecodedAhead(file);
    if (!whole)
        return loadPicture(path, ratio, shown);
    const int pictureRatio = file != path ? 2 : 1;
    return atPictureRatio(whole->copy(shownRect(whole->size(), shown, pictureRatio)), pictureRatio);
}
