#include "datastore/DataSource.h"
#include "platform/MessageBox.h"
#include "platform/SiteSettings.h"
#include "shell/COrvelixApp.h"

#include <QApplication>
#include <cstdio>

// The application object, built before the program's entry point as the links are.
COrvelixApp theApp;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ovelt"));
    QApplication::setOrganizationName(QStringLiteral("Ovelt"));
    QApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));

    QString error;
    if (!platform::SiteSettings().ensureExists(&error))
        std::fprintf(stderr, "Ovelt: Site.ini cannot be written (%s); the defaults apply.\n", qPrintable(error));

    // The embedded database is made with its full layout on the first start.
    if (!datastore::DataSource::current()->prepare(&error))
        platform::MessageBox(error, platform::MB_OK | platform::MB_ICONEXCLAMATION);

    const int result = theApp.InitInstance() ? QApplication::exec() : 0;
    theApp.ExitInstance();
    // The parked database connections go while Qt's driver registry still exists.
    datastore::DataSource::setCurrent(nullptr);
    return result;
}
