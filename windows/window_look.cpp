#include "windows/window_look.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <utility>

namespace {

std::atomic<int> decodedAhead{0};
std::atomic<int> decodedInPlace{0};

// Owns the background of one area: builds its canvas, and builds it again
// when the area's device pixel ratio changes (shown on, or moved to, a screen
// of another scale). A child of the area, so it lives exactly as long.
class BackgroundPainter : public QObject
{
public:
    // The first canvas takes its picture from `ahead` when it can; the
    // painter keeps no hold on it.
    BackgroundPainter(QWidget *area, const QColor &colour, const QString &picture, BackgroundDecode *ahead)
        : QObject(area)
        , area(area)
        , colour(colour)
        , picture(picture)
    {
        setObjectName(QStringLiteral("backgroundPainter"));
        area->installEventFilter(this);
        paint(ahead);
    }

    void paint(BackgroundDecode *ahead = nullptr)
    {
        const qreal ratio = area->devicePixelRatioF();
        const QPixmap shown = loadBackground(picture, ratio, area->size(), ahead);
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

namespace {

void paintBackground(QWidget *area, const QColor &colour, const QString &picture, BackgroundDecode *ahead)
{
    delete area->findChild<QObject *>(QStringLiteral("backgroundPainter"), Qt::FindDirectChildrenOnly);
    new BackgroundPainter(area, colour, picture, ahead);
}

} // namespace

void setBackground(QWidget *area, const QColor &colour, const QString &picture)
{
    paintBackground(area, colour, picture, nullptr);
}

void setBackground(QWidget *area, const QColor &colour, BackgroundDecode &ahead)
{
    paintBackground(area, colour, ahead.path(), &ahead);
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

BackgroundDecode::BackgroundDecode(const QString &path, qreal ratio)
    : picture(path)
    , file(pictureFileFor(path, ratio))
    , decoder([this] { decode(); })
{
}

BackgroundDecode::~BackgroundDecode()
{
    stopping = true;
    if (decoder.joinable())  // not when the picture has been taken
        decoder.join();
}

void BackgroundDecode::decode()
{
    if (stopping)
        return;
    QImageReader reader(file);
    if (!reader.size().isValid() || stopping)  // the header read
        return;
    QImage whole;
    if (reader.read(&whole) && !stopping) {
        decoded = std::move(whole);
        ++decodedAhead;
    }
}

std::optional<QImage> BackgroundDecode::take(const QString &wanted)
{
    if (taken || wanted != file)
        return std::nullopt;
    decoder.join();
    taken = true;
    return std::exchange(decoded, QImage());
}

QPixmap loadBackground(const QString &path, qreal ratio, QSize shown, BackgroundDecode *ahead)
{
    const QString file = pictureFileFor(path, ratio);
    // Without an area size there is nothing to cut, and the picture decoded
    // ahead stays for the draw that has one.
    const std::optional<QImage> whole = ahead && shown.isValid() ? ahead->take(file) : std::nullopt;
    if (!whole || whole->isNull()) {
        ++decodedInPlace;
        return loadPicture(path, ratio, shown);
    }
    const int pictureRatio = file != path ? 2 : 1;
    return atPictureRatio(whole->copy(shownRect(whole->size(), shown, pictureRatio)), pictureRatio);
}

BackgroundDecodeCounts backgroundDecodeCounts()
{
    return {decodedAhead.load(), decodedInPlace.load()};
}
