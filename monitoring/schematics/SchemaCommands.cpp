/*
 * Carries out the operator's commands on a schematic page: menus, keys, printing, mail and moving
 * between pages. One table of items feeds the menus, and UpdateCommand decides what is enabled for
 * the menus and for the keys that need edit mode. A chosen item or key then reaches its handler
 * through OnCmdMsg, under the id ConnectCommands registered. Going back a page or choosing another
 * installation saves a changed page before the next one is loaded. The refresh timer is stopped
 * around menus and page changes, and ResumeRefresh decides whether it may run again.
 */
#include "datastore/Orvelix_db.h"
#include "drawing/DrawingControl.h"
#include "installations/SchemaFolder.h"
#include "monitoring/schematics/Schema.h"
#include "monitoring/schematics/SchemaInstallKz.h"
#include "monitoring/schematics/SchemaPages.h"
#include "platform/CMDIChildWnd.h"
#include "platform/MessageBox.h"
#include "platform/OwnerOnlyFile.h"
#include "platform/SiteSettings.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/CWinPrinter.h"
#include "shell/InstallationMail.h"
#include "shell/setup.h"

#include <QFile>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

using namespace platform;

namespace {

// Schema has members with the same names for the edit commands, and inside its methods those win
// over these. The key table below uses these values, so both sets must stay equal or a key would
// ask for a command nobody registered.
enum : unsigned {
    kChooseInstallation = 32901,
    kEditMode = 32896,
    kObjectSettings = 32913,
    kAddSymbol = 32899,
    kAddFigure = 32902,
    kBringToFront = 32904,
    kSendToBack = 32903,
    kDeleteObject = 32900,
    kCopyObject = 32940,
    kPasteObject = 32941,
    kPreviousPage = 32897,
    kSendEmail = 32925,
    kCloseView = 32875,
    kFilePrint = 32869,
};

constexpr unsigned kIdNotFound = 63451;
constexpr unsigned kIdMailSubject = 63686;
constexpr unsigned kIdMailBody = 63687;
constexpr unsigned kIdMailSent = 63692;

constexpr unsigned kEditCommands[] = {kObjectSettings, kAddSymbol, kAddFigure,  kBringToFront,
                                      kSendToBack,     kDeleteObject, kCopyObject, kPasteObject};

// The keys the control reports on key up; ctrl: only with Ctrl alone.
struct Key
{
    int key;
    // With false the modifiers are not looked at, so the key also matches while Shift or Ctrl is
    // held.
    bool ctrl;
    unsigned command;
};

// Esc, the Windows convert key (28) and Page Up go back a page; the rest need edit mode, but
// Ctrl+W, which switches it.
constexpr Key kKeys[] = {
    {Qt::Key_Escape, false, kPreviousPage}, {Qt::Key_Henkan, false, kPreviousPage},
    {Qt::Key_PageUp, false, kPreviousPage}, {Qt::Key_Delete, false, kDeleteObject},
    {Qt::Key_B, true, kSendToBack},         {Qt::Key_F, true, kBringToFront},
    {Qt::Key_G, true, kAddFigure},          {Qt::Key_I, true, kObjectSettings},
    {Qt::Key_T, true, kAddSymbol},          {Qt::Key_W, true, kEditMode},
    {Qt::Key_F3, false, kObjectSettings},
};

} // namespace

// The list is built once, on first use. Its order is the order on screen, an id of 0 is a
// separator, and a null submenu puts the item directly in the menu.
const QList<Schema::MenuItem>& Schema::MenuItems()
{
    static const QList<MenuItem> items = {
        {kChooseInstallation, "&Kies installatie", nullptr},
        {kEditMode, "&Wijzig-mode\tCtrl+W", nullptr},
        {kObjectSettings, "&Instellingen\tCtrl+I", "&Object"},
        {kAddSymbol, "Toevoegen &symbool\tCtrl+T", "&Object"},
        {kAddFigure, "Toevoegen &figuur\tCtrl+G", "&Object"},
        {kBringToFront, "Zet op &voorgrond\tCtrl+F", "&Object"},
        {kSendToBack, "Zet naar &achtergrond\tCtrl+B", "&Object"},
        {kDeleteObject, "Ver&wijderen\tDel", "&Object"},
        {0, "", "&Object"},
        {kCopyObject, "&Kopïeren\tCtrl+C", "&Object"},
        {kPasteObject, "&Plakken\tCtrl+V", "&Object"},
        {kPreviousPage, "&Vorig scherm\tEsc", nullptr},
        {kSendEmail, "E&mail", "&Exporteer schema naar"},
        {kCloseView, "&Afsluiten", nullptr},
    };
    return items;
}

// Walks the table and leaves the making of each action to the caller's add, so different menus can
// share one layout. A submenu is created when the first item naming it turns up, which fixes its
// place: "&Object" comes right after the edit-mode item, and later items with that title join it.
void Schema::FillMenu(QMenu* menu,
                      const std::function<QAction*(QMenu* into, unsigned id, const QString& text)>& add)
{
    QMap<QString, QMenu*> submenus;
    for (const MenuItem& item : MenuItems()) {
        QMenu* into = menu;
        if (item.submenu) {
            const QString title = QString::fromUtf8(item.submenu);
            if (!submenus.contains(title))
                submenus.insert(title, menu->addMenu(title));
            into = submenus.value(title);
        }
        if (item.id == 0)
            into->addSeparator();
        else
            add(into, item.id, QString::fromUtf8(item.text));
    }
}

// Binds the handlers that work without edit mode. The edit commands get an update handler here but
// their own handlers in RegisterEditCommands; until that has run, HasCommand keeps them disabled.
void Schema::ConnectCommands()
{
    for (const MenuItem& item : MenuItems()) {
        if (item.id != 0)
            OnUpdateCommand(item.id, [this](CCmdUI& ui) { UpdateCommand(ui); });
    }
    OnCommand(kPreviousPage, [this] { OnPreviousPage(); });
    OnCommand(kChooseInstallation, [this] { OnChooseInstallation(); });
    OnCommand(kCloseView, [this] { OnCloseView(); });
    OnCommand(kFilePrint, [this] { OnFilePrint(); });
    OnCommand(kSendEmail, [this] { OnSendEmail(); });

    // Qt emits customContextMenuRequested only under this policy.
    m_Control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position counts from the viewport, not from the control's outer edge, so the viewport
    // must do the mapping to the screen.
    connect(m_Control, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnContextMenu(m_Control->viewport()->mapToGlobal(pos)); });
    connect(m_Control, &DrawingControl::keyReleased, this, &Schema::OnControlKeyUp);
    connect(m_Control, &DrawingControl::mousePressed, this, [this] { OnControlMouseDown(); });
    connect(m_Control, &DrawingControl::dragEnded, this, &Schema::OnDragEnded);
}

bool Schema::EditMode() const
{
    return m_Control->mode() == DrawingMode::Edit;
}

bool Schema::EditCommandEnabled(unsigned id) const
{
    // Offered in edit mode once the view handles them.
    return EditMode() && HasCommand(id);
}

// The choice of installation is open only when the link state was 0 at opening, the same condition
// OnChooseInstallation tests. Ids without a case of their own fall to the edit rule, so a new
// command that should work outside edit mode needs its own case here.
void Schema::UpdateCommand(CCmdUI& ui) const
{
    switch (ui.m_nID) {
    case kChooseInstallation:
        ui.Enable(m_LinkStateAtOpen == 0);
        break;
    case kEditMode:
        ui.Enable(HasCommand(kEditMode));
        ui.SetCheck(EditMode() ? 1 : 0);
        break;
    case kPreviousPage:
        ui.Enable(m_History.HasEntry() && !EditMode());
        break;
    case kSendEmail:
    case kCloseView:
    case kFilePrint:
        ui.Enable(true);
        break;
    default:
        ui.Enable(EditCommandEnabled(ui.m_nID));
        break;
    }
}

// Builds a new menu with the states of this moment; the caller owns it. Each action carries its
// command id as data, which is how OnContextMenu learns what was chosen.
std::unique_ptr<QMenu> Schema::ContextMenu() const
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("Schema"));
    FillMenu(menu.get(), [this](QMenu* into, unsigned id, const QString& text) {
        QAction* action = into->addAction(text);
        action->setData(id);
        CCmdUI ui(id);
        UpdateCommand(ui);
        action->setEnabled(ui.m_enabled);
        // Only a command whose update set a check state becomes checkable; the others show no
        // check mark.
        if (ui.m_checked) {
            action->setCheckable(true);
            action->setChecked(*ui.m_checked);
        }
        return action;
    });
    return menu;
}

// The menu blocks here while events go on, so the timer is stopped to keep a refresh from running
// behind it. Closing the menu without a choice gives a null action, hence id 0 and no command.
void Schema::OnContextMenu(const QPoint& globalPos)
{
    m_Timers.KillTimer(kTimerId);
    const std::unique_ptr<QMenu> menu = ContextMenu();
    QAction* chosen = menu->exec(globalPos);
    const unsigned id = chosen ? chosen->data().toUInt() : 0;
    // Refresh resumes before the command runs, so a command that stops the timer, such as the
    // switch to edit mode, has the last word.
    if (!EditMode())
        ResumeRefresh();
    if (id != 0)
        OnCmdMsg(id);
}

void Schema::OnControlKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is ignored, but any other extra modifier counts: Ctrl+Shift+B leaves Shift
    // in the mask and does not match the Ctrl+B entry.
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    for (const Key& entry : kKeys) {
        if (entry.key != key || (entry.ctrl && !ctrlAlone))
            continue;
        // Going back skips the update rule because OnPreviousPage itself checks for edit mode and
        // an empty history.
        if (entry.command == kPreviousPage) {
            OnPreviousPage();
            return;
        }
        // The other keys obey the same rule as the menus, so Ctrl+T outside edit mode does
        // nothing.
        CCmdUI ui(entry.command);
        UpdateCommand(ui);
        if (ui.m_enabled)
            OnCmdMsg(entry.command);
        return;
    }
}

void Schema::OnControlMouseDown()
{
    if (CMainFrame* frame = GetMainFrame(); frame && m_pSetup)
        m_pSetup->RestartIdleCountdown(frame->GetIdleCountdown());
}

void Schema::OnDragEnded()
{
    // The function being dragged onto a page is no longer on its way.
    if (CMainFrame* frame = GetMainFrame())
        frame->GetFunctionRecord()->FUNCTIE.clear();
}

// Callers may call this after any interruption: it starts the timer only if the page was opened
// with a link, opening succeeded, the view is not closing and edit mode is off.
void Schema::ResumeRefresh()
{
    if (m_LinkStateAtOpen != 0 && !m_OpenFailed && !m_Closing && !EditMode())
        m_Timers.SetTimer(kTimerId, kTickMs);
}

// The entry leaves the history even when its page cannot be loaded, so the next Esc moves on to an
// older page instead of failing on the same one again.
void Schema::OnPreviousPage()
{
    if (EditMode())
        return;
    m_Timers.KillTimer(kTimerId);
    SchemaHistory::Page page;
    if (m_History.TakeNewest(&page)) {
        SavePageIfChanged();
        // LoadPage takes the subsystem before the subgroup, the reverse of their order in a
        // history entry.
        if (!LoadPage(page.file, page.subsystem, page.subgroup))
            MessageBox(FormatString(kIdNotFound, {page.file}), MB_OK | MB_ICONEXCLAMATION);
    }
    ResumeRefresh();
}

void Schema::OnChooseInstallation()
{
    if (m_LinkStateAtOpen != 0 || m_OpenFailed)
        return;
    SchemaInstallKz chooser(DataFolder(), this);
    if (chooser.DoModal() != QDialog::Accepted)
        return;
    // A changed page is kept before another installation's start page replaces it.
    SavePageIfChanged();
    // The folder changes before the load and is put back if the start page cannot be loaded. The
    // installation number changes only after success, so a failed choice leaves folder and number
    // as they were.
    const QString previousFolder = m_PageFolder;
    m_PageFolder = SchemaFolder::LeafName(chooser.m_Naam, chooser.m_InstalNr);
    const QString start = SchemaPages::StartPage(chooser.m_InstalNr);
    if (!LoadPage(start, -1, -1)) {
        m_PageFolder = previousFolder;
        MessageBox(FormatString(kIdNotFound, {start}), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_InstalNr = chooser.m_InstalNr;
    // Pages of the installation left behind mean nothing in the new folder.
    m_History.Clear();
    // The new page starts outside edit mode. No refresh has to be resumed, as this point is
    // reached only with link state 0.
    DestroyEditToolBar();
    m_Control->setMode(DrawingMode::Run);
}

void Schema::OnCloseView()
{
    if (CMDIChildWnd* child = GetParentFrame())
        child->DestroyWindow();
}

void Schema::OnFilePrint()
{
    // The PDF file of the printer setting takes the page without a dialog; otherwise the
    // operator picks the printer, the default one preselected.
    const bool toFile = !SiteSettings().printerPdfFile().isEmpty();
    std::unique_ptr<QPrinter> printer = CWinPrinter::SitePrinter();
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (toFile) {
        OwnerOnlyFile::create(printer->outputFileName());
    } else {
        QPrintDialog dialog(printer.get(), this);
        // The schematic is a single page, so the dialog offers no range beyond page 1.
        dialog.setMinMax(1, 1);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    PrintPage(*printer);
}

bool Schema::PrintPage(QPrinter& printer) const
{
    return m_Control->printAtScreenSize(printer);
}

// With link state 2 the name and address come from the installation in memory, otherwise from the
// database by number. If that lookup fails both stay empty and Send is called all the same.
void Schema::OnSendEmail()
{
    if (!m_pLogfile || !m_pInstallation)
        return;
    QString name;
    QString address;
    if (m_LinkStateAtOpen == 2) {
        name = m_pInstallation->m_Naam;
        address = m_pInstallation->m_Email;
    } else {
        datastore::Orvelix_db installations;
        datastore::Orvelix_db row;
        if (installations.GetInstallation(m_InstalNr, row)) {
            name = row.m_Naam;
            address = row.m_Email;
        }
    }
    // A PNG picture of the page stands where the Windows metafile was.
    const InstallationMail::Texts texts{kIdMailSubject, kIdMailBody, kIdMailSent};
    // The callback draws the picture into the path Send gives it and reports a failure through
    // error.
    InstallationMail::Send(*m_pLogfile, name, address, QStringLiteral("EmailSchema.png"), texts,
                           [this](const QString& path, QString* error) {
                               return m_Control->exportPicture(path, PictureFormat::Png, error);
                           });
}
