#include "datastore/DataSource.h"
#include "platform/LocalZone.h"
#include "platform/MessageBox.h"
#include "platform/QtTranslations.h"
#include "shell/COrvelixApp.h"
#include "shell/StartupCheck.h"

#include <QApplication>
#include <QDir>

// The application object, built before the program's entry point as the links are.
COrvelixApp theApp;

int main(int argc, char** argv)
{
    platform::KeepLocalZone();
    QApplication application(argc, argv);
    platform::InstallQtTranslations();
    QApplication::setApplicationName(QStringLiteral("Ovelt"));
    QApplication::setOrganizationName(QStringLiteral("Ovelt"));
    QApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));

    // The data folder and the database first: without them every screen would fail on its own.
    // The embedded database is made with its full layout on the first start.
    QString message;
    if (!StartupCheck(QDir::currentPath(), datastore::DataSource::current()).Run(&message)) {
        platform::MessageBox(message, platform::MB_OK | platform::MB_ICONSTOP);
        datastore::DataSource::setCurrent(nullptr);
        return 1;
    }

    const int result = theApp.InitInstance() ? QApplication::exec() : 0;
    theApp.ExitInstance();
    // The parked database connections go while Qt's driver registry still exists.
    datastore::DataSource::setCurrent(nullptr);
    return result;
}
