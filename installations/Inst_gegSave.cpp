// Saving the three parts of the installation form: the installation's row, the subsystem's
// name and the subgroup's name.
#include "installations/Inst_geg.h"

#include "datastore/Orvelix_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/CleanName.h"
#include "installations/Inst_add.h"
#include "installations/Inst_kz.h"
#include "installations/InstFormControls.h"
#include "installations/InstallationRows.h"
#include "installations/SchemaFolder.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QComboBox>

using namespace platform;

namespace {

// The ids below are string-table entries; those that go through FormatString take the record set's
// source name, or for a failed folder rename the two folder names.
constexpr unsigned kNotSaved = 63108;
constexpr unsigned kNumberRange = 63205;
constexpr unsigned kRenameFailed = 63672;
constexpr unsigned kCannotChange = 63548; // "Kan record niet wijzigen in %s."
constexpr unsigned kRefused = 63545;      // "Kan %s niet wijzigen."

void warn(const QString& text)
{
    MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Works in fixed stages: read the controls, refuse what cannot be saved, write the row, move the
// number, then tell the other views. The result separates a refusal, where nothing was written,
// from a written row whose name and number are the ones now stored.
Inst_geg::Written Inst_geg::SaveInstallation(long hint, Update_param& param)
{
    datastore::Orvelix_db& set = document()->m_Installations;
    datastore::Connection* db = document()->OpenDatabase();
    Written result;
    UpdateData(true);
    // While a connection is about to be made the stored name is kept and no rename hint goes out,
    // whatever was typed in the name box.
    const bool connecting = hint == Hint::AboutToConnect;

    const int storedNumber = set.m_InstalNr;
    // Text that is not a number becomes 0 here and is left to IsValidNumber to judge.
    const int number = m_v.InstalNr.toInt();
    QString name = CleanName(m_v.Naam);
    if (connecting || name.size() < Inst_add::kMinNameLength)
        name = set.m_Naam;

    // A save that cannot be made is said so, and nothing is written; the form keeps what was
    // typed, so that the operator can put it right (the modified flag stays set).
    QString refusal;
    QString error;
    // The data is asked only about a name that differs from the stored one, so an unchanged name
    // never clashes with its own row. The number is asked about only when the name is free.
    const bool nameTaken = db && name != set.m_Naam && InstallationRows::NameTaken(*db, name, storedNumber, &error);
    const bool numberTaken =
        db && !nameTaken && number != storedNumber && InstallationRows::NumberTaken(*db, number, &error);
    // The order matters: Edit comes last, so no earlier refusal leaves the record set in edit
    // mode. A query that failed counts as not taken, and the error test then stops the save.
    if (!Inst_add::IsValidNumber(number))
        refusal = LoadString(kNumberRange);
    else if (!db || nameTaken || numberTaken)
        refusal = LoadString(kNotSaved);
    else if (!error.isEmpty())
        refusal = FormatString(kRefused, {set.sourceName()});
    else if (!set.Edit())
        refusal = FormatString(kCannotChange, {set.sourceName()});
    if (!refusal.isEmpty()) {
        WarnWithSourceText(refusal, error);
        result.refused = true;
        return result;
    }

    // The number is not among the columns set here; this update runs under the old number and
    // Renumber moves it afterwards.
    set.m_Naam = name;
    set.m_Contactpersoon = m_v.Contactpersoon;
    set.m_Email = m_v.Email;
    set.m_Telefoonnummer = m_v.Telefoonnummer;
    set.m_PlaatsNaam = m_v.PlaatsNaam;
    set.m_StraatNaam = m_v.StraatNaam;
    set.m_Postcode = m_v.Postcode;
    set.m_Lengtebits = m_v.Lengtebits.toInt();
    set.m_Modemnummer = m_v.Modemnummer;
    set.m_Initialisatiestring = m_v.Initialisatiestring;
    QComboBox* modem = m_c->combo(1581);
    // An empty modem type is stored when no list entry is chosen or when the initialisation string
    // is the operator's own, so a listed type is stored only together with a string that is not.
    const bool ownModem = m_v.Modem.isEmpty() || modem->currentIndex() < 0 || OwnInitString();
    set.m_ModemType = ownModem ? QString() : m_v.Modem;
    set.m_Brix_type = m_v.Type;
    set.m_Pariteit = m_v.Pariteit;
    set.m_Stopbits = m_v.Stopbits.toInt();
    set.m_Wachtwoord = m_v.Wachtwoord;
    set.m_Baudrate = m_v.Baudrate.toInt();
    // A negative kind means that none is chosen, and the stored kind then stays.
    if (m_v.Kind >= 0)
        set.m_SoortVerbinding = quint8(m_v.Kind);
    set.m_SorvaneWachtwoord = m_v.DiallerPassword;
    set.m_SorvanePoort = m_v.DiallerPort;
    set.m_TypeModemKiezer = m_v.DiallerType;
    set.m_SorvaneVersie = m_v.DiallerVersion;
    set.m_UserModemConnect = m_UserModemConnect;
    set.m_UserModemBaudrate = m_UserModemBaudrate;
    set.m_UserModemToCommandMode = m_UserModemToCommandMode;
    set.m_UserModemHangUp = m_UserModemHangUp;
    set.m_UserModemSetInTextMode = m_UserModemSetInTextMode;
    if (!set.Update()) {
        // Not a name or number that exists (those were asked first): a lock another program
        // kept past the busy time-out, or a row that is gone.
        const QString text = set.failureText(kRefused, set.sourceName());
        set.CancelUpdate();
        warn(text);
        result.refused = true;
        return result;
    }
    // From here the row counts as written even if the renumbering fails. Going from 12 to 15, a
    // failed Renumber gives written with number 12, and the operator is told.
    result.written = true;
    result.name = name;
    result.number = storedNumber;
    // The number moves with every row that names the installation, in one transaction.
    if (number != storedNumber) {
        if (InstallationRows::Renumber(*db, storedNumber, number, &error))
            result.number = number;
        else
            WarnWithSourceText(FormatString(kRefused, {set.sourceName()}), error);
    }

    // The comparison is with the name on show, not the stored one, since the tree entry carries
    // the shown name. An explicit save and a save on leaving send different hints, because the
    // tree renames the current entry for the first and the previous one for the second.
    if (name != m_ShownName && !connecting) {
        param.a = name;
        SendHint(hint == Hint::SaveInstallation ? Hint::InstallationSaved
                                                : Hint::InstallationRenamedImplicitly,
                 param);
        if (param.flag == 1)
            set.setFilter(QStringLiteral("Naam = ?"), {name});
    }
    *m_state.installationModified = 0;
    return result;
}

void Inst_geg::WarnWithSourceText(const QString& text, const QString& sourceText)
{
    warn(sourceText.isEmpty() ? text : text + QStringLiteral("\n\n") + sourceText);
}

// Uses m_ShownName and m_ShownNumber as the folder's old identity, so it has to run before those
// take the new values. SaveInstallation leaves both alone. A row that was not written, or that
// kept both name and number, needs no rename.
void Inst_geg::RenameSchemaFolder(const Written& written, const QString& rowName)
{
    if (!written.written || written.name.isEmpty() || rowName.isEmpty())
        return;
    if (written.number == m_ShownNumber && written.name == m_ShownName)
        return;
    QString from, to;
    if (!SchemaFolder::Rename(m_ShownName, m_ShownNumber, written.name, written.number, &from, &to))
        warn(FormatString(kRenameFailed, {from, to}));
}

// Does the save for both subsystem and subgroup; the NamePart says which form value, shown name,
// modified flag and hints to use. False comes back only when Update fails, with the modified flag
// still set. When Edit fails, the operator is warned, the flag is cleared and true is returned.
bool Inst_geg::SaveName(datastore::RecordSet& set, QString& column, const NamePart& part,
                        long hint, Update_param& param)
{
    UpdateData(true);
    const QString name = CleanName(m_v.*part.value);
    if (!set.Edit()) {
        warn(FormatString(kCannotChange, {set.sourceName()}));
        *part.modified = 0;
        return true;
    }
    column = name;
    if (!set.Update()) {
        set.CancelUpdate();
        warn(set.failureText(kRefused, set.sourceName()));
        return false;
    }
    // The cleaned name replaces the typed one, so the form's value equals the stored column.
    m_v.*part.value = name;
    if (name != this->*part.shown && hint != Hint::AboutToConnect) {
        part.entry(param, name);
        // Only an explicit save moves the shown name on, and only after the hint has been sent.
        if (hint == part.saveHint) {
            SendHint(part.savedHint, param);
            this->*part.shown = name;
        } else {
            SendHint(part.renamedHint, param);
        }
    }
    *part.modified = 0;
    return true;
}

bool Inst_geg::SaveSubsystem(long hint, Update_param& param)
{
    datastore::subsys_db& set = document()->m_Subsystems;
    const NamePart part{&Values::SubsysNaam, &Inst_geg::m_ShownSubsystemName,
                        m_state.subsystemModified, Hint::SaveSubsystem, Hint::SubsystemSaved,
                        Hint::SubsystemRenamedImplicitly, [this](Update_param& p, const QString& name) {
                            // Builds the text with the tree's own function, so the renamed entry
                            // looks like one built from the database.
                            p.b = Inst_kz::SubsystemText(name, m_v.SubsysNr.toInt());
                        }};
    return SaveName(set, set.m_SubsysNaam, part, hint, param);
}

bool Inst_geg::SaveSubgroup(long hint, Update_param& param)
{
    datastore::subgrp_db& set = document()->m_Subgroups;
    // The record set is captured by reference, so the subgroup code is read when the hint is
    // filled, after the update.
    const NamePart part{&Values::SubGroepNaam, &Inst_geg::m_ShownSubgroupName,
                        m_state.subgroupModified, Hint::SaveSubgroup, Hint::SubgroupSaved,
                        Hint::SubgroupRenamedImplicitly, [&set](Update_param& p, const QString& name) {
                            p.c = Inst_kz::SubgroupText(set.m_SubGroepVlmID, name);
                        }};
    return SaveName(set, set.m_SubGroepNaam, part, hint, param);
}
