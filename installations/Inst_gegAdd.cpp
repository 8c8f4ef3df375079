// Adding and deleting installations from the installation form.
#include "installations/Inst_geg.h"

#include "datastore/Orvelix_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/Inst_add.h"
#include "installations/InstFormControls.h"
#include "installations/InstallationRows.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Update_param.h"
#include "shell/database.h"

using namespace platform;

namespace {

constexpr unsigned kCannotAdd = 63110;
constexpr unsigned kNotAdded = 63109;
// This text and kSureToDelete are both filled with the installation's number and then its name, so
// the argument order in the calls must match the stored strings.
constexpr unsigned kStillConnected = 63112;
constexpr unsigned kSureToDelete = 63111;
constexpr unsigned kNotDeleted = 63551; // "Kan geen record (%s) verwijderen."
constexpr unsigned kNoParity = 61446;   // "Geen"
// Passed to NameTaken where an installation number is expected, because the new installation has
// no row of its own yet.
constexpr int kAnyNumber = -1;

void warn(const QString& text)
{
    MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Adding runs in two halves. This one checks that the installations can be opened and appended to,
// then shows the dialog and returns at once. The second half, OnAddDialogFinished, runs from the
// dialog's finished signal. A call while the dialog is still open does nothing except restart the
// idle countdown.
void Inst_geg::OnAddInstallation()
{
    m_state.RestartIdleCountdown();
    if (m_AddDialog)
        return;
    database* doc = document();
    if (!doc || !doc->OpenDatabase())
        return;
    datastore::Orvelix_db& set = doc->m_Installations;
    if (!set.IsOpen() && !set.Open())
        return;
    if (!set.CanAppend()) {
        warn(LoadString(kCannotAdd));
        return;
    }
    // Modal for the operator, but the caller goes on: the rest follows the answer.
    m_AddDialog = new Inst_add(this);
    // Qt deletes the dialog through the event loop after it closes, so its number and name can
    // still be read in the finished handler.
    m_AddDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_AddDialog->setWindowModality(Qt::ApplicationModal);
    connect(m_AddDialog, &QDialog::finished, this, [this](int result) {
        Inst_add* dialog = m_AddDialog;
        // Cleared before the answer is handled, so addDialog() reports no open dialog while the
        // hint and the message boxes of the add run.
        m_AddDialog = nullptr;
        if (dialog)
            OnAddDialogFinished(*dialog, result == QDialog::Accepted);
    });
    m_AddDialog->show();
}

// Runs after a cancel too. The database is fetched and CanAppend asked again, because the program
// went on running while the dialog was open and the earlier answers may no longer hold.
void Inst_geg::OnAddDialogFinished(const Inst_add& dialog, bool accepted)
{
    database* doc = document();
    datastore::Connection* db = doc ? doc->OpenDatabase() : nullptr;
    if (accepted && db) {
        datastore::Orvelix_db& set = doc->m_Installations;
        if (!set.CanAppend())
            warn(LoadString(kCannotAdd));
        else
            AddInstallation(*db, set, dialog.m_Number, dialog.m_Name);
    }
    // With no installation there is nothing to edit. A cancel at count 0 locks the fields; a
    // successful first add has already raised the count to 1 and skips this.
    if (*m_state.installationCount < 1)
        LockFields();
}

// Stores a new row with default settings, announces it by hint and counts it. Nothing is announced
// or counted unless Update succeeded.
void Inst_geg::AddInstallation(datastore::Connection& db, datastore::Orvelix_db& set, int number,
                               const QString& name)
{
    // A failed query is kept apart from a real clash: when neither check reports taken but this
    // text is filled, the chain below stops before AddNew and the operator sees the source's text
    // instead of kNotAdded.
    QString error;
    const bool taken = InstallationRows::NameTaken(db, name, kAnyNumber, &error) ||
                       InstallationRows::NumberTaken(db, number, &error);
    if (taken) {
        warn(LoadString(kNotAdded));
        return;
    }
    // Rows an installation of this number left behind long ago are not taken over.
    bool added = error.isEmpty() && InstallationRows::RemoveOrphans(db, number, &error) && set.AddNew();
    if (added) {
        set.m_InstalNr = number;
        set.m_Naam = name;
        set.m_Brix_type = QStringLiteral("QM5B");
        set.m_Baudrate = 9600;
        set.m_Pariteit = LoadString(kNoParity);
        set.m_Lengtebits = 8;
        set.m_Stopbits = 1;
        set.m_SoortVerbinding = 1;
        // The first modem of the list is the default, name and initialisation string together.
        // With an empty list both columns are left as AddNew prepared them.
        if (!m_ModemList.empty()) {
            set.m_ModemType = m_ModemList.front().GetKey();
            set.m_Initialisatiestring = m_ModemList.front().GetValue();
        }
        set.m_SorvanePoort = QStringLiteral("rs1");
        set.m_TypeModemKiezer = QStringLiteral("Geen");
        set.m_Cnf_opgehaald = 0;
        added = set.Update();
        if (!added)
            error = set.lastError();
    }
    // Not a name or number that exists: what the data source said (a lock it kept, as a rule).
    if (!added) {
        WarnWithSourceText(LoadString(kCannotAdd), error);
        return;
    }
    // Greys the dialler password, port and version, the same three fields that ApplyDiallerRule
    // sets.
    m_c->EnableWithLabels({1058, 1051, 1060}, false);
    Update_param param;
    param.a = name;
    // The hint goes out before the count is raised, so code that handles it at once still reads
    // the old count, 0 for the first installation.
    SendHint(Hint::InstallationAdded, param);
    ++*m_state.installationCount;
}

// Deletes the current row of the document's installation set, after a question to the operator.
// Every early return leaves the rows, the modified flags and the count as they were.
void Inst_geg::OnDeleteInstallation()
{
    m_state.RestartIdleCountdown();
    if (*m_state.installationCount < 1)
        return;
    database* doc = document();
    datastore::Connection* db = doc ? doc->OpenDatabase() : nullptr;
    if (!db)
        return;
    datastore::Orvelix_db& set = doc->m_Installations;
    if (!set.IsOpen() || set.IsEOF() || set.IsBOF() || !set.CanUpdate())
        return;
    // Copied before anything else, since Requery below moves the set off this row while the hint
    // still needs the name.
    const int number = set.m_InstalNr;
    const QString name = set.m_Naam;
    // The installation held in the shared state is refused by name, before the operator is asked
    // anything.
    if (name == m_state.installation->m_Naam) {
        warn(FormatString(kStillConnected, {number, name}));
        return;
    }
    if (MessageBox(FormatString(kSureToDelete, {number, name}), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    // The installation goes with every row that names it, in one transaction.
    QString error;
    if (!InstallationRows::Delete(*db, number, &error)) {
        warn(FormatString(kNotDeleted, {set.sourceName()}) + QStringLiteral("\n") + error);
        return;
    }
    // The shown rows are gone: nothing of them is saved any more.
    set.Requery();
    doc->m_Subsystems.Close();
    doc->m_Subgroups.Close();
    *m_state.installationModified = 0;
    *m_state.subsystemModified = 0;
    *m_state.subgroupModified = 0;

    Update_param param;
    param.a = name;
    SendHint(Hint::InstallationDeleted, param);
    --*m_state.installationCount;

    // The last installation is gone, so the form is emptied and locked. m_Ready is 0 meanwhile,
    // which keeps OnModemChange from marking the installation as modified.
    if (*m_state.installationCount < 1) {
        m_Ready = 0;
        m_v = Values();
        // Values() leaves Kind at -1; 1 is the connection kind AddInstallation gives a new row.
        m_v.Kind = 1;
        LockFields();
        HideGroup(InstFormControls::kSubsystemGroup);
        HideGroup(InstFormControls::kSubgroupGroup);
        m_Ready = 1;
        // Moves the emptied values to the controls; without it they would go on showing the
        // deleted installation.
        UpdateData(false);
    }
}
