#include "datastore/DataSource.h"
#include "platform/QtTranslations.h"
#include "scheduler/CAgendaApp.h"
#include "platform/LocalZone.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    platform::KeepLocalZone();
    QApplication application(argc, argv);
    platform::InstallQtTranslations();
    QApplication::setApplicationName(QStringLiteral("Vorozi"));
    QApplication::setOrganizationName(QStringLiteral("Ovelt"));
    QApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));

    // The local ports of the links with the main program; other ones only for trials beside a
    // running pair.
    QCommandLineParser parser;
    const QCommandLineOption reloadPort(QStringLiteral("reload-port"),
                                        QStringLiteral("Poort van de herlaadverbinding."),
                                        QStringLiteral("poort"), QStringLiteral("2201"));
    const QCommandLineOption linePort(QStringLiteral("line-port"), QStringLiteral("Poort van de lijnverbinding."),
                                      QStringLiteral("poort"), QStringLiteral("2202"));
    parser.addOption(reloadPort);
    parser.addOption(linePort);
    parser.process(application);
    scheduler::CAgendaView::LinkPorts ports;
    ports.reload = quint16(parser.value(reloadPort).toUInt());
    ports.line = quint16(parser.value(linePort).toUInt());

    int result = 0;
    {
        scheduler::CAgendaApp app(ports);
        if (app.InitInstance())
            result = QApplication::exec();
    }
    // The parked database connections go while Qt's driver registry still exists.
    datastore::DataSource::setCurrent(nullptr);
    return result;
}
