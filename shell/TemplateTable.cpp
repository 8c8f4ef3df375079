/*
 * Ties each numbered screen to its classes in two steps. The table describes the screens by
 * resource, class names and the application member that belongs to them; make() turns one row into
 * a template holding three factories, for the document, the frame and the view. The row number is
 * the only link between the two, so a new screen needs a row, a higher RowCount and a case.
 * Nothing here stores a template in the application: the caller gets it as a unique_ptr.
 */
#include "shell/TemplateTable.h"

#include "alarms/Act_alrm.h"
#include "alarms/GetAlarm.h"
#include "alarms/GetAlarmFrm.h"
#include "alarms/Grafiek.h"
#include "alarms/HisAlrmFrm.h"
#include "alarms/HisAlrmKz.h"
#include "alarms/PlotExport.h"
#include "alarms/PlotsOphl.h"
#include "installations/Inst_geg.h"
#include "installations/Inst_kz.h"
#include "installations/config/Cnf_ophl.h"
#include "installations/config/Cnf_ophlQM7A.h"
#include "installations/shadow/Schaduw_oph.h"
#include "installations/shadow/Schaduw_wegsch.h"
#include "monitoring/MonSubgrpKz.h"
#include "monitoring/MonSubgrpfrm.h"
#include "monitoring/MonVrijeFunFrm.h"
#include "monitoring/MonVrijeFunKz.h"
#include "monitoring/schematics/Schema.h"
#include "panels/DispQM7B.h"
#include "panels/DispQM8A.h"
#include "panels/Seralo_tab1.h"
#include "panels/UlvoDoc.h"
#include "panels/UlvoView.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CChildFrame.h"
#include "shell/Verbreek_verb.h"
#include "shell/VerbrkTimeOut.h"
#include "shell/Vorozi.h"
#include "shell/database.h"

using platform::CMultiDocTemplate;

// Numbers run from 1 to 23 without gaps, so a row's number is its index plus one. The resource
// cannot serve as a key, since several rows share one: 340, for example, belongs to rows 19, 20
// and 23.
const std::array<TemplateRow, TemplateTable::RowCount>& TemplateTable::rows()
{
    // Local to the function, so it is built at the first call and is complete even when that call
    // comes while global objects are still being constructed. RowCount has to match the list: a
    // row too many does not compile, but a row too few leaves an entry with number 0, for which
    // make() returns null.
    static const std::array<TemplateRow, RowCount> table = {{
        {1, 129, "database", "CChildFrame", "Inst_kz", &COrvelixApp::m_pInstallationTemplate},
        {2, 336, "database", "MonSubgrpfrm", "MonSubgrpKz", &COrvelixApp::m_pSubgroupMonitorTemplate},
        {3, 275, "database", "CMDIChildWnd", "Act_alrm", &COrvelixApp::m_pCurrentAlarmsTemplate},
        {4, 335, "database", "CMDIChildWnd", "Cnf_ophl", &COrvelixApp::m_pFetchConfigTemplate},
        {5, 335, "database", "CMDIChildWnd", "Cnf_ophlQM7A", &COrvelixApp::m_pFetchConfigQM7ATemplate},
        {6, 333, "database", "CMDIChildWnd", "DispQM7B", &COrvelixApp::m_pPanelQM7BTemplate},
        {7, 333, "database", "CMDIChildWnd", "DispQM8A", &COrvelixApp::m_pPanelQM8ATemplate},
        {8, 281, "database", "CMDIChildWnd", "Verbreek_verb", &COrvelixApp::m_pDisconnectTemplate},
        {9, 334, "database", "CMDIChildWnd", "Seralo_tab1", &COrvelixApp::m_pSeraloTableTemplate},
        {10, 331, "database", "CMDIChildWnd", "Schaduw_oph", &COrvelixApp::m_pShadowFetchTemplate},
        {11, 337, "database", "CMDIChildWnd", "Schaduw_wegsch", &COrvelixApp::m_pShadowWriteTemplate},
        {12, 332, "database", "HisAlrmFrm", "HisAlrmKz", &COrvelixApp::m_pAlarmHistoryTemplate},
        {13, 338, "database", "CMDIChildWnd", "Schema", &COrvelixApp::m_pSchemaTemplate},
        {14, 275, "database", "CMDIChildWnd", "GetAlarm", &COrvelixApp::m_pAlarmReceptionTemplate},
        {15, 338, "database", "CMDIChildWnd", "VerbrkTimeOut", &COrvelixApp::m_pIdleCountdownTemplate},
        {16, 339, "UlvoDoc", "CMDIChildWnd", "UlvoView", &COrvelixApp::m_pTerminalTemplate},
        {17, 341, "database", "CMDIChildWnd", "UlvoView", &COrvelixApp::m_pTerminalSharedDocTemplate},
        {18, 341, "UlvoDoc", "CMDIChildWnd", "UlvoView", &COrvelixApp::m_pTerminalOwnDocTemplate},
        {19, 340, "database", "CMDIChildWnd", "PlotsOphl", &COrvelixApp::m_pTrendFetchTemplate},
        {20, 340, "database", "CMDIChildWnd", "PlotExport", &COrvelixApp::m_pTrendExportTemplate},
        {21, 343, "database", "MonVrijeFunFrm", "MonVrijeFunKz", &COrvelixApp::m_pOverviewTemplate},
        {22, 342, "database", "CMDIChildWnd", "Vorozi", &COrvelixApp::m_pAgendaTemplate},
        {23, 340, "database", "CMDIChildWnd", "Grafiek", &COrvelixApp::m_pGraphTemplate},
    }};
    return table;
}

// Chooses by row.number alone and takes only the resource from the row. The class names are not
// looked up and row.member is not touched, so editing a name in the table does not change what is
// created here. The lambdas capture nothing and make a new object at each call; building the
// template itself does not depend on the row staying alive for them. The order of the cases has no
// effect on the creation order, which is that of the table.
std::unique_ptr<CMultiDocTemplate> TemplateTable::make(const TemplateRow& row)
{
    // Each screen adds its case here when its view is built.
    switch (row.number) {
    // The only row with a full document string. Read as an MFC template string, its seven parts
    // are an empty window title, "Ovelt" as document name and as name for a new file, an empty
    // filter and extension, and the registry id and name. The empty parts must stay, since the
    // position gives each part its meaning. CChildFrame also takes a factory of its own, for
    // Inst_geg, so this frame can create a second object beside the Inst_kz that the template
    // makes.
    case 1:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QStringLiteral("\nOvelt\nOvelt\n\n\nOvelt.Document\nOvelt Document"),
            [] { return new database; },
            [] { return new CChildFrame([] { return new Inst_geg; }); },
            [] { return new Inst_kz; });
    // A screen with a frame class of its own. Like most rows it passes an empty document string.
    case 2:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new MonSubgrpfrm; },
            [] { return new MonSubgrpKz; });
    // The plain pattern, repeated by many rows below: a database document in a standard child
    // frame, with only the view class differing.
    case 3:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Act_alrm; });
    // Uses resource 338, as row 15 does; only the number keeps the two apart.
    case 13:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Schema; });
    case 4:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Cnf_ophl; });
    // Same resource, document and frame as row 4, with another view. Rows 6 and 7 form such a pair
    // as well.
    case 5:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Cnf_ophlQM7A; });
    case 6:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new DispQM7B; });
    case 7:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new DispQM8A; });
    case 8:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Verbreek_verb; });
    case 9:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Seralo_tab1; });
    case 10:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Schaduw_oph; });
    case 11:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Schaduw_wegsch; });
    // The frame and the view are both classes of this screen, as in rows 2 and 21.
    case 12:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new HisAlrmFrm; },
            [] { return new HisAlrmKz; });
    // Shares resource 275 with row 3, but is created with a frame class of its own, GetAlarmFrm.
    case 14:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new GetAlarmFrm; },
            [] { return new GetAlarm; });
    case 15:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new VerbrkTimeOut; });
    case 16:
    // Rows 16 and 18 share one case because both give the terminal view a UlvoDoc of its own. They
    // differ in the resource, 339 against 341, and in the string: row 16 passes an empty one, row
    // 18 the title and document name "Quiterm".
    case 18:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, row.number == 16 ? QString() : QStringLiteral("Quiterm\nQuiterm"),
            [] { return new UlvoDoc; }, [] { return new platform::CMDIChildWnd; }, [] { return new UlvoView; });
    // Has the resource, string and view of row 18, but a database as its document. UlvoView
    // therefore runs on two document classes and cannot take for granted that its document is a
    // UlvoDoc.
    case 17:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QStringLiteral("Quiterm\nQuiterm"), [] { return new database; },
            [] { return new platform::CMDIChildWnd; }, [] { return new UlvoView; });
    case 19:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new PlotsOphl; });
    // Rows 19, 20 and 23 all use resource 340 and differ in the view alone.
    case 20:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new PlotExport; });
    case 21:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new MonVrijeFunFrm; },
            [] { return new MonVrijeFunKz; });
    case 22:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Vorozi; });
    case 23:
        return std::make_unique<CMultiDocTemplate>(
            row.resource, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
            [] { return new Grafiek; });
    // Each number from 1 to 23 has a case, so only a row from outside that range ends here. The
    // caller has to test for null before using the result.
    default:
        return nullptr;
    }
}
