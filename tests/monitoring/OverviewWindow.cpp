/*
 * Opens the overview window through the main frame and finds its panes, and stores and reads
 * overviews directly in the database. Both panes belong to one document, so each is found from the
 * other by its type. What add() writes comes back from functionsOf() as texts such as
 * "1=KL:00:05".
 */
#include "OverviewWindow.h"

#include "datastore/DatabaseFixture.h"
#include "monitoring/MonVrijFun.h"
#include "monitoring/MonVrijeFunKz.h"
#include "platform/CDocument.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

namespace OverviewWindow {

MonVrijeFunKz* open(CMainFrame* frame)
{
    frame->RouteCommand(32877);
    const QList<platform::CDocument*> documents = GetApp()->m_pOverviewTemplate->documents();
    if (documents.isEmpty())
        return nullptr;
    for (platform::CView* view : documents.last()->views()) {
        if (auto* tree = dynamic_cast<MonVrijeFunKz*>(view))
            return tree;
    }
    return nullptr;
}

namespace {

template <typename Pane> Pane* paneBeside(const platform::CView* view)
{
    // The view must not be null and must have a document; a missing pane gives null.
    for (platform::CView* other : view->GetDocument()->views()) {
        if (auto* pane = dynamic_cast<Pane*>(other))
            return pane;
    }
    return nullptr;
}

} // namespace

MonVrijFun* gridOf(MonVrijeFunKz* tree)
{
    return paneBeside<MonVrijFun>(tree);
}

MonVrijeFunKz* treeOf(MonVrijFun* grid)
{
    return paneBeside<MonVrijeFunKz>(grid);
}

long add(const std::shared_ptr<datastore::DataSource>& db, int instalNr, const QString& name,
         const QStringList& functions)
{
    if (!DatabaseFixture::exec(
            db,
            QStringLiteral("INSERT INTO [VrijeFunNaam] ([InstalNr], [VrijeFunNaam], "
                           "[IDGevonden]) VALUES (?, ?, ?)"),
            {instalNr, name, false}))
        return -1;
    // The highest id is taken to be the new row's, which holds while ids rise and nothing else
    // inserts in between.
    const long id = DatabaseFixture::value(db, QStringLiteral("SELECT MAX([VrijeFunNaamID]) FROM "
                                                              "[VrijeFunNaam]"))
                        .toLongLong();
    // Positions count from 1. An empty text is stored as NULL but keeps its position, so
    // {"KL:00:01", ""} fills positions 1 and 2.
    for (int i = 0; i < functions.size(); ++i)
        DatabaseFixture::exec(
            db,
            QStringLiteral("INSERT INTO [VrijeFuncties] ([VrijeFunctie], "
                           "[VrijeFunNaamID], [VrijeFunVolgNr]) VALUES (?, ?, ?)"),
            {functions[i].isEmpty() ? QVariant() : QVariant(functions[i]), qlonglong(id), i + 1});
    return id;
}

QStringList functionsOf(const std::shared_ptr<datastore::DataSource>& db, long id)
{
    QStringList out;
    for (const QVariantList& row : DatabaseFixture::rows(
             db,
             QStringLiteral("SELECT [VrijeFunVolgNr], [VrijeFunctie] FROM [VrijeFuncties] WHERE "
                            "[VrijeFunNaamID] = ? ORDER BY [VrijeFunVolgNr]"),
             {qlonglong(id)}))
        out << row.value(0).toString() + QLatin1Char('=') + row.value(1).toString();
    // A NULL function turns into an empty text, so such a row reads "2=".
    return out;
}

} // namespace OverviewWindow
