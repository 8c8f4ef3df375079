/*
 * Shows a drawing page in a graphics view and lets callers and the mouse edit it. The page owns
 * the objects; the scene holds one item per top-level object, pointing into the page and stacked
 * in page order, so items must go before their objects do. An edit changes the object, refreshes
 * or rebuilds items, then calls markChanged, which sets the modified flag, takes an undo step and
 * emits the signals. Scene coordinates are drawing units, while the mouse signals and several
 * calls use page pixels.
 */
#include "drawing/DrawingControl.h"

#include "drawing/DrawingItem.h"
#include "drawing/DrawingLimits.h"
#include "drawing/DrawingMime.h"
#include "drawing/FileWriter.h"
#include "drawing/PageFile.h"
#include "drawing/PictureFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgGenerator>
#include <QUndoStack>

namespace {

// Hits are this many pixels wide, whatever the page's scale; handles are the page's marker size.
constexpr double kHitPixels = 3.0;
// Pasted objects land this many units right of and below their originals.
constexpr double kPasteOffset = 10.0;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Takes the top-level objects out of a page read for merging or pasting.
std::vector<std::unique_ptr<DrawingObject>> takeAll(DrawingPage& page)
{
    std::vector<std::unique_ptr<DrawingObject>> objects;
    while (page.count() > 0)
        objects.push_back(page.take(page.objects().front()->id()));
    return objects;
}

} // namespace

DrawingControl::DrawingControl(QWidget* parent)
    : QGraphicsView(parent), m_scene(new QGraphicsScene(this)), m_painter(1.0, false)
{
    setScene(m_scene);
    m_scene->setBackgroundBrush(Qt::white);
    // No index: a tree over the items takes each changed item out and in again, which on a
    // large page costs more than the walk over the items that painting does without one.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    // Without tracking, moves arrive only while a button is down, and the cursor, hover and
    // activity handling in handleMove would not run.
    setMouseTracking(true);
    setAcceptDrops(true);
    setDragMode(QGraphicsView::NoDrag);
    // This limit holds for every image reader in the process, not just for this control.
    QImageReader::setAllocationLimit(kPictureAllocationLimitMb);
    applyGeometry();
}

DrawingControl::~DrawingControl() = default;

// The scene owns the items and deletes them in clear(), so m_items must be emptied with it or it
// would hold dangling pointers. Call this before the page or its objects go away.
void DrawingControl::detachItems()
{
    m_framesFor.reset();
    m_scene->clear();
    m_items.clear();
}

// Starts an empty page and forgets what refers to the old one: items, current object, last hit,
// selection and display size. Undo is reset last, when the new page is complete.
void DrawingControl::newPage(const QRectF& logical, const QSizeF& pixels)
{
    finishTextEdit(false);
    // The items point into the page: they go first.
    detachItems();
    m_page = DrawingPage();
    m_page.setLogicalRect(logical);
    m_page.setPixelSize(pixels);
    m_current = kNoObject;
    m_lastHit = kNoObject;
    m_selection.clear();
    m_modified = false;
    m_displaySize = QSizeF();
    applyGeometry();
    resetUndo();
}

// Silently ignores a rectangle that is out of range or equal to the present one. The size test is
// a negation so that a width or height that is not a number fails it too. A side may be twice the
// largest coordinate because the page can run from minus that value to plus it.
void DrawingControl::setLogicalRect(const QRectF& rect)
{
    // Only what a page file can hold.
    const double side = 2 * DrawingLimits::kMaxCoordinate;
    if (!(rect.width() >= 1e-3 && rect.width() <= side && rect.height() >= 1e-3 && rect.height() <= side) ||
        std::abs(rect.left()) > DrawingLimits::kMaxCoordinate || std::abs(rect.top()) > DrawingLimits::kMaxCoordinate ||
        rect == m_page.logicalRect())
        return;
    m_page.setLogicalRect(rect);
    applyGeometry();
    markChanged();
}

void DrawingControl::setPixelSize(const QSizeF& size)
{
    const double most = DrawingLimits::kMaxPixelSide;
    if (!(size.width() >= 1 && size.width() <= most && size.height() >= 1 && size.height() <= most) ||
        size == m_page.pixelSize())
        return;
    m_page.setPixelSize(size);
    applyGeometry();
    markChanged();
}

// Must run after a change of page rectangle, pixel size or display size, since the view scale and
// painter are derived from them. With 2 units per pixel and a display twice as wide as the page's
// pixels, the zoom is 2 and the view scale 2 / 2 = 1.
void DrawingControl::applyGeometry()
{
    m_scene->setSceneRect(m_page.logicalRect());
    // The display size zooms the page's pixels; without one the page shows at its own size.
    const QSizeF pixels = m_page.pixelSize();
    const double zoomX = m_displaySize.width() > 0 ? m_displaySize.width() / pixels.width() : 1.0;
    const double zoomY = m_displaySize.height() > 0 ? m_displaySize.height() / pixels.height() : 1.0;
    setTransform(QTransform::fromScale(zoomX / m_page.unitsPerPixelX(),
                                       zoomY / m_page.unitsPerPixelY()));
    // The items keep a pointer to m_painter, so a new painter is assigned into the same member and
    // reaches them all.
    m_painter = ObjectPainter(m_page.unitsPerPixelX(), m_showHidden);
    rebuild();
}

// Makes a new item for each top-level object, with its place in the page as z value, so that page
// order is drawing order. The selection keeps only ids that have an item, while the current object
// may also sit inside a group and only has to exist in the page.
void DrawingControl::rebuild()
{
    detachItems();
    for (int i = 0; i < m_page.count(); ++i) {
        DrawingObject* object = m_page.objects()[std::size_t(i)].get();
        auto* item = new DrawingItem(object, &m_painter);
        item->setZValue(i);
        m_scene->addItem(item);
        m_items.insert(object->id(), item);
    }
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                     [&](int id) { return !m_items.contains(id); }),
                      m_selection.end());
    if (!m_page.find(m_current))
        m_current = kNoObject;
    viewport()->update();
}

// An object inside a group has no item of its own, so the item of its top-level object is
// refreshed. The cached selection frames are dropped because the bounds may have changed.
void DrawingControl::refreshObject(int id)
{
    DrawingObject* top = m_page.topLevelOf(id);
    if (!top)
        return;
    m_framesFor.reset();
    if (DrawingItem* item = m_items.value(top->id())) {
        ++m_repaintRequests;
        item->refresh();
    }
}

// Closes a lasting edit. Links are followed before the undo step is taken, so that the step sees
// the page with its linked objects in place, and listeners are told last, when the page is already
// marked modified.
void DrawingControl::markChanged()
{
    m_framesFor.reset();
    followLinks();
    m_modified = true;
    takeUndoStep();
    notifyChanged();
}

void DrawingControl::notifyChanged()
{
    emit changed();
    emit changeNotified(1);
}

// Pixels here are the page's own, without the display zoom. With the left edge at 100 and 2 units
// per pixel, pixel 10 is 100 + 10 * 2 = 120; drawingToPixelX turns 120 back into 10.
double DrawingControl::pixelToDrawingX(double x) const
{
    return m_page.logicalRect().left() + x * m_page.unitsPerPixelX();
}

double DrawingControl::pixelToDrawingY(double y) const
{
    return m_page.logicalRect().top() + y * m_page.unitsPerPixelY();
}

double DrawingControl::drawingToPixelX(double x) const
{
    return (x - m_page.logicalRect().left()) / m_page.unitsPerPixelX();
}

double DrawingControl::drawingToPixelY(double y) const
{
    return (y - m_page.logicalRect().top()) / m_page.unitsPerPixelY();
}

// Reads into a separate page, so a page file that cannot be read leaves the present one untouched.
// Replace swaps the page, resets undo and counts as unmodified; the other modes add to the page as
// one change and also accept a picture file.
bool DrawingControl::load(const QString& path, LoadMode mode, QString* error)
{
    if (mode == LoadMode::Merge || mode == LoadMode::Picture) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, file.errorString());
            return false;
        }
        const QByteArray head = file.peek(64);
        file.close();
        if (!PageFile::LooksLikePage(head))
            return mergePicture(path, error);
    }
    DrawingPage read;
    if (!PageFile::Read(path, read, error))
        return false;
    if (mode == LoadMode::Replace) {
        finishTextEdit(false);
        // Building the items is what takes time on a large page.
        const int steps = read.count();
        emit progress(steps, 1);
        detachItems();
        m_page = std::move(read);
        m_current = kNoObject;
        m_lastHit = kNoObject;
        m_selection.clear();
        m_displaySize = QSizeF();
        applyGeometry();
        m_modified = false;
        resetUndo();
        emit progress(steps, 2);
        emit progress(0, 0);
        return true;
    }
    // A merged page comes in as one object, so the caller can move it and send it back.
    std::vector<std::unique_ptr<DrawingObject>> objects = takeAll(read);
    if (objects.size() > 1) {
        auto group = std::make_unique<DrawingObject>(kNoObject, ObjectKind::Group);
        for (auto& object : objects)
            group->addChild(std::move(object));
        // The moved-from entries are null pointers and must not reach addAll.
        objects.clear();
        objects.push_back(std::move(group));
    }
    m_page.dropLive();
    adopt(m_page.addAll(std::move(objects)));
    return true;
}

bool DrawingControl::mergePicture(const QString& path, QString* error)
{
    // By content: a bitmap named .dib has its file header, which Qt's dib reader refuses.
    const PictureFile picture = PictureFile::Read(path, error);
    if (picture.image.isNull())
        return false;
    return addPicture(picture.image, picture.data);
}

bool DrawingControl::addPicture(const QImage& picture, const QByteArray& data)
{
    auto object = std::make_unique<DrawingObject>(kNoObject, ObjectKind::Picture);
    const QPointF origin = m_page.logicalRect().topLeft();
    object->setRect(QRectF(origin, QSizeF(picture.width() * m_page.unitsPerPixelX(),
                                          picture.height() * m_page.unitsPerPixelY())));
    object->setPicture(picture, data);
    m_page.dropLive();
    adopt({m_page.add(std::move(object))});
    return true;
}

// Objects just added on top: shown, selected, the last one current.
void DrawingControl::adopt(const QList<int>& ids)
{
    // Fitted before rebuild, so the items are made from the final positions.
    for (int id : ids) {
        if (DrawingObject* object = m_page.find(id))
            keepInside(*object);
    }
    rebuild();
    // Set directly, without the checks of setSelection, so the ids must be top-level objects of
    // the page.
    m_selection = ids;
    if (!ids.isEmpty())
        m_current = ids.last();
    markChanged();
}

// The flag is cleared only after a successful write; after a failed one it stays as it was.
bool DrawingControl::save(const QString& path, QString* error)
{
    if (!PageFile::Write(path, m_page, error))
        return false;
    m_modified = false;
    return true;
}

// Stretches source over target without keeping its proportions. The scene draws itself here, not
// the view, so what drawBackground and drawForeground add, such as the grid, the background
// picture and the selection marks, is absent; print and the bitmap export paint that picture
// themselves.
void DrawingControl::renderScene(QPainter& painter, const QRectF& target, const QRectF& source) const
{
    // Drawn afresh, not from the screen's cached pictures, so that texts stay texts and every
    // resolution gets its own drawing.
    QHash<QGraphicsItem*, QGraphicsItem::CacheMode> modes;
    for (DrawingItem* item : m_items) {
        modes.insert(item, item->cacheMode());
        item->setCacheMode(QGraphicsItem::NoCache);
    }
    m_scene->render(&painter, target, source, Qt::IgnoreAspectRatio);
    // The cache modes go back, or the screen would from then on redraw the items uncached.
    for (auto it = modes.cbegin(); it != modes.cend(); ++it)
        it.key()->setCacheMode(it.value());
}

void DrawingControl::print(QPainter& painter, const QRectF& target) const
{
    const QRectF& logical = m_page.logicalRect();
    if (!m_page.settings().backgroundPicture.isNull() && !logical.isEmpty()) {
        // Maps drawing units onto the target: a page of 1000 units on a target 500 wide is scaled
        // by 0.5, and its left edge lands on the target's left edge.
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(target.width() / logical.width(), target.height() / logical.height());
        painter.translate(-logical.topLeft());
        paintBackgroundPicture(painter);
        painter.restore();
        const QBrush sceneBrush = m_scene->backgroundBrush();
        // The scene's white brush would otherwise cover the picture just painted.
        m_scene->setBackgroundBrush(Qt::NoBrush);
        renderScene(painter, target, m_page.logicalRect());
        m_scene->setBackgroundBrush(sceneBrush);
        return;
    }
    renderScene(painter, target, m_page.logicalRect());
}

namespace {

// Passes the generator's SVG on, with the size in its header in pixels (the picture's size)
// where the generator gives millimetres. The header is held back until it is whole.
class SvgSizeInPixels : public QIODevice
{
public:
    SvgSizeInPixels(QIODevice& target, const QSize& size) : m_target(target), m_size(size) {}

    // Writes what is held back; the reason of a failed write, empty when none.
    QString finish()
    {
        // Needed when the output ended before the header was recognised.
        if (!m_headWritten)
            writeHead();
        return m_failed ? m_target.errorString() : QString();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Collects the start until the first group element shows that the header is complete, or until
    // more than 64 KiB have gathered, so the header is not held back without end. A short write
    // counts as failed, and after a failure nothing more reaches the target.
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_headWritten) {
            m_failed = m_failed || m_target.write(data, length) != length;
        } else {
            m_head.append(data, length);
            if (m_head.contains("<g ") || m_head.size() > kHeadLimit)
                writeHead();
        }
        return m_failed ? -1 : length;
    }

private:
    static constexpr qsizetype kHeadLimit = 64 * 1024;

    // For a picture of 800 by 600 the millimetre pair becomes width="800" height="600"; a head
    // without such a pair keeps its size. Later data then goes straight through.
    void writeHead()
    {
        static const QRegularExpression millimetres(QStringLiteral(R"(width="[0-9.]+mm" height="[0-9.]+mm")"));
        QString head = QString::fromUtf8(m_head);
        head.replace(millimetres,
                     QStringLiteral(R"(width="%1" height="%2")").arg(m_size.width()).arg(m_size.height()));
        const QByteArray bytes = head.toUtf8();
        m_failed = m_failed || m_target.write(bytes) != bytes.size();
        m_head.clear();
        m_headWritten = true;
    }

    QIODevice& m_target;
    QSize m_size;
    QByteArray m_head;
    bool m_headWritten = false;
    bool m_failed = false;
};

// Refuses a picture of the page larger than the control makes.
bool fitsRender(double width, double height, QString* error)
{
    if (DrawingLimits::FitsMegabytes(width, height, DrawingLimits::kMaxRenderMb))
        return true;
    setError(error, QStringLiteral("een afbeelding van %1 x %2 pixels zou meer dan %3 MB geheugen innemen")
                        .arg(qRound64(width))
                        .arg(qRound64(height))
                        .arg(DrawingLimits::kMaxRenderMb));
    return false;
}

} // namespace

bool DrawingControl::fitsPrint(QString* error) const
{
    // The page at its own size bounds what printing it takes (a preview draws it as a picture);
    // a printer's resolution adds none, since the page goes to it as a drawing.
    return fitsRender(pixelSize().width(), pixelSize().height(), error);
}

// Keeps the size the page has on screen by scaling with the ratio of resolutions: on a 600 dpi
// printer and a 96 dpi screen the factor is 6.25, so 800 pixels become 5000. A screen resolution
// reported as zero gives factor 1.
bool DrawingControl::printAtScreenSize(QPaintDevice& device, QString* error) const
{
    const double factorX = logicalDpiX() > 0 ? double(device.logicalDpiX()) / logicalDpiX() : 1.0;
    const double factorY = logicalDpiY() > 0 ? double(device.logicalDpiY()) / logicalDpiY() : 1.0;
    const QSizeF original = pixelSize();
    // Checked before the painter begins, so a refused page starts no print job.
    if (!fitsPrint(error))
        return false;
    const QSizeF size(std::floor(original.width() * factorX), std::floor(original.height() * factorY));
    QPainter painter;
    if (!painter.begin(&device)) {
        setError(error, QStringLiteral("er kan niet op de printer getekend worden"));
        return false;
    }
    print(painter, QRectF(QPointF(0, 0), size));
    return painter.end();
}

// Renders the chosen area at the chosen size, either to an SVG written straight to the file or to
// a bitmap encoded in memory first, so a failed encoding does not touch the file.
bool DrawingControl::exportPicture(const QString& path, PictureFormat format, QString* error) const
{
    // A zero size is the page's own, an empty area the whole drawing.
    const QSize pageSize = m_page.pixelSize().toSize();
    // Width and height fall back separately: 400 by 0 on a page of 800 by 600 gives 400 by 600,
    // with the drawing squeezed to fit.
    const QSize size(m_export.size.width() > 0 ? m_export.size.width() : pageSize.width(),
                     m_export.size.height() > 0 ? m_export.size.height() : pageSize.height());
    const QRectF source = m_export.area.isEmpty() ? m_page.logicalRect() : m_export.area;
    // A drawing (SVG) takes no memory by its size; a bitmap does.
    if (format != PictureFormat::Svg && !fitsRender(size.width(), size.height(), error))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == PictureFormat::Svg) {
        // Straight into the file: a large page makes a large drawing.
        return FileWriter::WriteWith(
            path,
            [&](QIODevice& file) {
                SvgSizeInPixels output(file, size);
                output.open(QIODevice::WriteOnly);
                QSvgGenerator generator;
                generator.setOutputDevice(&output);
                generator.setSize(size);
                generator.setViewBox(QRect(QPoint(0, 0), size));
                QPainter painter(&generator);
                renderScene(painter, QRectF(QPointF(0, 0), size), source);
                // The generator completes its output when painting ends, so finish must come after
                // this.
                painter.end();
                return output.finish();
            },
            error);
    }
    // Bitmaps, JPEG and icons have no transparency: they get the page's colour behind.
    const bool alpha = format == PictureFormat::Png;
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        setError(error, QStringLiteral("de afbeelding is te groot"));
        return false;
    }
    image.fill(m_page.settings().pictureColour);
    {
        // The enclosing block ends the painter before the image is scaled or saved.
        QPainter painter(&image);
        painter.setRenderHints(renderHints());
        const QBrush sceneBrush = m_scene->backgroundBrush();
        if (!m_page.settings().backgroundPicture.isNull() && !source.isEmpty()) {
            painter.save();
            painter.scale(image.width() / source.width(), image.height() / source.height());
            painter.translate(-source.topLeft());
            paintBackgroundPicture(painter);
            painter.restore();
            // The scene's own background would cover the picture.
            m_scene->setBackgroundBrush(Qt::NoBrush);
        }
        renderScene(painter, image.rect(), source);
        m_scene->setBackgroundBrush(sceneBrush);
    }
    const char* type = "PNG";
    int quality = -1;
    switch (format) {
    case PictureFormat::Bmp:
        type = "BMP";
        break;
    case PictureFormat::Jpeg:
        type = "JPG";
        quality = std::clamp(m_export.jpegQuality, 0, 100);
        break;
    case PictureFormat::Icon:
        type = "ICO";
        break;
    default:
        break;
    }
    // Icons are at most 256 pixels a side.
    if (format == PictureFormat::Icon && (image.width() > 256 || image.height() > 256))
        image = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!image.save(&buffer, type, quality)) {
        setError(error, QStringLiteral("de afbeelding kon niet gemaakt worden"));
        return false;
    }
    return FileWriter::Write(path, bytes, error);
}

// Ends typing before the mode changes and drops a drag in progress, so neither carries over. Run
// mode clears the selection, but the current object stays.
void DrawingControl::setMode(DrawingMode mode)
{
    finishTextEdit(true);
    m_mode = mode;
    m_drag = Drag::None;
    if (mode == DrawingMode::Run)
        m_selection.clear();
    viewport()->unsetCursor();
    viewport()->update();
}

void DrawingControl::setShowHidden(bool show)
{
    if (show == m_showHidden)
        return;
    m_showHidden = show;
    m_painter = ObjectPainter(m_page.unitsPerPixelX(), m_showHidden);
    m_scene->update();
}

DrawingObject* DrawingControl::current() const
{
    return m_page.find(m_current);
}

// kNoObject is accepted and clears the current object; an unknown id is refused and leaves it as
// it was. An object inside a group can be current too.
bool DrawingControl::setCurrentObject(int id)
{
    if (id != kNoObject && !m_page.find(id))
        return false;
    m_current = id;
    return true;
}

// Starts a walk over the top-level objects that nextObject continues. With three objects the calls
// give the first, second, third and then kNoObject, while m_walked goes 0, 1, 2, -1, which saves a
// search through the page at each step.
int DrawingControl::firstObject()
{
    m_current = m_page.count() > 0 ? m_page.objects().front()->id() : kNoObject;
    m_walked = 0;
    return m_current;
}

int DrawingControl::nextObject()
{
    // Where the walk left off, unless the current object is another one now.
    const auto& objects = m_page.objects();
    int index = m_walked;
    // The remembered place counts only while it still holds the current object. After a deletion,
    // a reorder or a new choice the place is looked up, for an object inside a group that of its
    // top-level object.
    if (index < 0 || index >= m_page.count() || objects[std::size_t(index)]->id() != m_current) {
        DrawingObject* top = m_page.topLevelOf(m_current);
        index = top ? m_page.indexOf(top->id()) : -1;
    }
    const bool more = index >= 0 && index + 1 < m_page.count();
    m_current = more ? objects[std::size_t(index + 1)]->id() : kNoObject;
    m_walked = more ? index + 1 : -1;
    return m_current;
}

int DrawingControl::objectAt(const QPointF& pixel) const
{
    return m_page.objectAt(QPointF(pixelToDrawingX(pixel.x()), pixelToDrawingY(pixel.y())),
                           hitTolerance(), m_showHidden);
}

// Selects the whole group when the current object sits inside one, since the selection holds
// top-level objects only; without a current object it clears the selection.
void DrawingControl::selectCurrent()
{
    DrawingObject* top = m_page.topLevelOf(m_current);
    setSelection(top ? QList<int>{top->id()} : QList<int>{});
}

// Keeps the given order and drops repeated ids and ids without an item: 5, 5, 9 becomes 5 when 9
// is not on the page. The set keeps the test for repeats quick on a large selection. The current
// object is not changed.
void DrawingControl::setSelection(const QList<int>& ids)
{
    m_selection.clear();
    m_selection.reserve(ids.size());
    QSet<int> taken;
    taken.reserve(ids.size());
    for (int id : ids) {
        if (m_items.contains(id) && !taken.contains(id)) {
            taken.insert(id);
            m_selection.append(id);
        }
    }
    viewport()->update();
}

// Adds one item for the new object instead of rebuilding them all, with the highest z value so it
// lies on top. The object becomes current; the selection stays as it was.
int DrawingControl::createObject(ObjectKind kind, double x1, double y1, double x2, double y2)
{
    const int id = m_page.create(kind, {x1, y1}, {x2, y2});
    if (m_defaults) {
        DrawingObject* object = m_page.find(id);
        object->setPattern(m_defaults->pattern());
        for (const auto& [property, value] : m_defaults->savedProperties())
            object->setProperty(property, value, Write::Saved);
        // The readable places, start, end and centre; 2 would write both ends at once.
        for (int index : {0, 1, 4})
            object->setConnector(index, m_defaults->connector(index));
    }
    keepInside(*m_page.find(id));
    auto* item = new DrawingItem(m_page.find(id), &m_painter);
    item->setZValue(m_page.count() - 1);
    m_scene->addItem(item);
    m_items.insert(id, item);
    m_current = id;
    markChanged();
    return id;
}

bool DrawingControl::deleteCurrent()
{
    // Kept until its item is gone.
    const std::unique_ptr<DrawingObject> taken = m_page.take(m_current);
    if (!taken)
        return false;
    m_current = kNoObject;
    rebuild();
    markChanged();
    return true;
}

// Only the order changes, so the items stay and just get new z values. This relies on every
// top-level object having its item.
bool DrawingControl::toBack()
{
    if (!m_page.toBack(m_current))
        return false;
    for (int i = 0; i < m_page.count(); ++i)
        m_items.value(m_page.objects()[std::size_t(i)]->id())->setZValue(i);
    markChanged();
    return true;
}

bool DrawingControl::toFront()
{
    if (!m_page.toFront(m_current))
        return false;
    for (int i = 0; i < m_page.count(); ++i)
        m_items.value(m_page.objects()[std::size_t(i)]->id())->setZValue(i);
    markChanged();
    return true;
}

// The members lose their own items to the group's, hence the rebuild; the group is then both
// selected and current. Fewer than two selected objects give kNoObject and no change.
int DrawingControl::groupSelection()
{
    if (m_selection.size() < 2)
        return kNoObject;
    const int id = m_page.group(m_selection);
    rebuild();
    m_selection = {id};
    m_current = id;
    markChanged();
    return id;
}

// An empty result means nothing was taken apart, and then nothing is rebuilt or marked. Otherwise
// the freed objects are selected and the last becomes current.
QList<int> DrawingControl::ungroupCurrent()
{
    const QList<int> ids = m_page.ungroup(m_current);
    if (ids.isEmpty())
        return ids;
    rebuild();
    m_selection = ids;
    m_current = ids.last();
    markChanged();
    return ids;
}

// Moves the top left of the object's bounds to the page pixel, as far as limitedShift allows. A
// shift of zero still returns true but makes no undo step; false means there is no current object.
bool DrawingControl::moveCurrentTo(const QPointF& pixel)
{
    DrawingObject* object = current();
    if (!object)
        return false;
    const QPointF target(pixelToDrawingX(pixel.x()), pixelToDrawingY(pixel.y()));
    const QPointF delta = limitedShift({object}, target - object->bounds().topLeft());
    if (delta.isNull())
        return true;
    object->applyTransform(QTransform::fromTranslate(delta.x(), delta.y()));
    keepInside(*object);
    refreshObject(object->id());
    viewport()->update();
    markChanged();
    return true;
}

// Puts the objects on the clipboard as a small page with this page's scale, serialized by PageFile
// so that paste can parse it. The clones follow page order, not the order of selection, which
// keeps their stacking.
bool DrawingControl::copy(CopySource source)
{
    QList<int> ids;
    if (source == CopySource::Selection)
        ids = m_selection;
    else if (source == CopySource::LastHit)
        ids = {m_lastHit};
    else
        ids = {m_current};
    DrawingPage copied;
    copied.setLogicalRect(m_page.logicalRect());
    copied.setPixelSize(m_page.pixelSize());
    std::vector<std::unique_ptr<DrawingObject>> clones;
    for (const auto& object : m_page.objects()) {
        if (ids.contains(object->id()))
            clones.push_back(object->clone());
    }
    // A current object inside a group is copied on its own.
    if (clones.empty() && ids.size() == 1) {
        if (DrawingObject* object = m_page.find(ids.front()))
            clones.push_back(object->clone());
    }
    if (clones.empty())
        return false;
    copied.addAll(std::move(clones));
    auto* data = new QMimeData;
    data->setData(DrawingMime::kObjects, PageFile::Serialize(copied));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

// Returns false, with the page unchanged, when the clipboard holds no drawing objects or they
// cannot be parsed. An object copied at 50, 50 lands at 60, 60 if it fits there; the offset keeps
// it from hiding its original.
bool DrawingControl::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(DrawingMime::kObjects))
        return false;
    DrawingPage pasted;
    if (!PageFile::Parse(data->data(DrawingMime::kObjects), pasted))
        return false;
    std::vector<std::unique_ptr<DrawingObject>> objects = takeAll(pasted);
    if (objects.empty())
        return false;
    for (auto& object : objects)
        object->applyTransform(QTransform::fromTranslate(kPasteOffset, kPasteOffset));
    adopt(m_page.addRenumbered(std::move(objects)));
    return true;
}

std::optional<ObjectKind> DrawingControl::objectKind() const
{
    if (DrawingObject* object = current())
        return object->kind();
    return std::nullopt;
}

QString DrawingControl::tag() const
{
    DrawingObject* object = current();
    return object ? object->tag() : QString();
}

// True means there was an object to set, not that its tag differed; only a real change marks the
// page.
bool DrawingControl::setTag(const QString& tag)
{
    DrawingObject* object = current();
    if (!object)
        return false;
    if (object->setTag(tag))
        markChanged();
    return true;
}

QString DrawingControl::text() const
{
    DrawingObject* object = current();
    return object ? object->text() : QString();
}

// Two questions are kept apart: whether setText reports a change, which calls for a repaint, and
// whether the saved text changes, which makes an undo step. With saved text A, a write of B that
// is not Write::Saved can repaint but leaves the page unmodified.
bool DrawingControl::setText(const QString& text, Write write)
{
    DrawingObject* object = current();
    if (!object)
        return false;
    // Compared before the write, which replaces the saved text.
    const bool savedChange = write == Write::Saved && text != object->savedText();
    if (object->setText(text, write))
        refreshObject(object->id());
    if (savedChange)
        markChanged();
    return true;
}

QVariant DrawingControl::property(ObjectProperty property) const
{
    DrawingObject* object = current();
    return object ? object->property(property) : QVariant();
}

bool DrawingControl::setProperty(ObjectProperty property, const QVariant& value, Write write)
{
    DrawingObject* object = current();
    if (!object)
        return false;
    // Compared after the write against this copy, so a value the object stores differently or not
    // at all is judged by what it really holds.
    const QVariant saved = object->savedProperty(property);
    if (object->setProperty(property, value, write))
        refreshObject(object->id());
    if (write == Write::Saved && object->savedProperty(property) != saved)
        markChanged();
    return true;
}

QRectF DrawingControl::objectBounds() const
{
    DrawingObject* object = current();
    return object ? object->bounds() : QRectF();
}

// Both corners are limited to the coordinate range first. The comparison uses normalized bounds,
// so corners given in reverse order that describe the present rectangle change nothing.
bool DrawingControl::setObjectBounds(const QRectF& wanted)
{
    DrawingObject* object = current();
    if (!object)
        return false;
    const QRectF bounds(DrawingLimits::ClampPoint(wanted.topLeft()), DrawingLimits::ClampPoint(wanted.bottomRight()));
    if (object->bounds() == bounds.normalized())
        return true;
    object->setBounds(bounds);
    keepInside(*object);
    refreshObject(object->id());
    viewport()->update();
    markChanged();
    return true;
}

// Refused for an object that does not use points. Each point is limited separately, so an outlier
// moves to the limit while the others keep their place.
bool DrawingControl::setPoints(const QVector<QPointF>& wanted)
{
    DrawingObject* object = current();
    if (!object || !object->usesPoints())
        return false;
    QVector<QPointF> points;
    points.reserve(wanted.size());
    for (const QPointF& point : wanted)
        points.append(DrawingLimits::ClampPoint(point));
    object->setPoints(points);
    keepInside(*object);
    refreshObject(object->id());
    markChanged();
    return true;
}

bool DrawingControl::setPicture(const QImage& picture)
{
    DrawingObject* object = current();
    if (!object || object->kind() != ObjectKind::Picture)
        return false;
    object->setPicture(picture);
    refreshObject(object->id());
    markChanged();
    return true;
}

int DrawingControl::fieldCount() const
{
    DrawingObject* object = current();
    return object ? int(object->fields().size()) : 0;
}

// An index outside the list gives an empty name, as fieldValue gives an empty value, so a caller
// need not check fieldCount first.
QString DrawingControl::fieldName(int index) const
{
    DrawingObject* object = current();
    if (!object || index < 0 || index >= object->fields().size())
        return {};
    return object->fields()[index].name;
}

FieldValue DrawingControl::fieldValue(int index) const
{
    DrawingObject* object = current();
    if (!object || index < 0 || index >= object->fields().size())
        return {};
    return object->fields()[index].value;
}

bool DrawingControl::setFieldCount(int count, Write write)
{
    DrawingObject* object = current();
    if (!object)
        return false;
    if (object->setFieldCount(count, write) && write == Write::Saved)
        markChanged();
    return true;
}

// The saved fields are compared before and after, so writing the value a field already has makes
// no undo step. No repaint is asked for here.
bool DrawingControl::setField(const QString& name, const FieldValue& value, Write write)
{
    DrawingObject* object = current();
    if (!object)
        return false;
    const QVector<NamedField> saved = object->savedFields();
    object->setField(name, value, write);
    if (write == Write::Saved && object->savedFields() != saved)
        markChanged();
    return true;
}

// Gives the page pixel, free of display zoom, in which the mouse signals report: scene x 25 with
// left edge 0 and 2 units per pixel is 12.5, rounded to 13.
QPoint DrawingControl::eventPixel(const QPointF& scenePoint) const
{
    return {qRound(drawingToPixelX(scenePoint.x())), qRound(drawingToPixelY(scenePoint.y()))};
}

// Converts to drawing units with the horizontal scale alone; at 2 units per pixel the 3 pixels are
// 6 units.
double DrawingControl::hitTolerance() const
{
    return kHitPixels * m_page.unitsPerPixelX();
}

// The order is clockwise: 0 top left, 1 top, 2 top right, 3 right, 4 bottom right, 5 bottom, 6
// bottom left, 7 left. The resize switch in handleMove and the cursor table in updateCursor use
// these numbers, so the three must change together.
QList<QRectF> DrawingControl::handles(const QRectF& bounds) const
{
    const double marker = m_page.settings().markerSize > 0 ? m_page.settings().markerSize : PageSettings().markerSize;
    const double w = marker * m_page.unitsPerPixelX();
    const double h = marker * m_page.unitsPerPixelY();
    const QList<QPointF> centres{bounds.topLeft(),     {bounds.center().x(), bounds.top()},
                                 bounds.topRight(),    {bounds.right(), bounds.center().y()},
                                 bounds.bottomRight(), {bounds.center().x(), bounds.bottom()},
                                 bounds.bottomLeft(),  {bounds.left(), bounds.center().y()}};
    QList<QRectF> rects;
    for (const QPointF& centre : centres)
        rects.append(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h));
    return rects;
}

// Handles exist only for a single selected object. Where the squares of a small object overlap,
// the lower number wins.
int DrawingControl::handleAt(const QPointF& scenePoint) const
{
    if (m_selection.size() != 1)
        return -1;
    DrawingObject* object = m_page.find(m_selection.front());
    if (!object)
        return -1;
    const QList<QRectF> rects = handles(object->bounds());
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(scenePoint))
            return i;
    }
    return -1;
}

// Text being typed comes first, then the active tool, then the signal and at last the control's
// own editing. Outside edit mode a press only notes what was hit; the click is decided on release.
void DrawingControl::mousePressEvent(QMouseEvent* event)
{
    // A click outside the text being typed ends the typing, and only that.
    if (isEditingText()) {
        finishTextEdit(true);
        return;
    }
    if (toolPress(event))
        return;
    const QPointF point = mapToScene(event->position().toPoint());
    const QPoint pixel = eventPixel(point);
    const int hit = m_page.objectAt(point, hitTolerance(), m_showHidden);
    m_pressHit = hit;
    // A miss leaves the last hit in place, for copy to use.
    if (hit != kNoObject)
        m_lastHit = hit;
    emit mousePressed(event->button(), event->modifiers(), pixel.x(), pixel.y());
    if (m_mode != DrawingMode::Edit || event->button() != Qt::LeftButton)
        return;
    // The receiver of the press may have started a drag of the selection.
    if (m_selectionDrag) {
        m_drag = Drag::Move;
        m_dragLast = point;
        m_dragMoved = false;
        return;
    }

    m_dragLast = point;
    m_dragMoved = false;
    // Handles go before objects, since they stick out over whatever lies beside the selected one.
    m_handle = handleAt(point);
    if (m_handle >= 0) {
        m_drag = Drag::Resize;
        return;
    }
    if (hit == kNoObject) {
        m_drag = Drag::None;
        setSelection({});
        return;
    }
    // Shift or Ctrl toggles the object in the selection. Without them a press on a selected object
    // keeps the whole selection, so several objects can be dragged together.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        QList<int> ids = m_selection;
        if (ids.contains(hit))
            ids.removeAll(hit);
        else
            ids.append(hit);
        setSelection(ids);
    } else if (!m_selection.contains(hit)) {
        setSelection({hit});
    }
    m_current = hit;
    // An object just toggled out of the selection is not to be dragged.
    m_drag = m_selection.contains(hit) ? Drag::Move : Drag::None;
}

// The move is applied first, so receivers of the signal see the new positions.
void DrawingControl::mouseMoveEvent(QMouseEvent* event)
{
    handleMove(event);
    const QPoint pixel = eventPixel(mapToScene(event->position().toPoint()));
    emit mouseMoved(event->buttons(), event->modifiers(), pixel.x(), pixel.y());
}

void DrawingControl::handleMove(QMouseEvent* event)
{
    if (toolMove(event))
        return;
    const QPointF point = mapToScene(event->position().toPoint());
    if (m_selectionDrag && m_drag == Drag::None) {
        m_drag = Drag::Move;
        m_dragLast = point;
        m_dragMoved = false;
    }
    if (m_drag == Drag::Move) {
        const QList<DrawingObject*> moving = targetObjects(ObjectTarget::Selection);
        const QPointF delta = limitedShift(moving, point - m_dragLast);
        // Advances by the shift that was allowed, not by the pointer's. If the pointer goes 30
        // units but only 20 are possible, 10 remain, and the objects stay put until the pointer
        // has come back over those 10.
        m_dragLast += delta;
        if (delta.isNull())
            return;
        QRectF moved;
        for (DrawingObject* object : moving) {
            object->applyTransform(QTransform::fromTranslate(delta.x(), delta.y()));
            // An object that keepInside altered on top of the shift needs a full refresh; the
            // others were only moved by delta.
            if (keepInside(*object))
                refreshObject(object->id());
            else
                refreshMoved(m_items.value(object->id()), delta);
            moved = moved.united(object->bounds());
        }
        // No markChanged while dragging: handleRelease calls it once, so a whole drag is one undo
        // step.
        m_dragMoved = true;
        followLinks();
        repaintMoved(moved, delta);
        return;
    }
    if (m_drag == Drag::Resize) {
        DrawingObject* object = m_page.find(m_selection.value(0));
        if (!object)
            return;
        QRectF bounds = object->bounds();
        switch (m_handle) {
        case 0:
            bounds.setTopLeft(point);
            break;
        case 1:
            bounds.setTop(point.y());
            break;
        case 2:
            bounds.setTopRight(point);
            break;
        case 3:
            bounds.setRight(point.x());
            break;
        case 4:
            bounds.setBottomRight(point);
            break;
        case 5:
            bounds.setBottom(point.y());
            break;
        case 6:
            bounds.setBottomLeft(point);
            break;
        default:
            bounds.setLeft(point.x());
            break;
        }
        // Normalizing keeps width and height from turning negative when an edge is dragged past
        // the opposite one.
        object->setBounds(QRectF(DrawingLimits::ClampPoint(bounds.topLeft()),
                                 DrawingLimits::ClampPoint(bounds.bottomRight()))
                              .normalized());
        keepInside(*object);
        refreshObject(object->id());
        m_dragMoved = true;
        viewport()->update();
        return;
    }
    const int hit = m_page.objectAt(point, hitTolerance(), m_showHidden);
    DrawingObject* object = m_page.find(hit);
    updateCursor(point, object);
    hover(point, hit);
    if (object) {
        const QPoint pixel = eventPixel(point);
        emit activity(pixel.x(), pixel.y());
    }
}

// Run mode shows a hand only over objects whose pointer property asks for it. Otherwise a handle
// decides before the object beneath it, as it does for a press.
void DrawingControl::updateCursor(const QPointF& scenePoint, const DrawingObject* hit)
{
    if (m_mode == DrawingMode::Run) {
        if (hit && hit->property(ObjectProperty::MousePointer).toInt() == int(MousePointer::Hand))
            viewport()->setCursor(Qt::PointingHandCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    // Handles clockwise from the top left corner.
    static const Qt::CursorShape handleCursors[] = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const int handle = handleAt(scenePoint);
    if (handle >= 0)
        viewport()->setCursor(handleCursors[handle]);
    else if (hit)
        viewport()->setCursor(Qt::SizeAllCursor);
    else
        viewport()->unsetCursor();
}

void DrawingControl::mouseReleaseEvent(QMouseEvent* event)
{
    handleRelease(event);
    const QPoint pixel = eventPixel(mapToScene(event->position().toPoint()));
    emit mouseReleased(event->button(), event->modifiers(), pixel.x(), pixel.y());
}

// A drag ends here with one markChanged, or none if nothing moved. Without a drag, run mode
// reports a click when the left button was pressed and released over the same object; sliding off
// before the release cancels it.
void DrawingControl::handleRelease(QMouseEvent* event)
{
    if (toolRelease(event))
        return;
    const QPointF point = mapToScene(event->position().toPoint());
    if (m_drag != Drag::None) {
        m_drag = Drag::None;
        if (m_dragMoved)
            markChanged();
        if (m_selectionDrag) {
            // Cleared before the signal, so a receiver can start a new selection drag.
            m_selectionDrag = false;
            emit selectionDragEnded();
        }
        return;
    }
    if (m_mode != DrawingMode::Run || event->button() != Qt::LeftButton || m_pressHit == kNoObject)
        return;
    if (m_page.objectAt(point, hitTolerance(), m_showHidden) != m_pressHit)
        return;
    m_current = m_pressHit;
    const QPoint pixel = eventPixel(point);
    emit objectClicked(pixel.x(), pixel.y());
}

void DrawingControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (toolDoubleClick(event))
        return;
    const QPointF point = mapToScene(event->position().toPoint());
    const int hit = m_page.objectAt(point, hitTolerance(), m_showHidden);
    // The release that ends a double click is no second click.
    m_pressHit = kNoObject;
    if (hit != kNoObject) {
        m_current = hit;
        m_lastHit = hit;
        const QPoint pixel = eventPixel(point);
        emit objectDoubleHit(pixel.x(), pixel.y());
    }
    // Sent even when nothing was hit. Receivers may change the page, so the object is looked up
    // again before its text is edited.
    emit doubleClicked();
    // Editing: a double click on a text types its text again.
    if (m_mode == DrawingMode::Edit && m_tool == EditTool::Select && hit != kNoObject && m_page.find(hit) &&
        m_page.find(hit)->kind() == ObjectKind::Text)
        editText(hit);
}

void DrawingControl::keyReleaseEvent(QKeyEvent* event)
{
    emit keyReleased(event->key(), event->modifiers());
}

void DrawingControl::keyPressEvent(QKeyEvent* event)
{
    QGraphicsView::keyPressEvent(event);
    emit keyPressed(event->key(), event->modifiers());
}

// Accepts functions and anything with URLs; whether a URL is a local file is only looked at on the
// drop.
void DrawingControl::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(DrawingMime::kFunction) || data->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DrawingControl::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void DrawingControl::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    emit dragEnded();
}

// A function takes precedence over files. Otherwise each local file gets a signal of its own with
// the same pixel, and other URLs are skipped.
void DrawingControl::dropEvent(QDropEvent* event)
{
    const QPoint pixel = eventPixel(mapToScene(event->position().toPoint()));
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(DrawingMime::kFunction)) {
        event->acceptProposedAction();
        emit functionDropped(data->data(DrawingMime::kFunction), pixel.x(), pixel.y());
        emit dragEnded();
        return;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            emit fileDropped(pixel.x(), pixel.y(), url.toLocalFile());
    }
    event->acceptProposedAction();
}

// Takes the place of the scene's white brush on screen. The surroundings are filled first, the
// page over them, then the picture and, in edit mode, the grid.
void DrawingControl::drawBackground(QPainter* painter, const QRectF& rect)
{
    const PageSettings& settings = m_page.settings();
    painter->fillRect(rect, settings.backgroundColour);
    const QRectF paper = rect.intersected(m_page.logicalRect());
    painter->fillRect(paper, settings.pictureColour);
    paintBackgroundPicture(*painter);
    // The grid helps drawing; the schematics show pages without it.
    if (m_mode != DrawingMode::Edit || !settings.gridShown || settings.gridWidth <= 0 ||
        settings.gridHeight <= 0)
        return;
    // Grid points closer than four screen pixels would only grey the page.
    const QRectF onScreen = transform().mapRect(QRectF(0, 0, settings.gridWidth, settings.gridHeight));
    if (onScreen.width() < 4 || onScreen.height() < 4)
        return;
    const QRectF& logical = m_page.logicalRect();
    QPen pen(QColor(0x80, 0x80, 0x80));
    pen.setCosmetic(true);
    painter->setPen(pen);
    // Starts at the first grid column at or after the exposed edge, counted from the page's edge
    // so that partial repaints line up. With grid width 10, page left 0 and exposed left 23,
    // ceil(2.3) * 10 = 30.
    const double firstX = logical.left() +
        std::ceil((paper.left() - logical.left()) / settings.gridWidth) * settings.gridWidth;
    const double firstY = logical.top() +
        std::ceil((paper.top() - logical.top()) / settings.gridHeight) * settings.gridHeight;
    QVector<QPointF> points;
    for (double y = firstY; y <= paper.bottom(); y += settings.gridHeight) {
        for (double x = firstX; x <= paper.right(); x += settings.gridWidth)
            points.append({x, y});
    }
    painter->drawPoints(points.constData(), int(points.size()));
}

void DrawingControl::drawForeground(QPainter* painter, const QRectF& exposed)
{
    drawToolOutline(painter);
    if (m_mode != DrawingMode::Edit || m_selection.isEmpty())
        return;
    painter->save();
    QPen pen(QColor(0, 0, 255));
    pen.setCosmetic(true);
    pen.setStyle(Qt::DashLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Only the frames where the screen is painted again: a large selection has many.
    const double margin = hitTolerance();
    // The margin also gives width to the frame of a straight horizontal or vertical line, which as
    // an empty rectangle would intersect nothing.
    for (const QRectF& bounds : selectionFrames()) {
        if (bounds.adjusted(-margin, -margin, margin, margin).intersects(exposed))
            painter->drawRect(bounds);
    }
    if (m_selection.size() == 1) {
        if (DrawingObject* object = m_page.find(m_selection.front())) {
            pen.setStyle(Qt::SolidLine);
            painter->setPen(pen);
            painter->setBrush(Qt::white);
            for (const QRectF& handle : handles(object->bounds()))
                painter->drawRect(handle);
        }
    }
    painter->restore();
}

// Collects the bounds once and reuses them while the selection stays the same, since each repaint
// asks for them. m_framesFor holds the selection they belong to; refreshObject, markChanged and
// detachItems reset it because bounds may have changed. The reference holds until the frames are
// set again.
const std::vector<QRectF>& DrawingControl::selectionFrames()
{
    if (m_framesFor == m_selection)
        return m_frames;
    std::vector<QRectF> frames;
    frames.reserve(std::size_t(m_selection.size()));
    for (int id : std::as_const(m_selection)) {
        if (const DrawingObject* object = m_page.find(id))
            frames.push_back(object->bounds());
    }
    setSelectionFrames(std::move(frames));
    return m_frames;
}

// The frames must belong to the present selection, since selectionFrames returns them for as long
// as m_selection stays equal and nothing resets m_framesFor.
void DrawingControl::setSelectionFrames(std::vector<QRectF> frames)
{
    m_frames = std::move(frames);
    m_framesFor = m_selection;
}
