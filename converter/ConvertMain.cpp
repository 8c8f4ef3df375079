#include "converter/CConvertApp.h"
#include "datastore/DataSource.h"
#include "platform/SiteSettings.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Convert"));
    QApplication::setOrganizationName(QStringLiteral("Ovelt"));
    QApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));

    QString error;
    if (!platform::SiteSettings().ensureExists(&error))
        std::fprintf(stderr, "Convert: Site.ini cannot be written (%s); the defaults apply.\n",
                     qPrintable(error));

    int result = 0;
    {
        converter::CConvertApp app;
        if (app.InitInstance())
            result = QApplication::exec();
    }
    // The parked database connections go while Qt's driver registry still exists.
    datastore::DataSource::setCurrent(nullptr);
    return result;
}
