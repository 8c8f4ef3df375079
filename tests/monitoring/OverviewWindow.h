#pragma once

#include "datastore/DataSource.h"

#include <QString>
#include <QStringList>
#include <memory>

class CMainFrame;
class MonVrijFun;
class MonVrijeFunKz;

// The "Overzichten" window of a test, and the overviews of its database, written and read with
// plain SQL.
namespace OverviewWindow {

// Opens a window by its command; its tree pane, or null.
MonVrijeFunKz* open(CMainFrame* frame);
// The grid pane beside the tree, and the tree beside the grid.
MonVrijFun* gridOf(MonVrijeFunKz* tree);
MonVrijeFunKz* treeOf(MonVrijFun* grid);

// A VrijeFunNaam row with its VrijeFuncties rows at positions 1, 2, ...; its id, or -1.
long add(const std::shared_ptr<datastore::DataSource>& db, int instalNr, const QString& name,
         const QStringList& functions = {});
// The function rows of an overview as "position=function", in position order.
QStringList functionsOf(const std::shared_ptr<datastore::DataSource>& db, long id);

} // namespace OverviewWindow
