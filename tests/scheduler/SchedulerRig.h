#pragma once

#include "datastore/AgendaTabel.h"
#include "datastore/DataSource.h"
#include "datastore/DatabaseFixture.h"
#include "platform/CStatusBar.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/CAgendaDoc.h"
#include "scheduler/CAgendaView.h"
#include "shell/TempDirFiles.h"

#include <QDateTime>
#include <memory>

// A scheduler view as the main window builds it, in a folder of its own as current directory,
// on a given database, with both links on ports the system chooses.
struct SchedulerRig
{
    explicit SchedulerRig(std::shared_ptr<datastore::DataSource> db, int coordination = 1) : m_db(std::move(db))
    {
        datastore::DataSource::setCurrent(m_db);
        setup = std::make_unique<scheduler::AgdSetup>();
        setup->m_Coordination = coordination;
        view = std::make_unique<scheduler::CAgendaView>(setup.get(), &document, &statusBar, &itemRunning,
                                                        scheduler::LinkPorts{0, 0});
        view->resize(760, 480);
        view->show();
        // The grid and the links without the engine, which would run the items the tests add.
        view->m_bEngineEnabled = false;
        view->OnInitialUpdate();
    }
    ~SchedulerRig()
    {
        view->OnDestroy();
        view.reset();
        datastore::DataSource::setCurrent(nullptr);
    }
    SchedulerRig(const SchedulerRig&) = delete;
    SchedulerRig& operator=(const SchedulerRig&) = delete;

    quint16 reloadPort() const { return view->ReloadLink().ServerPort(); }
    quint16 linePort() const { return view->LineLink().ServerPort(); }

    // An agenda item of installation instalNr; its AgendaID, or -1.
    static long addItem(const std::shared_ptr<datastore::DataSource>& db, int instalNr, const QDateTime& due,
                        int kind, int period, bool active)
    {
        datastore::AgendaTabel table(db);
        long id = 0;
        int msgId = 0;
        if (!table.WriteAgendaItem(datastore::AgendaTabel::kAdd, id, instalNr, due, period, kind, QString(),
                                   QString(), active, QString(), msgId))
            return -1;
        return id;
    }

    InTempDir dir;
    std::shared_ptr<datastore::DataSource> m_db;
    std::unique_ptr<scheduler::AgdSetup> setup;
    scheduler::CAgendaDoc document;
    platform::CStatusBar statusBar;
    int itemRunning = 0;
    std::unique_ptr<scheduler::CAgendaView> view;
};
