#include "alarms/LineStrips.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstring>

namespace LineStrips {
namespace {

constexpr qsizetype kSharedFrom = 8192; // segments; fewer are drawn by the painter itself
constexpr int kMaxStrips = 8;
constexpr int kMinStripWidth = 64; // device pixels
// Each strip draws into an image as large as the shared one, of which it fills only its own
// columns: larger images are drawn by the painter itself.
constexpr qsizetype kMaxSharedBytes = 32 << 20;

void DrawInOne(QPainter& painter, const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.count == 0)
            continue;
        painter.setPen(run.pen);
        painter.drawLines(run.segments, int(run.count));
    }
}

// What every strip needs of the image and of the painter drawing into it.
struct Job
{
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int bytesPerPixel = 0;
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    qreal ratio = 1;
    QTransform world;
    Clip clip;
    QPainter::RenderHints hints;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    qreal opacity = 1;
    const std::vector<Run>* runs = nullptr;
};

void CopyColumns(const uchar* from, qsizetype fromLine, uchar* to, qsizetype toLine, int rows, int column,
                 int columns, int bytesPerPixel)
{
    const size_t offset = size_t(column) * size_t(bytesPerPixel);
    const size_t bytes = size_t(columns) * size_t(bytesPerPixel);
    for (int y = 0; y < rows; ++y)
        std::memcpy(to + y * toLine + offset, from + y * fromLine + offset, bytes);
}

// The runs' segments that may touch the columns from left to right (in the painter's units).
std::pair<const QLineF*, const QLineF*> Within(const Run& run, double left, double right)
{
    const QLineF* begin = run.segments;
    const QLineF* end = run.segments + run.count;
    if (!run.ascending)
        return {begin, end};
    begin = std::partition_point(begin, end, [left](const QLineF& s) { return s.p2().x() < left; });
    end = std::partition_point(begin, end, [right](const QLineF& s) { return s.p1().x() <= right; });
    return {begin, end};
}

// Draws the columns keepFrom to keepTo (device pixels) of the image on own, an image of the
// same size, and puts them back. The painter there has the same device and clip as the one of
// the shared image: a line cut short by a nearer edge is drawn otherwise along its length.
void DrawStrip(const Job& job, QImage& own, int keepFrom, int keepTo)
{
    const int rows = job.size.height();
    CopyColumns(job.bits, job.bytesPerLine, own.bits(), own.bytesPerLine(), rows, keepFrom, keepTo - keepFrom,
                job.bytesPerPixel);
    {
        QPainter painter(&own);
        painter.setRenderHints(job.hints);
        painter.setCompositionMode(job.mode);
        painter.setOpacity(job.opacity);
        painter.setWorldTransform(job.clip.at);
        painter.setClipRect(job.clip.rect);
        painter.setWorldTransform(job.world);
        const QRectF kept = job.world.inverted().mapRect(
            QRectF(keepFrom / job.ratio, 0, (keepTo - keepFrom) / job.ratio, 1));
        const double scale = job.world.m11() * job.ratio; // device pixels a unit
        for (const Run& run : *job.runs) {
            // How far from its line a segment's pixels reach, in the painter's units.
            const double reach = (run.pen.isCosmetic() ? run.pen.widthF() / scale : run.pen.widthF()) + 2 / scale;
            const auto [first, last] = Within(run, kept.left() - reach, kept.right() + reach);
            if (first == last)
                continue;
            painter.setPen(run.pen);
            painter.drawLines(first, int(last - first));
        }
    }
    CopyColumns(own.constBits(), own.bytesPerLine(), job.bits, job.bytesPerLine, rows, keepFrom,
                keepTo - keepFrom, job.bytesPerPixel);
}

// The image painter draws into directly, when strips can be drawn beside it.
QImage* SharedImage(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster || painter.viewTransformEnabled())
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // The painter writes into the image's own pixels; a shared image is left to it.
    if (image->depth() != 32 || !image->isDetached() || image->sizeInBytes() > kMaxSharedBytes)
        return nullptr;
    const QTransform& world = painter.worldTransform();
    if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0)
        return nullptr;
    return image;
}

} // namespace

void Draw(QPainter& painter, const Clip& clip, const std::vector<Run>& runs)
{
    qsizetype segments = 0;
    for (const Run& run : runs)
        segments += run.count;
    QImage* image = segments >= kSharedFrom ? SharedImage(painter) : nullptr;
    const int strips = image ? std::min({QThread::idealThreadCount(), kMaxStrips, image->width() / kMinStripWidth}) : 0;
    if (strips < 2) {
        DrawInOne(painter, runs);
        return;
    }
    Job job;
    job.bits = const_cast<uchar*>(image->constBits()); // where the painter draws: no detach
    job.bytesPerLine = image->bytesPerLine();
    job.bytesPerPixel = image->depth() / 8;
    job.size = image->size();
    job.format = image->format();
    job.ratio = image->devicePixelRatio();
    job.world = painter.worldTransform();
    job.clip = clip;
    job.hints = painter.renderHints();
    job.mode = painter.compositionMode();
    job.opacity = painter.opacity();
    job.runs = &runs;
    // The strips' images first: without memory for them the painter draws alone.
    std::vector<QImage> own;
    own.reserve(size_t(strips));
    for (int s = 0; s < strips; ++s) {
        QImage& strip = own.emplace_back(job.size, job.format);
        if (strip.isNull()) {
            DrawInOne(painter, runs);
            return;
        }
        strip.setDevicePixelRatio(job.ratio);
    }
    const int width = image->width();
    QSemaphore done;
    for (int s = 1; s < strips; ++s) {
        const int keepFrom = width * s / strips;
        const int keepTo = width * (s + 1) / strips;
        QImage* strip = &own[size_t(s)];
        QThreadPool::globalInstance()->start([&job, &done, strip, keepFrom, keepTo] {
            DrawStrip(job, *strip, keepFrom, keepTo);
            done.release();
        });
    }
    DrawStrip(job, own.front(), 0, width / strips);
    done.acquire(strips - 1);
}

} // namespace LineStrips
