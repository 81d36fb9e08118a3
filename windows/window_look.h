#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

class QWidget;

// A window's background, decoded whole on a thread of its own while the
// window builds its controls; the window's setBackground takes it. Each
// window owns one as a member, so it is made before setupUi and never
// outlives the window. A window closed before its background is taken stops
// the decoding: the thread looks at a stop flag between its steps (opening
// the file, reading its header, decoding it), so the destructor's join waits
// for one step at most.
class BackgroundDecode
{
public:
    // Starts decoding `path` as drawn at device pixel ratio `ratio`.
    BackgroundDecode(const QString &path, qreal ratio);
    ~BackgroundDecode();
    BackgroundDecode(const BackgroundDecode &) = delete;
    BackgroundDecode &operator=(const BackgroundDecode &) = delete;

    // The picture asked for (":/resources/name.jpg").
    QString path() const { return picture; }

    // Waits for the decoding and hands the whole picture over, once, when
    // it is of `file` (pictureFileFor of the path and ratio asked for);
    // nothing otherwise.
    std::optional<QImage> take(const QString &file);

private:
    void decode();

    const QString picture;
    const QString file;  // what the thread decodes
    std::atomic<bool> stopping{false};
    QImage decoded;  // written by the thread until it is joined
    bool taken = false;
    std::thread decoder;
};

// Fills `area` with `colour` and draws `picture` over it from the top-left
// corner, unscaled: a picture larger than the area shows only its top-left part.
// The canvas is built at the area's device pixel ratio, from the picture's
// @2x version on a scaled screen, and again whenever the area moves to a
// screen of another ratio.
void setBackground(QWidget *area, const QColor &colour, const QString &picture);
// The same with the picture of `ahead`, taken from it when it has been
// decoded at the area's ratio.
void setBackground(QWidget *area, const QColor &colour, BackgroundDecode &ahead);

// The file that draws `path` (":/resources/name.png") without scaling it up
// at device pixel ratio `ratio`: its @2x version ("name@2x.png") when the
// ratio is above 1 and that file exists, otherwise `path` itself.
QString pictureFileFor(const QString &path, qreal ratio);

// That file loaded, its device pixel ratio set (2 for an @2x file), so that
// it is drawn at the size of the 1x picture. With a valid `shown` (in 1x
// pixels, from the top-left corner) only that part is decoded: the same
// pixels there, sooner.
QPixmap loadPicture(const QString &path, qreal ratio, QSize shown = QSize());

// What setBackground draws: loadPicture(path, ratio, shown), taken from the
// picture decoded in `ahead` (if any) when it is that one.
QPixmap loadBackground(const QString &path, qreal ratio, QSize shown, BackgroundDecode *ahead = nullptr);

// For tests: how many backgrounds have been decoded in this process, on a
// BackgroundDecode's thread (whole) or by loadBackground itself.
struct BackgroundDecodeCounts {
    int ahead = 0;
    int inPlace = 0;
};
BackgroundDecodeCounts backgroundDecodeCounts();
