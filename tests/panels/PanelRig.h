#pragma once

// Ovelt's main window with one small-family installation connected to the simulator over a
// pseudo-terminal or TCP, on a real SQLite database; message boxes and beeps are recorded.
#include "datastore/DataSource.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "link/TheLinks.h"
#include "platform/MessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "simulator/ClockScale.h"
#include "simulator/LinkTo.h"
#include "simulator/Simulator.h"

#include <QFile>
#include <memory>

namespace panel_rig {

constexpr int kInstalNr = 7;

struct Rig
{
    DatabaseFixture fixture;
    std::shared_ptr<datastore::DataSource> db;
    std::shared_ptr<datastore::DataSource> previous = datastore::DataSource::current();
    sim::ClockScale scale{0.05};
    platform::MessageBoxScript boxes;
    std::unique_ptr<COrvelixApp> app;
    std::unique_ptr<sim::Simulator> simulator;
    QString error;

    ~Rig()
    {
        app.reset();
        unsigned ignored = 0;
        theLink.ClosePort(&ignored);
        theLink.CloseTcp(&ignored);
        simulator.reset();
        datastore::DataSource::setCurrent(previous);
    }

    CMainFrame* frame() const { return app->GetMainFrame(); }

    bool start(const QString& model, sim::Simulator::Transport transport,
               const QString& subtype = QString(), bool modem = false)
    {
        db = fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        if (!db) {
            error = fixture.error();
            return false;
        }
        datastore::DataSource::setCurrent(db);
        app = std::make_unique<COrvelixApp>();
        if (!app->InitInstance()) {
            error = QStringLiteral("the program did not start");
            return false;
        }
        sim::Simulator::Options o;
        o.transport = transport;
        o.model = model;
        o.firmware = QStringLiteral("4.40");
        o.answerFunctions = true;
        o.modem = modem; // not dialled: no carrier
        simulator = std::make_unique<sim::Simulator>(o);
        if (!simulator->start(&error))
            return false;
        unsigned code = 0;
        if (!sim::openLinkTo(theLink, *simulator, &code)) {
            error = QStringLiteral("line: %1").arg(code);
            return false;
        }
        if (!DatabaseFixture::addInstallation(db, kInstalNr, QStringLiteral("Woonhuis"), model)) {
            error = QStringLiteral("no installation row");
            return false;
        }
        datastore::Orvelix_db& row = *frame()->GetInstallation();
        row.m_InstalNr = kInstalNr;
        row.m_Naam = QStringLiteral("Woonhuis");
        row.m_Brix_type = model;
        row.m_Versie = QStringLiteral("4.40");
        row.m_SubTypeQM7B = subtype;
        row.m_Hoogste_lan_adress = 1;
        row.m_SoortVerbinding = modem ? 1 : transport == sim::Simulator::Transport::Tcp ? 2 : 0;
        row.m_Modemnummer = modem ? QStringLiteral("0201234567") : QString();
        *frame()->GetLinkState() = 2;
        boxes.clear();
        return true;
    }

    void set(const QString& address, const QString& description, const QString& value3,
             const QString& value4 = QString())
    {
        sim::SimFunction f;
        f.address = address;
        f.description = description;
        f.value3 = value3;
        f.value4 = value4;
        simulator->store().set(f);
    }
    std::optional<sim::SimFunction> get(const QString& address) const
    {
        return simulator->store().get(address);
    }

    QList<QByteArray> lines()
    {
        QList<QByteArray> out;
        simulator->withController([&](sim::ControllerSim& c) { out = c.consoleLines(); });
        return out;
    }
    // The console lines since the last call.
    QList<QByteArray> newLines()
    {
        const QList<QByteArray> all = lines();
        const QList<QByteArray> out = all.mid(m_seen);
        m_seen = all.size();
        return out;
    }

    QString log() const
    {
        QFile file(frame()->GetLogfile()->FullPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(file.readAll());
    }

    // The beeps since the last call.
    int takeBeeps()
    {
        const int n = boxes.beeps() - m_beepsSeen;
        m_beepsSeen = boxes.beeps();
        return n;
    }

private:
    qsizetype m_seen = 0;
    int m_beepsSeen = 0;
};

} // namespace panel_rig
