#pragma once

#include "TrendExportFixture.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class Grafiek;

// Ovelt in a data folder of its own on the test's database, with stored trend values, and the
// graph opened the way the trend export view opens it: the request filled, the count raised,
// the graph template asked for a view.
class TrendGraphFixture
{
public:
    struct Plot
    {
        long subSysNr;
        QString functie;
        QDateTime time;
        float value;
    };

    explicit TrendGraphFixture(std::shared_ptr<datastore::DataSource> db);
    ~TrendGraphFixture();
    TrendGraphFixture(const TrendGraphFixture&) = delete;
    TrendGraphFixture& operator=(const TrendGraphFixture&) = delete;

    bool start();
    TrendExportFixture& program() { return m_program; }
    CMainFrame* frame() const { return m_program.frame(); }
    platform::MessageBoxScript& boxes() { return m_program.boxes(); }
    // The data folder the program runs in (its current directory).
    QString folder() const { return m_folder.path(); }

    bool addInstallation(int instalNr, const QString& name, const QString& email = QString());
    // Many rows in one transaction.
    bool addPlots(int instalNr, const QList<Plot>& plots);

    // The graph of these functions (descriptions in the same order) over [from, to].
    Grafiek* open(int instalNr, const QString& name, const QStringList& functions, const QDateTime& from,
                  const QDateTime& to, const QStringList& descriptions = {});
    static bool isOpen(const Grafiek* view);
    static void close(Grafiek* view);
    // How many pixel columns of a picture show a line of this colour, anti-aliased or not.
    static int columnsOfColour(const QImage& picture, const QColor& colour);

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
    TrendExportFixture m_program;
};
