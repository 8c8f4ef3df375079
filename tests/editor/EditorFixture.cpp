#include "EditorFixture.h"

#include "platform/CMultiDocTemplate.h"

#include <QDir>
#include <QImage>

EditorRun::EditorRun(const QStringList& arguments) : m_previous(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
    app = std::make_unique<vexdraw::CPlanyxApp>();
    app->setArguments(arguments);
}

EditorRun::~EditorRun()
{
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
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool writePicture(const QString& path, const QColor& colour, const char* format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format);
}
