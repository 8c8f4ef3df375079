#pragma once

#include "datastore/DataSource.h"
#include "platform/MessageBox.h"
#include "shell/COrvelixApp.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class CGridCtrl;
class CMainFrame;
class PlotExport;

// Ovelt on the test's database without a connection: the trend export opens through command
// 32873, message boxes are answered by a script. Installations, their shadow functions and
// their stored trend values are made through the table classes.
class TrendExportFixture
{
public:
    explicit TrendExportFixture(std::shared_ptr<datastore::DataSource> db);
    ~TrendExportFixture();
    TrendExportFixture(const TrendExportFixture&) = delete;
    TrendExportFixture& operator=(const TrendExportFixture&) = delete;

    bool start();
    CMainFrame* frame() const;
    platform::MessageBoxScript& boxes() { return m_boxes; }
    const std::shared_ptr<datastore::DataSource>& db() const { return m_db; }

    bool addInstallation(int instalNr, const QString& name, const QString& model = QStringLiteral("QM8A"));
    bool addPlot(int instalNr, long subSysNr, const QString& functie, const QDateTime& time, float value);
    // A shadow function of subgroup code (KL:00) in subsystem subsysNr; created on first use.
    bool addFunction(int instalNr, int subsysNr, const QString& code, int number,
                     const QString& description, const QString& headerLeft,
                     const QString& headerRight);

    PlotExport* open();
    static bool isOpen(const PlotExport* view);
    static QStringList column(CGridCtrl* grid, int col);
    // Chooses the installation entry starting with the five-digit number, and the period.
    static bool choose(PlotExport* view, int instalNr, const QDateTime& from, const QDateTime& to);
    // Selects the rows with these function cells and presses the add button for each.
    static bool add(PlotExport* view, const QStringList& cells);
    // Ticks the event loop until the run is at rest (or the view has gone).
    static bool waitIdle(PlotExport* view, int timeoutMs = 20000);

    // Rows of [Plots] as InstalNr, SubSysNr, Functie, Tijdstip (text), Waarde.
    QList<QVariantList> plots() const;
    // What the program log got since start().
    QString log() const;

private:
    std::shared_ptr<datastore::DataSource> m_db;
    std::shared_ptr<datastore::DataSource> m_previousSource;
    platform::MessageBoxScript m_boxes;
    std::unique_ptr<COrvelixApp> m_app;
    qsizetype m_logStart = 0;
};
