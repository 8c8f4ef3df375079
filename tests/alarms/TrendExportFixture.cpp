/*
 * Runs the program on a test's database and drives its trend export view through the view's own
 * controls. The constructor makes that database the current data source and start() builds the
 * application on it, so start() has to succeed before open() or log(), which go through the main
 * frame. Installations, plots and functions are written straight to the database and need no
 * running program. The view from open() is operated with choose(), add() and waitIdle(), after
 * which plots() and log() read back what the run left behind.
 */
#include "TrendExportFixture.h"

#include "alarms/PlotExport.h"
#include "alarms/PlotExportForm.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/PlotsToevoeg.h"
#include "datastore/SqlDialect.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

// The previous source is read in the initialiser list, before the body replaces it, so the
// destructor can put it back.
TrendExportFixture::TrendExportFixture(std::shared_ptr<datastore::DataSource> db)
    : m_db(std::move(db)), m_previousSource(datastore::DataSource::current())
{
    datastore::DataSource::setCurrent(m_db);
}

TrendExportFixture::~TrendExportFixture()
{
    // The application is destroyed here by hand, while its own database is still the current
    // source. Left to the member destructors, it would go after the next line had already switched
    // the source back.
    m_app.reset();
    datastore::DataSource::setCurrent(m_previousSource);
}

bool TrendExportFixture::start()
{
    m_app = std::make_unique<COrvelixApp>();
    if (!m_app->InitInstance() || !m_app->m_pTrendExportTemplate)
        return false;
    m_boxes.clear();
    // log() cuts its text at m_logStart, so the old offset must be zero before the size is taken.
    // After an earlier start with offset 500, a log of 800 characters would otherwise measure 300.
    m_logStart = 0;
    m_logStart = log().size();
    return true;
}

CMainFrame* TrendExportFixture::frame() const
{
    return m_app ? m_app->GetMainFrame() : nullptr;
}

bool TrendExportFixture::addInstallation(int instalNr, const QString& name, const QString& model)
{
    return DatabaseFixture::addInstallation(m_db, instalNr, name, model);
}

bool TrendExportFixture::addPlot(int instalNr, long subSysNr, const QString& functie,
                                 const QDateTime& time, float value)
{
    datastore::PlotsToevoeg set(m_db);
    set.m_strFilter = QStringLiteral("PlotID = 0");
    int msgId = 0;
    const bool added = set.AddPlot(instalNr, subSysNr, functie, time, value, msgId);
    // The result waits in a variable so that the set is closed whether or not the row was added.
    set.CloseIfOpen();
    return added;
}

bool TrendExportFixture::addFunction(int instalNr, int subsysNr, const QString& code, int number,
                                     const QString& description, const QString& headerLeft,
                                     const QString& headerRight)
{
    // A subsystem with this number is reused if the installation has one, so several functions can
    // share it. An invalid or null value means there is no such row yet, and one is made; the
    // subgroup below works the same way, with its code doubling as its name.
    QVariant subsysId = DatabaseFixture::value(
        m_db, QStringLiteral("SELECT SubsysID FROM Subsystems WHERE InstalNr = ? AND SubsysNr = ?"),
        {instalNr, subsysNr});
    if (!subsysId.isValid() || subsysId.isNull())
        subsysId = qlonglong(DatabaseFixture::addSubsystem(m_db, instalNr, subsysNr));
    QVariant subgroupId = DatabaseFixture::value(
        m_db, QStringLiteral("SELECT SubGroepID FROM Subgroepen WHERE SubsysID = ? AND SubGroepVlmID = ?"),
        {subsysId, code});
    if (!subgroupId.isValid() || subgroupId.isNull())
        subgroupId = qlonglong(DatabaseFixture::addSubgroup(m_db, subsysId.toLongLong(), code, code));
    DatabaseFixture::FunctionTexts texts;
    texts.description = description;
    texts.headerLeft = headerLeft;
    texts.headerRight = headerRight;
    return DatabaseFixture::addFunction(m_db, subgroupId.toLongLong(), number, texts) > 0;
}

PlotExport* TrendExportFixture::open()
{
    // The view must exist by the time the command returns, because the template's documents are
    // read straight afterwards and the last one is taken as the one just opened.
    frame()->RouteCommand(32873);
    const QList<platform::CDocument*> documents = m_app->m_pTrendExportTemplate->documents();
    if (documents.isEmpty() || documents.last()->views().isEmpty())
        return nullptr;
    return dynamic_cast<PlotExport*>(documents.last()->views().first());
}

bool TrendExportFixture::isOpen(const PlotExport* view)
{
    return view && view->GetParentFrame() && view->GetParentFrame()->isVisible();
}

// Row 0, the heading, is included, so a position in the list is also the row number in the grid.
QStringList TrendExportFixture::column(CGridCtrl* grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        texts << grid->GetItemText(row, col);
    return texts;
}

// The period is set before the installation is looked up, so it has changed even when the result
// is false.
bool TrendExportFixture::choose(PlotExport* view, int instalNr, const QDateTime& from, const QDateTime& to)
{
    PlotExportForm& f = view->form();
    f.beginDate()->setDate(from.date());
    f.beginTime()->setTime(from.time());
    f.endDate()->setDate(to.date());
    f.endTime()->setTime(to.time());
    QComboBox* box = f.installationBox();
    for (int i = 0; i < box->count(); ++i) {
        // Installation 7 is looked for as "00007 ". The blank at the end keeps 12345 from matching
        // an entry for 123456.
        if (box->itemText(i).startsWith(QString::asprintf("%05d ", instalNr))) {
            box->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool TrendExportFixture::add(PlotExport* view, const QStringList& cells)
{
    CGridCtrl* available = view->form().availableGrid();
    for (const QString& cell : cells) {
        // The column is read again for each cell, so a row that moved after the previous press is
        // still found. A missing cell gives -1 and the heading 0, and both end the loop; cells
        // handled before that stay added.
        const int row = column(available, 0).indexOf(cell);
        if (row < 1)
            return false;
        available->SetSelectedRange(row, 0, row, 1);
        view->form().addButton()->click();
    }
    return true;
}

bool TrendExportFixture::waitIdle(PlotExport* view, int timeoutMs)
{
    // The view may be deleted while events are processed. The pointer then turns null and the wait
    // ends with true, before mode() is called on a dead object; false means the time ran out.
    QPointer<PlotExport> watched(view);
    return QTest::qWaitFor([&] { return !watched || watched->mode() == Idle; }, timeoutMs);
}

QList<QVariantList> TrendExportFixture::plots() const
{
    QList<QVariantList> rows = DatabaseFixture::rows(
        m_db, QStringLiteral("SELECT InstalNr, SubSysNr, Functie, Tijdstip, Waarde FROM Plots "
                             "ORDER BY Tijdstip, Functie, SubSysNr"));
    for (QVariantList& row : rows) {
        // Values are brought to fixed types, so a test can compare rows whatever types the
        // database driver returned.
        row[0] = row[0].toInt();
        row[1] = row[1].toInt();
        row[3] = datastore::SqlDialect::dateFromStorage(row[3]).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // One decimal is kept, which hides the error of a float read as a double: 21.3f comes back
        // as about 21.2999992, becomes 213 after rounding and ends as 21.3.
        row[4] = qRound(row[4].toDouble() * 10) / 10.0;
    }
    return rows;
}

QString TrendExportFixture::log() const
{
    QFile file(frame()->GetLogfile()->FullPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Latin-1 gives one character per byte, so the offset taken in start() fits the text read
    // here.
    return QString::fromLatin1(file.readAll()).mid(m_logStart);
}
