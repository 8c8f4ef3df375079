/*
 * Runs the program in a temporary data folder and opens trend graphs without going through the
 * export view. A TrendExportFixture supplies the program, its message box script and its database,
 * while this class adds the folder, bulk plot rows and the graph itself. The constructor makes the
 * folder current, so it already is when start() launches the program. open() passes its arguments
 * through the one GraphRequest held by the main frame, which it overwrites before asking the graph
 * template for a view.
 */
#include "TrendGraphFixture.h"

#include "alarms/Grafiek.h"
#include "alarms/GraphRequest.h"
#include "datastore/Connection.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/WriteTransaction.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <cstdlib>

TrendGraphFixture::TrendGraphFixture(std::shared_ptr<datastore::DataSource> db)
    : m_previousFolder(QDir::currentPath()), m_program(std::move(db))
{
    QDir::setCurrent(m_folder.path());
}

TrendGraphFixture::~TrendGraphFixture()
{
    // This runs before the members are destroyed, so the process has left the temporary folder
    // when QTemporaryDir removes it. Windows refuses to delete a current directory.
    QDir::setCurrent(m_previousFolder);
}

bool TrendGraphFixture::start()
{
    // The folder is tested first, so the program is not started when no temporary folder could be
    // made.
    return m_folder.isValid() && m_program.start() && GetApp()->m_pGraphTemplate;
}

bool TrendGraphFixture::addInstallation(int instalNr, const QString& name, const QString& email)
{
    if (!m_program.addInstallation(instalNr, name))
        return false;
    // An empty address counts as success and leaves the column as the insert made it.
    return email.isEmpty() ||
           DatabaseFixture::exec(m_program.db(), QStringLiteral("UPDATE [Installaties] SET [Email] = ? WHERE [InstalNr] = ?"),
                                 {email, instalNr});
}

bool TrendGraphFixture::addPlots(int instalNr, const QList<Plot>& plots)
{
    datastore::Connection conn;
    if (!datastore::OpenDatabase(conn))
        return false;
    datastore::WriteTransaction transaction(conn);
    QSqlQuery q = conn.query();
    for (const Plot& p : plots) {
        // A plot without a function is stored with NULL, not with an empty text.
        const QVariant functie = p.functie.isEmpty() ? QVariant() : QVariant(p.functie);
        if (!conn.exec(q, QStringLiteral("INSERT INTO [Plots] ([InstalNr], [SubSysNr], [Functie], [Tijdstip], [Waarde]) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                       {instalNr, qlonglong(p.subSysNr), functie, p.time,
                        p.value}))
            return false;
    }
    // The statement is released before the commit, so no active query is left on the connection.
    // The commit is reached only when each insert has succeeded.
    q.finish();
    return transaction.commit();
}

Grafiek* TrendGraphFixture::open(int instalNr, const QString& name, const QStringList& functions,
                                 const QDateTime& from, const QDateTime& to, const QStringList& descriptions)
{
    GraphRequest* request = frame()->GetGraphRequest();
    request->name = name;
    // The request outlives a call, so both arrays are emptied first. After a graph of three
    // functions, a graph of one would otherwise keep the second and third.
    request->functions.fill(QString());
    request->descriptions.fill(QString());
    // The arrays have a fixed size; names beyond MaxFunctions are dropped without an error.
    for (int i = 0; i < functions.size() && i < GraphRequest::MaxFunctions; ++i)
        request->functions[size_t(i)] = functions[i];
    for (int i = 0; i < descriptions.size() && i < GraphRequest::MaxFunctions; ++i)
        request->descriptions[size_t(i)] = descriptions[i];
    request->from = from;
    request->to = to;
    request->instalNr = instalNr;
    ++*frame()->GetGraphCount();
    platform::CDocument* document = GetApp()->m_pGraphTemplate->OpenDocumentFile();
    if (!document || document->views().isEmpty())
        return nullptr;
    return dynamic_cast<Grafiek*>(document->views().first());
}

bool TrendGraphFixture::isOpen(const Grafiek* view)
{
    return view && view->GetParentFrame() && view->GetParentFrame()->isVisible();
}

void TrendGraphFixture::close(Grafiek* view)
{
    if (view && view->GetParentFrame())
        view->GetParentFrame()->DestroyWindow();
}

int TrendGraphFixture::columnsOfColour(const QImage& picture, const QColor& colour)
{
    // Anti-aliasing blends a line's edge with the white under it; its middle stays near the colour.
    const QRgb c = colour.rgb();
    QSet<int> columns;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // The three channel differences are added up. For a red line (255,0,0), a pixel
            // (255,25,25) differs by 50 and counts, while (255,40,40) differs by 80 and does not.
            // The set holds a column once, however many of its pixels match.
            if (std::abs(qRed(p) - qRed(c)) + std::abs(qGreen(p) - qGreen(c)) + std::abs(qBlue(p) - qBlue(c)) <= 60)
                columns.insert(x);
        }
    return int(columns.size());
}
