#pragma once

// The program's main window on a connect rig's database, with the disconnect and countdown
// screens registered, and the commands that connect and disconnect.
#include "link/ConnectRig.h"

#include "datastore/DataSource.h"
#include "link/Invoer_sleutel.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CView.h"
#include "platform/MessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Verbreek_verb.h"
#include "shell/VerbrkTimeOut.h"
#include "shell/database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace connected_program {

// A screen that uses the link, as a panel does: it counts itself in the main window.
class PanelView : public platform::CView
{
public:
    void OnInitialUpdate() override { ++*GetApp()->GetMainFrame()->GetPanelCount(); }
    void OnDestroy() override { --*GetApp()->GetMainFrame()->GetPanelCount(); }
};

struct Program
{
    std::unique_ptr<platform::MessageBoxScript> boxes = std::make_unique<platform::MessageBoxScript>();
    std::unique_ptr<COrvelixApp> app = std::make_unique<COrvelixApp>();
    CMainFrame* frame = nullptr;
    platform::CMultiDocTemplate* panels = nullptr;

    // `documentView` is the view of the installation document's window the commands go to.
    static std::unique_ptr<Program> start(connect_rig::Rig& rig,
                                          std::function<platform::CView*()> documentView =
                                              [] { return new platform::CView; })
    {
        using platform::CMultiDocTemplate;
        datastore::DataSource::setCurrent(rig.bench.db);
        auto p = std::make_unique<Program>();
        if (!p->app->InitInstance())
            return nullptr;
        p->frame = p->app->GetMainFrame();
        rig.bench.installation->copyFieldsTo(*p->frame->GetInstallation());
        *p->frame->GetSelectedInstallationName() = rig.bench.selectedName;
        *p->frame->GetInstallationCount() = 1;
        auto frameOf = [] { return new platform::CMDIChildWnd; };
        p->app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
                                   129, QString(), [] { return new database; }, frameOf,
                                   std::move(documentView)))
            ->OpenDocumentFile();
        p->app->m_pDisconnectTemplate = p->app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            281, QString(), [] { return new platform::CDocument; }, frameOf, [] { return new Verbreek_verb; }));
        p->app->m_pIdleCountdownTemplate = p->app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            338, QString(), [] { return new platform::CDocument; }, frameOf, [] { return new VerbrkTimeOut; }));
        p->panels = p->app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            200, QString(), [] { return new platform::CDocument; }, frameOf, [] { return new PanelView; }));
        return p;
    }

    QString logText() const
    {
        QFile file(frame->GetLogfile()->FullPath());
        file.open(QIODevice::ReadOnly);
        return QString::fromLatin1(file.readAll());
    }
    // The connect command, its key-level dialog answered with Cancel.
    bool connect()
    {
        DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");
        frame->RouteCommand(32782);
        return *frame->GetLinkState() == 2;
    }
    // Waits until the session has ended and the screens have gone.
    bool waitForSessionEnd(int timeoutMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (*frame->GetSessionActive() != 0 && t.elapsed() < timeoutMs)
            QTest::qWait(5);
        QTest::qWait(20);
        return *frame->GetSessionActive() == 0;
    }
    // The disconnect command, until the disconnect screen is gone.
    bool disconnect(int timeoutMs = 10000)
    {
        frame->RouteCommand(32783);
        return waitForSessionEnd(timeoutMs);
    }
    int screens(platform::CMultiDocTemplate* docTemplate) const
    {
        return static_cast<int>(docTemplate->documents().size());
    }
};

} // namespace connected_program
