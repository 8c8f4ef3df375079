/*
 * Lets the operator choose among the installations that have a schematic. Candidates walks the
 * schematic folders, reads a number from each name and keeps a folder only if its start page
 * exists and the database row leads back to the same folder name. DoModal fills the grid with the
 * result and shows the dialog only if there is something to choose. OnOK copies the selected row
 * into m_InstalNr and m_Naam, for the caller to read after acceptance.
 */
#include "monitoring/schematics/SchemaInstallKz.h"

#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "installations/SchemaFolder.h"
#include "monitoring/schematics/SchemaPages.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr unsigned kIdNoSchematics = 63658;

// The last five characters as a number, reading up to the first non-digit.
int FolderNumber(const QString& folder)
{
    // "Huis00042" gives 42. "abc12" gives 0, as reading stops at the first letter, and Candidates
    // then skips the folder. Five digits cannot overflow an int.
    int number = 0;
    for (QChar c : folder.right(5)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

} // namespace

SchemaInstallKz::SchemaInstallKz(const QDir& base, QWidget* parent) : QDialog(parent), m_Base(base)
{
    setWindowTitle(QStringLiteral("Kies een installatie"));
    m_Grid = new CGridCtrl;
    m_Grid->Create(QRect(2, 2, 296, 193), this, kGridId);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Sluiten"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SchemaInstallKz::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Grid);
    layout->addWidget(buttons);
}

SchemaInstallKz::~SchemaInstallKz() = default;

QList<SchemaInstallKz::Candidate>
SchemaInstallKz::Candidates(const QDir& base, const std::shared_ptr<datastore::DataSource>& source)
{
    QList<Candidate> found;
    const QDir root(SchemaPages::RootPath(base));
    datastore::Orvelix_db installations(source);
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const int number = FolderNumber(folder);
        if (number < 1 || number > kMaxNumber)
            continue;
        if (!QFileInfo::exists(
                SchemaPages::Resolve(QDir(root.filePath(folder)), SchemaPages::StartPage(number))))
            continue;
        datastore::Orvelix_db row(source);
        if (!installations.GetInstallation(number, row))
            continue;
        // A folder left from an earlier name of the installation still has the right number but
        // fails this comparison.
        if (SchemaFolder::LeafName(row.m_Naam, row.m_InstalNr) != folder)
            continue;
        found.append({row.m_InstalNr, row.m_Naam});
    }
    return found;
}

bool SchemaInstallKz::OnInitDialog()
{
    m_Grid->SetColumnCount(2);
    m_Grid->SetRedraw(true);
    m_Grid->SetAutoRedraw(true);
    m_Grid->EnableSelection(true);
    m_Grid->SetEditable(false);
    m_Grid->SetHeaderSort(true);
    m_Grid->SetFixedRowCount(0);
    m_Grid->SetListMode(true);
    m_Grid->SetSingleRowSelection(true);
    m_Grid->SetColumnWidth(0, 40);
    m_Grid->SetColumnWidth(1, 235);
    m_InstalNr = 0;
    for (const Candidate& candidate : Candidates(m_Base)) {
        const int row = m_Grid->InsertRow(QString::number(candidate.number));
        m_Grid->SetItemText(row, 1, candidate.name);
    }
    if (m_Grid->GetRowCount() == 0) {
        MessageBox(LoadString(kIdNoSchematics), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_Grid->SetSelectedRange(0, 0, 0, 1);
    return true;
}

// Call this rather than exec, because the grid is filled here.
int SchemaInstallKz::DoModal()
{
    if (!OnInitDialog())
        return QDialog::Rejected;
    return exec();
}

void SchemaInstallKz::OnOK()
{
    const CCellRange range = m_Grid->GetSelectedCellRange();
    if (!range.IsValid())
        return;
    // Number and name are read from the grid itself, since sorting by a header can put the rows in
    // another order than Candidates gave.
    const int row = range.GetMaxRow();
    m_InstalNr = m_Grid->GetItemText(row, 0).toInt();
    m_Naam = m_Grid->GetItemText(row, 1);
    accept();
}
