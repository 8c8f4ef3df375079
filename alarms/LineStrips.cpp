#include "alarms/LineStrips.h"

#include "alarms/SharedWork.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace LineStrips {
namespace {

constexpr qsizetype kSharedFrom = 8192; // segments; fewer are drawn by the painter itself
constexpr int kMinStripWidth = 64; // device pixels
// Each thread keeps an image as large as the shared one for its strips: larger images are
// drawn by the painter itself.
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

// The image this thread draws its strips on, kept for the next drawing of the same size.
QImage& OwnImage(const Job& job)
{
    thread_local QImage own;
    if (own.size() != job.size || own.format() != job.format)
        own = QImage(job.size, job.format);
    if (!own.isNull())
        own.setDevicePixelRatio(job.ratio);
    return own;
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
    QImage* image = segments >= kSharedFrom && SharedWork::Threads() > 1 ? SharedImage(painter) : nullptr;
    // More strips than threads: a thread that comes late finds the others took its share.
    const int strips = image ? std::min(2 * SharedWork::Threads(), image->width() / kMinStripWidth) : 0;
    Job job;
    if (image) {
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
    }
    if (strips < 2 || OwnImage(job).isNull()) {
        DrawInOne(painter, runs);
        return;
    }
    const int width = image->width();
    const auto columnOf = [width, strips](int strip) { return width * strip / strips; };
    // A strip whose thread had no memory for its image is drawn here after the others.
    std::vector<char> left(size_t(strips), 0);
    SharedWork::Run(strips, [&](int strip) {
        QImage& own = OwnImage(job);
        if (own.isNull())
            left[size_t(strip)] = 1;
        else
            DrawStrip(job, own, columnOf(strip), columnOf(strip + 1));
    });
    for (int strip = 0; strip < strips; ++strip)
        if (left[size_t(strip)])
            DrawStrip(job, OwnImage(job), columnOf(strip), columnOf(strip + 1));
}

} // namespace LineStrips
