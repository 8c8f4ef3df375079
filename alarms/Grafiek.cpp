// The trend graph view: set-up and loading; the output commands are in GrafiekOutput.cpp.
#include "alarms/Grafiek.h"

#include "alarms/GraphRequest.h"
#include "alarms/GrafiekTimeAxis.h"
#include "alarms/TrendGraph.h"
#include "datastore/PlotsQuery.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/setup.h"

#include <QResizeEvent>

using namespace platform;

namespace {

constexpr unsigned kIdTooSlow = 63680;

constexpr unsigned kExportPng = 32918;
constexpr unsigned kExportSvg = 32919;
constexpr unsigned kCopyToClipboard = 32920;
constexpr unsigned kPrint = 32869;
constexpr unsigned kSendEmail = 32921;

constexpr int kFrameX = 1;
constexpr int kFrameY = 1;
constexpr int kFrameWidth = 990;
constexpr int kFrameHeight = 629;

// Cuts a time to its whole minute, so 10:15:42 becomes 10:15:00. A period end cut this way lies
// before the value it came from, which LoadAll has to make up for.
QDateTime WithoutSeconds(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

} // namespace

Grafiek::Grafiek()
{
    m_graph = new TrendGraph(this);
    m_graph->setObjectName(QStringLiteral("control%1").arg(kControlId));
    connect(m_graph, &TrendGraph::pointEvent, this, &Grafiek::OnGraphPointEvent);
    OnCommand(kExportPng, [this] { OnExportPng(); });
    OnCommand(kExportSvg, [this] { OnExportSvg(); });
    OnCommand(kCopyToClipboard, [this] { OnCopyToClipboard(); });
    OnCommand(kPrint, [this] { OnPrint(); });
    OnCommand(kSendEmail, [this] { OnSendEmail(); });
}

Grafiek::~Grafiek() = default;

void Grafiek::resizeEvent(QResizeEvent* event)
{
    // A resize can come before OnInitialUpdate has fetched the setup pointer; RestartIdleCountdown
    // then does nothing.
    RestartIdleCountdown();
    CView::resizeEvent(event);
    m_graph->setGeometry(0, 0, event->size().width(), event->size().height());
}

void Grafiek::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

// The arrays hold one entry more than MaxFunctions, so a full list of 30 still ends in an entry
// that can stay empty. The bound keeps the count at 30 even if that entry is filled.
int Grafiek::FunctionCount() const
{
    int n = 0;
    while (n < GraphRequest::MaxFunctions && !m_pGraphRequest->functions[size_t(n)].isEmpty())
        ++n;
    return n;
}

// The order matters: the request has to be there before the series are named, the period is
// narrowed before the axis is chosen, and the axis settles which rows LoadAll reads. Without a
// main window nothing is loaded and the pointers stay null.
void Grafiek::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return;
    m_pSetup = frame->GetSetup();
    m_pGraphRequest = frame->GetGraphRequest();
    m_pGraphCount = frame->GetGraphCount();
    m_pLogfile = frame->GetLogfile();
    m_pIdleCountdown = frame->GetIdleCountdown();
    // Tells OnDestroy that this view has a graph to take off the main window's count.
    m_counted = true;
    RestartIdleCountdown();

    const GraphRequest& request = *m_pGraphRequest;
    // The title has no string of its own.
    const QString title = request.name.isEmpty() ? QStringLiteral("Grafiek")
                                                 : QStringLiteral("Grafiek ") + request.name;
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    if (CMDIChildWnd* child = GetParentFrame())
        child->setWindowTitle(title);

    const int n = FunctionCount();
    m_graph->SetSeriesCount(n);
    // Series are numbered from 1 and the request's arrays from 0, hence k - 1 here and entry + 1
    // in LoadData.
    for (int k = 1; k <= n; ++k) {
        const QString& function = request.functions[size_t(k - 1)];
        const QString& description = request.descriptions[size_t(k - 1)];
        m_graph->SetLegend(k, description.isEmpty() ? function
                                                    : description + QStringLiteral(" (") + function + QLatin1Char(')'));
    }

    NarrowPeriod();
    const GrafiekTimeAxis axis = GrafiekTimeAxis::Choose(m_pGraphRequest->from, m_pGraphRequest->to);
    // The aligned ends go back into the request because OpenPlots reads the begin from there and
    // LoadAll the end. The rows read then cover the whole drawn axis.
    m_pGraphRequest->from = axis.from;
    m_pGraphRequest->to = axis.to;
    m_graph->SetTimeAxis(axis);

    LoadAll();
    m_graph->Draw();
    PlaceFrame();
}

// Replaces the current query and rebuilds m_entries from the same function list, so that LoadData
// can match rows to series. After a failure no query is left behind, and LoadData would return
// false at once.
bool Grafiek::OpenPlots(const QDateTime& to)
{
    m_plots = std::make_unique<datastore::PlotsQuery>();
    int instalNr = m_pGraphRequest->instalNr;
    int msgId = 0;
    const QStringList functions(m_pGraphRequest->functions.begin(), m_pGraphRequest->functions.end());
    m_entries = datastore::TrendFunctionList(functions);
    if (m_plots->OpenForPeriod(instalNr, m_pGraphRequest->from, to, datastore::PlotsQuery::kFunctionList,
                               functions, true, msgId))
        return true;
    ClosePlots();
    return false;
}

void Grafiek::ClosePlots()
{
    if (m_plots) {
        m_plots->CloseIfOpen();
        m_plots.reset();
    }
}

// Shrinks the requested period to the stored values: the first row read gives the begin, the last
// one the end. Where no row qualifies, the request keeps its period and m_lastStored stays
// invalid.
void Grafiek::NarrowPeriod()
{
    if (!OpenPlots(m_pGraphRequest->to))
        return;
    int instalNr = 0;
    long subSysNr = 0;
    QString functie;
    QDateTime time;
    float value = 0;
    int msgId = 0;
    if (m_plots->ReadPlot(instalNr, subSysNr, functie, time, value, true, msgId))
        m_pGraphRequest->from = WithoutSeconds(time);
    if (m_plots->ReadLastPlot(instalNr, subSysNr, functie, time, value, msgId)) {
        m_pGraphRequest->to = WithoutSeconds(time);
        m_lastStored = time;
    }
    ClosePlots();
}

void Grafiek::LoadAll()
{
    // The period's end lost the last value's seconds; where the axis does not reach past them
    // (a graph within one minute) the values of that minute are read all the same.
    QDateTime to = m_pGraphRequest->to;
    // With values at 10:15:05 and 10:15:42 both ends are cut to 10:15:00 and the axis leaves them
    // there. Reading up to 10:15:42 instead brings in both values.
    if (m_lastStored.isValid() && m_lastStored > to)
        to = m_lastStored;
    if (!OpenPlots(to))
        return;
    m_loadStart = Clock::now();
    bool tooSlow = false;
    for (int calls = 1; LoadData(); ++calls) {
        // The clock is read once per 1000 rows to keep the loop cheap. From 40 seconds on loading
        // stops, and the rows read so far stay in the graph and are drawn.
        if (calls % kCheckEvery == 0) {
            m_loadNow = Clock::now();
            if (m_loadStart.secsTo(m_loadNow) >= kMaxLoadSeconds) {
                tooSlow = true;
                break;
            }
        }
    }
    // The query is closed before the message box, so it is not held open while the operator reads.
    ClosePlots();
    if (tooSlow)
        MessageBox(LoadString(kIdTooSlow));
}

bool Grafiek::LoadData()
{
    int instalNr = 0;
    long subSysNr = 0;
    QString functie;
    QDateTime time;
    float value = 0;
    int msgId = 0;
    if (!m_plots || !m_plots->ReadPlot(instalNr, subSysNr, functie, time, value, true, msgId))
        return false;
    // A row without a function belongs to no series. Returning true skips it; false would end the
    // whole load.
    if (functie.isEmpty())
        return true;
    // Neighbouring rows with the same time share one graph row: 10:00 A, 10:00 B and 10:05 A fill
    // rows 1, 1 and 2. A time that returned after another one would open a new row.
    if (!m_lastTime.isValid() || time != m_lastTime) {
        ++m_rowIndex;
        m_graph->SetRowTime(m_rowIndex, time);
    }
    m_lastTime = time;
    const int entry = m_entries.EntryOf(subSysNr, functie);
    // A function outside the request gives a negative entry, and its value is dropped.
    if (entry >= 0)
        m_graph->SetCell(m_rowIndex, entry + 1, double(value));
    return true;
}

void Grafiek::PlaceFrame()
{
    if (CMDIChildWnd* child = GetParentFrame()) {
        child->setGeometry(kFrameX, kFrameY, kFrameWidth, kFrameHeight);
        child->raise();
        child->show();
        child->setFocus();
    }
}

void Grafiek::OnGraphPointEvent(int series, const QString& text)
{
    m_graph->ShowHint(m_graph->Legend(series) + QLatin1Char(' ') + text);
}

void Grafiek::OnDestroy()
{
    ClosePlots();
    COrvelixApp* app = GetApp();
    // The counter was handed out by the main window, so it is touched only while that window
    // exists. It stops at zero, and clearing m_counted keeps a second call from counting down
    // again.
    if (m_counted && m_pGraphCount && app && app->GetMainFrame())
        *m_pGraphCount = *m_pGraphCount > 0 ? *m_pGraphCount - 1 : 0;
    m_counted = false;
    CView::OnDestroy();
}
