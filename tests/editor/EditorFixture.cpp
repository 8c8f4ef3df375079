/*
 * Runs the editor application in a temporary folder and gives tests the means to fill pages, open
 * files and click in the drawing. The constructor makes that folder current before the application
 * object exists, start() initialises the application, and the destructor shuts it down before
 * going back. openForEditing calls start() itself and hands out the control of the active
 * document.
 */
#include "EditorFixture.h"

#include "drawing/PageFile.h"
#include "platform/CMultiDocTemplate.h"

#include <QDir>
#include <QImage>
#include <QTest>

EditorRun::EditorRun(const QStringList& arguments) : m_previous(QDir::currentPath())
{
    // The current directory belongs to the whole process, so nested runs must end in reverse
    // order, or the wrong folder is restored.
    QDir::setCurrent(dir.path());
    app = std::make_unique<vexdraw::CPlanyxApp>();
    app->setArguments(arguments);
}

EditorRun::~EditorRun()
{
    // The application exits while its folder is still current. The folder itself goes last, since
    // dir is a member and is destroyed after this body.
    if (app)
        app->ExitInstance();
    app.reset();
    QDir::setCurrent(m_previous);
}

bool EditorRun::start()
{
    return app->InitInstance();
}

QList<vexdraw::CPlanyxDoc*> EditorRun::documents() const
{
    QList<vexdraw::CPlanyxDoc*> list;
    for (const auto& docTemplate : app->templates()) {
        for (platform::CDocument* document : docTemplate->documents()) {
            if (auto* drawing = qobject_cast<vexdraw::CPlanyxDoc*>(document))
                list.append(drawing);
        }
    }
    return list;
}

QByteArray gifBytes()
{
    // A 1 by 1 picture, as small as GIF files come; Qt reads GIF but cannot write it.
    static const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0, 0, 0xff, 0x21, 0xf9, 4, 0, 0, 0, 0, 0,
        0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b};
    // The length is passed because the data holds zero bytes, where a C string would end.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool writePicture(const QString& path, const QColor& colour, const char* format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format);
}

void addSampleObjects(DrawingPage& page, int count, double left)
{
    const ObjectKind kinds[] = {ObjectKind::Text, ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::Polyline,
                                ObjectKind::Link, ObjectKind::Bezier, ObjectKind::Star, ObjectKind::Pie};
    for (int i = 0; i < count; ++i) {
        // Forty objects make a row: with left 0, object 41 starts at x 120, y 210.
        const double x = left + (i % 40) * 120;
        const double y = 100 + (i / 40) * 110;
        const ObjectKind kind = kinds[i % 8];
        DrawingObject* object = page.find(page.create(kind, {x, y}, {x + 100, y + 90}));
        object->setTag(QStringLiteral("00:  V02.30.00\r\n04: Object %1\r\n").arg(i));
        if (kind == ObjectKind::Text)
            object->setText(QStringLiteral("Tekst %1").arg(i), Write::Saved);
        else
            object->setProperty(ObjectProperty::FillStyle, kFillSolid, Write::Saved);
    }
}

DrawingControl* openForEditing(EditorRun& run, const QString& path)
{
    // A failed start skips the opening; both failures give null, so callers must check.
    if (!run.start() || !run.app->OpenDocumentFile(path))
        return nullptr;
    DrawingControl* control = run.active()->control();
    run.command(vexdraw::CPlanyxDoc::ID_EDIT_MODE_FIRST + 11);
    control->setFocus();
    return control;
}

QByteArray pageNow(const DrawingControl& control)
{
    return PageFile::Serialize(control.page());
}

void clickAt(DrawingControl& control, double x, double y, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(control.viewport(), Qt::LeftButton, modifiers, control.mapFromScene(QPointF(x, y)));
}
