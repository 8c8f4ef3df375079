// Writes the schematic library pages into the folder given as the only argument.
#include "monitoring/schematics/VersionStamp.h"
#include "resources/schemalib/LibraryPages.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The version Ovelt reports, so the tags on the pages carry its stamp.
    QGuiApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: schemalib-pages FOLDER\n");
        return 2;
    }
    QString error;
    if (!LibraryPages::WriteAll(QDir(QString::fromLocal8Bit(argv[1])),
                                VersionStamp::FromApplication(), &error)) {
        std::fprintf(stderr, "schemalib-pages: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
