#include "converter/CConvertApp.h"
#include "datastore/DataSource.h"
#include "platform/MessageBox.h"
#include "platform/LocalZone.h"
#include "platform/QtTranslations.h"
#include "platform/StringTable.h"
#include "shell/StartupCheck.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    platform::KeepLocalZone();
    QApplication application(argc, argv);
    platform::InstallQtTranslations();
    QApplication::setApplicationName(QStringLiteral("Convert"));
    QApplication::setOrganizationName(QStringLiteral("Ovelt"));
    QApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));

    // The current database: checked (and made when it is new) without its version row, which
    // the conversion reads and writes itself.
    const auto target = datastore::DataSource::current();
    target->leaveVersionRowToCaller();
    QString message;
    if (!StartupCheck(QDir::currentPath(), target).Run(&message)) {
        platform::MessageBox(message, platform::MB_OK | platform::MB_ICONSTOP,
                             platform::LoadString(57344));
        datastore::DataSource::setCurrent(nullptr);
        return 1;
    }

    int result = 0;
    {
        converter::CConvertApp app(target);
        if (app.InitInstance())
            result = QApplication::exec();
    }
    // The parked database connections go while Qt's driver registry still exists.
    datastore::DataSource::setCurrent(nullptr);
    return result;
}
