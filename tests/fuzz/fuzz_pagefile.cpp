// Arbitrary bytes as a page file of the drawing control: parsed, saved and parsed again (the
// second save gives the same bytes), then opened in the control and drawn offscreen. A page
// that is refused says why, and opening it leaves the control's page as it was.

#include "FuzzSupport.h"

#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>

namespace {

void draw(const QByteArray& bytes, bool readable)
{
    const QString path = scratchFolder() + QStringLiteral("/fuzz.mdp");
    writeWhole(path, bytes.constData(), bytes.size());
    DrawingControl control;
    const QByteArray before = PageFile::Serialize(control.page());
    QString error;
    const bool loaded = control.load(path, LoadMode::Replace, &error);
    fuzzRequire(loaded == readable, "the control opens what the reader reads");
    if (!loaded) {
        fuzzRequire(PageFile::Serialize(control.page()) == before, "a refused page changes nothing");
        return;
    }
    QImage image(160, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    control.print(painter, QRectF(0, 0, image.width(), image.height()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    startOffscreen<QApplication>((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DrawingPage first;
    QString error;
    const bool readable = PageFile::Parse(bytes, first, &error);
    if (readable) {
        const QByteArray saved = PageFile::Serialize(first);
        DrawingPage second;
        fuzzRequire(PageFile::Parse(saved, second, &error), "a saved page reads again");
        fuzzRequire(PageFile::Serialize(second) == saved, "read, save, read gives the same bytes");
    } else {
        fuzzRequire(!error.isEmpty(), "a refused page says why");
    }
    draw(bytes, readable);
    return 0;
}
