/*
 * Shows one installation with its subsystem and subgroup, on a page of fields or a page with a
 * grid, and collects the operator's edits. Hints come in through OnUpdate; those that select,
 * connect or save go to Load, which saves pending edits, reads the records from installation down
 * to subgroup and copies them into m_v. UpdateData moves values between m_v and the controls in
 * both directions. m_Exchanging and m_Ready keep programmed changes from counting as edits; the
 * modified flags, page and count live behind pointers in m_state.
 */
#include "installations/Inst_geg.h"

#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/InstFormControls.h"
#include "link/ModelFamily.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace platform;

// Set in OnInitialUpdate and cleared in OnDestroy; a QPointer also turns null by itself when the
// form is deleted.
QPointer<Inst_geg> theInstallationForm;

namespace {

constexpr unsigned kStarted = 63530;
constexpr unsigned kFam = 63252;
constexpr unsigned kLat = 63253;
constexpr unsigned kMaster = 63404;
constexpr unsigned kSlave = 63403;
constexpr unsigned kYes = 63106;
constexpr unsigned kNo = 63107;

constexpr unsigned kAdd = 32797;
constexpr unsigned kDelete = 32798;
constexpr unsigned kShadowPage = 32863;
constexpr unsigned kInstallationPage = 32864;
constexpr unsigned kPrint = 32869;
constexpr unsigned kExport = 32916;

QString versionText(const QString& version)
{
    return version.isEmpty() ? QString() : QStringLiteral("V") + version;
}

// A drop-down list shows the item that begins with the value; a value no item begins with
// leaves the list without a selection (and the value as it was).
void exchange(QComboBox* combo, QString& value, bool save)
{
    if (save) {
        if (combo->currentIndex() >= 0)
            value = combo->currentText();
        return;
    }
    // An empty value is handled apart because every text begins with an empty string, which would
    // select the first item. With several matches the first wins: "QM7" would select "QM7A".
    combo->setCurrentIndex(value.isEmpty() ? -1 : combo->findText(value, Qt::MatchStartsWith));
}

void exchange(QLineEdit* edit, QString& value, bool save)
{
    // When filling, equal text isn't set again, because setText moves the cursor to the end.
    if (save)
        value = edit->text();
    else if (edit->text() != value)
        edit->setText(value);
}

void exchange(QLabel* label, QString& value, bool save)
{
    if (!save)
        label->setText(value);
}

} // namespace

Inst_geg::Inst_geg()
{
    setObjectName(QStringLiteral("277"));
    *m_state.installationModified = 0;
    *m_state.subsystemModified = 0;
    *m_state.subgroupModified = 0;

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_page = new QWidget;
    m_c = std::make_unique<InstFormControls>(m_page);
    // The scroll area takes ownership of the page, and the page of the controls; m_c keeps plain
    // pointers to them.
    m_scroll->setWidget(m_page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // The list is there before the tree's first selection loads an installation.
    FillModemList();
    // Connected after the modem list is filled, so the filling doesn't arrive as a change by the
    // operator.
    WireChangeHandlers();
    RegisterCommands();
    WatchActivity();
}

Inst_geg::~Inst_geg() = default;

database* Inst_geg::document() const
{
    return static_cast<database*>(GetDocument());
}

void Inst_geg::RegisterCommands()
{
    const auto page = [this] { return *m_state.installationPage; };
    const auto count = [this] { return *m_state.installationCount; };
    OnCommand(kAdd, [this] { OnAddInstallation(); });
    OnUpdateCommand(kAdd, [=, this](CCmdUI& ui) { ui.Enable(page() == 0 && !m_state.connected()); });
    OnCommand(kDelete, [this] { OnDeleteInstallation(); });
    OnUpdateCommand(kDelete, [=, this](CCmdUI& ui) {
        ui.Enable(page() == 0 && !m_state.connected() && count() >= 1);
    });
    // The commands of the shadow page.
    const auto shadowCommands = [=](CCmdUI& ui) { ui.Enable(page() == 1 && count() >= 1); };
    OnCommand(kInstallationPage, [this] { OnInstallationPage(); });
    OnUpdateCommand(kInstallationPage, shadowCommands);
    OnCommand(kShadowPage, [this] { OnShadowPage(); });
    OnUpdateCommand(kShadowPage, [=](CCmdUI& ui) { ui.Enable(page() == 0 && count() >= 1); });
    OnCommand(kPrint, [this] { OnPrintShadowFile(); });
    OnCommand(kExport, [this] { OnExportFunctions(); });
    OnUpdateCommand(kExport, shadowCommands);
}

void Inst_geg::WireChangeHandlers()
{
    // These edits mark the installation as modified; 1027 and 1047 below mark the subsystem and
    // the subgroup, so that each level is saved on its own.
    for (int id : {1024, 1023, 1097, 1091, 1094, 1101, 1103, 1092, 1022, 1019, 1020, 1058}) {
        connect(m_c->edit(id), &QLineEdit::textChanged, this,
                [this] { OnFieldChange(m_state.installationModified); });
    }
    for (int id : {1025, 1014, 1015, 1016, 1017, 1051}) {
        connect(m_c->combo(id), &QComboBox::currentIndexChanged, this,
                [this] { OnFieldChange(m_state.installationModified); });
    }
    connect(m_c->edit(1027), &QLineEdit::textChanged, this,
            [this] { OnFieldChange(m_state.subsystemModified); });
    connect(m_c->edit(1047), &QLineEdit::textChanged, this,
            [this] { OnFieldChange(m_state.subgroupModified); });
    connect(m_c->combo(1026), &QComboBox::currentIndexChanged, this,
            &Inst_geg::OnConnectionKindChange);
    connect(m_c->combo(1581), &QComboBox::currentIndexChanged, this, &Inst_geg::OnModemChange);
    connect(m_c->combo(1084), &QComboBox::currentIndexChanged, this,
            &Inst_geg::OnDiallerTypeChange);
    connect(m_c->button(1488), &QPushButton::clicked, this, &Inst_geg::OnModemSettings);
}

void Inst_geg::UpdateData(bool save)
{
    // Moving values into the controls is no edit of the operator's.
    const bool exchanging = m_Exchanging;
    // Set while filling the controls, because setText and setCurrentIndex send the same signals as
    // the operator's changes. The earlier value is put back at the end, so a call within another
    // exchange doesn't lift the outer guard.
    m_Exchanging = m_Exchanging || !save;
    const InstFormControls& c = *m_c;
    // Each pair ties a control id to the member of m_v that holds its value; a new field needs an
    // entry in one of these tables, or it is neither shown nor collected.
    const std::pair<int, QString Values::*> edits[] = {
        {1024, &Values::Naam},        {1097, &Values::StraatNaam},
        {1023, &Values::InstalNr},    {1091, &Values::PlaatsNaam},
        {1103, &Values::Email},       {1094, &Values::Telefoonnummer},
        {1101, &Values::Contactpersoon}, {1092, &Values::Postcode},
        {1022, &Values::Modemnummer}, {1019, &Values::Initialisatiestring},
        {1020, &Values::Wachtwoord},  {1058, &Values::DiallerPassword},
        {1027, &Values::SubsysNaam},  {1047, &Values::SubGroepNaam},
    };
    for (const auto& [id, member] : edits)
        exchange(c.edit(id), m_v.*member, save);
    // Labels take part when filling only; exchange for a QLabel ignores a save.
    const std::pair<int, QString Values::*> texts[] = {
        {1030, &Values::Versie},       {1060, &Values::DiallerVersion},
        {1107, &Values::Projectnr},    {1013, &Values::SubsysNr},
        {1061, &Values::SubsysVersie}, {1028, &Values::SubsysType},
        {1029, &Values::IdenNr},       {1034, &Values::VrijeRam},
        {1035, &Values::VrijeEeprom},  {1031, &Values::Soort},
        {1039, &Values::Startups},     {1037, &Values::QM8B},
        {1085, &Values::LanType},      {1043, &Values::Regelcyclus},
        {1041, &Values::ModemAanwezig}, {1055, &Values::SubGroepVersie},
        {1052, &Values::SubGroepVlmID}, {1057, &Values::AantalFuncties},
        {1053, &Values::SubGroepType},
    };
    for (const auto& [id, member] : texts)
        exchange(c.text(id), m_v.*member, save);
    const std::pair<int, QString Values::*> lists[] = {
        {1025, &Values::Type},      {1014, &Values::Baudrate},    {1016, &Values::Pariteit},
        {1015, &Values::Stopbits},  {1017, &Values::Lengtebits},  {1084, &Values::DiallerType},
        {1051, &Values::DiallerPort},
    };
    for (const auto& [id, member] : lists)
        exchange(c.combo(id), m_v.*member, save);

    QComboBox* kind = c.combo(1026);
    if (save) {
        // Without a selection the held kind stays, so a kind the list can't show survives
        // collecting the controls.
        if (kind->currentIndex() >= 0)
            m_v.Kind = kind->currentIndex();
    } else {
        kind->setCurrentIndex(m_v.Kind >= 0 && m_v.Kind < kind->count() ? m_v.Kind : -1);
    }
    QComboBox* modem = c.combo(1581);
    // Unlike in the other lists, no selection is saved here as an empty name.
    if (save)
        m_v.Modem = modem->currentIndex() >= 0 ? modem->currentText() : QString();
    else
        SelectModem(m_v.Modem);
    m_Exchanging = exchanging;
}

void Inst_geg::OnInitialUpdate()
{
    theInstallationForm = this;

    m_grid = new CGridCtrl;
    m_grid->setObjectName(QString::number(kGridId));
    m_grid->Create(QRect(0, 0, 1000, 800), this, kGridId);
    m_grid->SetColumnCount(5);
    m_grid->SetAutoRedraw(true);
    m_grid->EnableSelection(false);
    m_grid->SetEditable(true);
    connect(m_grid, &CGridCtrl::beginLabelEdit, this, &Inst_geg::OnGridBeginEdit);
    connect(m_grid, &CGridCtrl::endLabelEdit, this, &Inst_geg::OnGridEndEdit);
    CView::OnInitialUpdate();

    // The modem list was read when the form was made; the lengths were set with the controls.
    if (m_state.log) {
        QString line;
        m_state.log->WriteLog(-1, -1, QString(), QString(), &line, QString(), kStarted);
    }
    m_state.RestartIdleCountdown();

    HideGroup(InstFormControls::kSubsystemGroup);
    HideGroup(InstFormControls::kSubgroupGroup);

    m_grid->SetTextColor(RGB(0, 0, 0));
    m_grid->SetTextBkColor(RGB(220, 220, 220));
    m_GridTextColour = m_grid->GetTextColor();
    m_GridCellColour = m_grid->GetTextBkColor();
    m_grid->hide();
    m_ColumnWeights = {20, 10, 10, 10, 10};
    // The form had its size before the grid was there.
    OnSize(width(), height());

    if (*m_state.installationCount < 1)
        OnAddInstallation();
}

void Inst_geg::OnDestroy()
{
    // Compared first, so an older form going away doesn't clear the pointer to a newer one.
    if (theInstallationForm == this)
        theInstallationForm = nullptr;
}

void Inst_geg::UpdateForm(long hint, CObject* hintObject)
{
    OnUpdate(nullptr, hint, hintObject);
}

void Inst_geg::OnUpdate(CView*, long hint, CObject* hintObject)
{
    auto* param = dynamic_cast<Update_param*>(hintObject);
    if (!param)
        return;
    // Other hints must stop here: the switch sends what it doesn't name to Load, and they don't
    // restart the countdown either.
    static const QList<long> handled = {
        Hint::InstallationSelected, Hint::AboutToConnect,   Hint::SaveInstallation,
        Hint::SaveSubsystem,        Hint::SaveSubgroup,     Hint::SessionEnded,
        Hint::AddInstallation,      Hint::DeleteInstallation, Hint::ShowInstallationPage,
        Hint::ShowShadowPage,       Hint::PrintPane,        Hint::ExportFunctions,
    };
    if (!handled.contains(hint))
        return;
    m_state.RestartIdleCountdown();
    switch (hint) {
    case Hint::SessionEnded:
        Unlock();
        return;
    case Hint::AddInstallation:
        OnAddInstallation();
        return;
    case Hint::DeleteInstallation:
        OnDeleteInstallation();
        return;
    case Hint::ShowInstallationPage:
        OnInstallationPage();
        return;
    case Hint::ShowShadowPage:
        OnShadowPage();
        return;
    case Hint::PrintPane:
        OnPrintShadowFile();
        return;
    case Hint::ExportFunctions:
        OnExportFunctions();
        return;
    default:
        Load(hint, *param);
        return;
    }
}

void Inst_geg::Load(long hint, Update_param& param)
{
    if (param.a.isEmpty())
        return;
    database* doc = document();
    if (!doc || !doc->OpenDatabase())
        return;
    // The subsystem and subgroup the hint names; an implicit save writes renamed entries into
    // the hint for the tree, and those must not change what is loaded next.
    const QString subsystemEntry = param.b;
    const QString subgroupEntry = param.c;

    // The installation.
    datastore::Orvelix_db& installations = doc->m_Installations;
    installations.setFilter(QStringLiteral("Naam = ?"), {param.a});
    Written written;
    // A set that isn't open has no record to save to, so saving is considered in this branch
    // alone.
    if (installations.IsOpen()) {
        const bool saves = hint == Hint::InstallationSelected || hint == Hint::AboutToConnect ||
                           hint == Hint::SaveInstallation;
        // Saved before the requery below, which loads the record the hint asks for.
        if (saves && *m_state.installationModified)
            written = SaveInstallation(hint, param);
        if (!installations.Requery())
            return;
    } else if (!installations.Open()) {
        return;
    }
    // After a refused save the form keeps what was typed while it shows the same installation;
    // when another is shown the edits go.
    const bool keepTyped =
        written.refused && !installations.IsEOF() && installations.m_InstalNr == m_ShownNumber;
    // The flag must go with the edits, or the next hint would start a save for the newly shown
    // installation.
    if (written.refused && !keepTyped)
        *m_state.installationModified = 0;
    if (installations.IsEOF())
        return;
    // From here to the end of the copy, OnFieldChange doesn't mark anything as modified.
    m_Ready = 0;
    RenameSchemaFolder(written, installations.m_Naam);
    // When the typed values are kept, m_v still holds them and UpdateData puts them in the
    // controls again.
    if (!keepTyped)
        CopyInstallation(installations);
    m_Ready = 1;
    UpdateData(false);
    // Order matters: the connection states switch fields on, and the lock of a connected
    // installation then switches them off.
    ApplyConnectionStates();
    ApplyLock(installations.m_Naam);

    // The subsystem.
    datastore::subsys_db& subsystems = doc->m_Subsystems;
    if (subsystems.IsOpen() && *m_state.subsystemModified &&
        (hint == Hint::InstallationSelected || hint == Hint::AboutToConnect ||
         hint == Hint::SaveSubsystem)) {
        // A false return ends the load here, before the subsystem and subgroup are replaced.
        if (!SaveSubsystem(hint, param))
            return;
    }
    m_SeraloSubsystem = 0;
    const int page = *m_state.installationPage;
    if (!subsystemEntry.isEmpty() || hint == Hint::SaveSubsystem) {
        m_SubsystemShown = 1;
        if (page == 0)
            ShowSubsystemGroup();
        // A save keeps the record at hand; other hints look up the one they name.
        if (hint != Hint::SaveSubsystem) {
            // The number is taken from the last three characters of the entry: "Hal A  12" gives "
            // 12", trimmed to "12" and so subsystem 12.
            subsystems.setFilter(QStringLiteral("InstalNr = ? AND SubsysNr = ?"),
                                 {installations.m_InstalNr, subsystemEntry.right(3).trimmed().toInt()});
            if (!(subsystems.IsOpen() ? subsystems.Requery() : subsystems.Open()))
                return;
            m_Ready = 0;
            CopySubsystem(subsystems);
            m_Ready = 1;
        }
        // Subsystem 0 of an installation with a Seralo dialler gets its own choice of details. The
        // flag is kept so that OnInstallationPage can make the same choice again.
        if (installations.m_TypeModemKiezer == QLatin1String("Seralo") && subsystems.m_SubsysNr == 0) {
            m_SeraloSubsystem = 1;
            if (page == 0)
                ShowSeraloSubsystem();
        }
        UpdateData(false);
    } else {
        m_SubsystemShown = 0;
        // After a save at another level the group stays on screen; selecting or connecting without
        // a subsystem hides it, or empties the grid when the shadow page is showing.
        if (hint != Hint::SaveInstallation && hint != Hint::SaveSubgroup) {
            if (page == 0)
                HideGroup(InstFormControls::kSubsystemGroup);
            else
                EmptyGrid();
        }
    }

    // The subgroup.
    datastore::subgrp_db& subgroups = doc->m_Subgroups;
    if (subgroups.IsOpen() && *m_state.subgroupModified &&
        (hint == Hint::InstallationSelected || hint == Hint::AboutToConnect ||
         hint == Hint::SaveSubgroup)) {
        if (!SaveSubgroup(hint, param))
            return;
    }
    if (!subgroupEntry.isEmpty() || hint == Hint::SaveSubgroup) {
        m_SubgroupShown = 1;
        if (page == 0)
            ShowSubgroupGroup();
        if (hint != Hint::SaveSubgroup) {
            // The subgroup is found within the subsystem loaded above, by the first five
            // characters of its entry: "00A12 Hal" looks for "00A12".
            subgroups.setFilter(QStringLiteral("SubsysID = ? AND SubGroepVlmID = ?"),
                                {qlonglong(subsystems.m_SubsysID), subgroupEntry.left(5)});
            if (!(subgroups.IsOpen() ? subgroups.Requery() : subgroups.Open()))
                return;
            m_Ready = 0;
            CopySubgroup(subgroups);
            m_Ready = 1;
        }
        UpdateData(false);
        FillShadowGrid();
    } else {
        m_SubgroupShown = 0;
        if (hint != Hint::SaveInstallation && hint != Hint::SaveSubsystem) {
            if (page == 0)
                HideGroup(InstFormControls::kSubgroupGroup);
            else
                EmptyGrid();
        }
    }
}

void Inst_geg::CopyInstallation(const datastore::Orvelix_db& r)
{
    // The number and name as stored, kept beside the editable values; Load compares the number to
    // decide whether typed values stay.
    m_ShownNumber = r.m_InstalNr;
    m_ShownName = r.m_Naam;
    m_v.InstalNr = QString::number(r.m_InstalNr);
    m_v.Naam = r.m_Naam;
    m_v.PlaatsNaam = r.m_PlaatsNaam;
    m_v.Telefoonnummer = r.m_Telefoonnummer;
    m_v.StraatNaam = r.m_StraatNaam;
    m_v.Contactpersoon = r.m_Contactpersoon;
    m_v.Email = r.m_Email;
    m_v.Postcode = r.m_Postcode;
    m_v.Versie = versionText(r.m_Versie);
    m_v.Type = r.m_Brix_type;
    // The stored type, apart from m_v.Type, which follows the list as the operator changes it; the
    // detail fields are shown by the stored one.
    m_InstallationType = r.m_Brix_type;

    // The list has the kinds 0 to 2; a stored 3 becomes -1, which leaves the list without a
    // selection.
    m_v.Kind = r.m_SoortVerbinding <= 2 ? int(r.m_SoortVerbinding) : -1;
    m_v.Modemnummer = r.m_Modemnummer;
    m_v.Initialisatiestring = r.m_Initialisatiestring;
    m_v.Modem = r.m_ModemType;
    m_v.Baudrate = QString::number(r.m_Baudrate);
    m_v.Pariteit = r.m_Pariteit;
    m_v.Stopbits = QString::number(r.m_Stopbits);
    m_v.Lengtebits = QString::number(r.m_Lengtebits);
    m_v.Wachtwoord = r.m_Wachtwoord;
    m_v.DiallerType = r.m_TypeModemKiezer;
    m_v.DiallerVersion = r.m_SorvaneVersie;
    m_v.DiallerPassword = r.m_SorvaneWachtwoord;
    m_v.DiallerPort = r.m_SorvanePoort;
    // These have no control in UpdateData, so they are carried in members of the form and not in
    // m_v.
    m_UserModemConnect = r.m_UserModemConnect;
    m_UserModemBaudrate = r.m_UserModemBaudrate;
    m_UserModemToCommandMode = r.m_UserModemToCommandMode;
    m_UserModemHangUp = r.m_UserModemHangUp;
    m_UserModemSetInTextMode = r.m_UserModemSetInTextMode;
}

void Inst_geg::CopySubsystem(const datastore::subsys_db& r)
{
    m_ShownSubsystemName = r.m_SubsysNaam;
    m_v.SubsysNaam = r.m_SubsysNaam;
    m_v.Projectnr = r.m_Projectnr;
    m_v.SubsysNr = QString::number(r.m_SubsysNr);
    m_v.SubsysVersie = versionText(r.m_Subsys_versie);
    m_v.SubsysType = r.m_Brix_type;
    m_v.IdenNr = QString::number(r.m_Iden_nr);
    m_v.VrijeRam = r.m_Vrije_ram;
    m_v.VrijeEeprom = r.m_Vrije_eeprom;
    // Bit 0x02 is tested first and wins when both are set: a status of 6 gives the text of kFam.
    // With neither bit the field is empty.
    if (r.m_Configuratie_status & 0x02)
        m_v.Soort = LoadString(kFam);
    else if (r.m_Configuratie_status & 0x04)
        m_v.Soort = LoadString(kLat);
    else
        m_v.Soort.clear();
    m_v.Startups = QString::number(r.m_Aantal_startups);
    m_v.QM8B = QString::number(r.m_Aantal_QM8B);
    const bool lanType = r.m_Lan_type == LoadString(kMaster) || r.m_Lan_type == LoadString(kSlave);
    m_v.LanType = lanType ? r.m_Lan_type : QString();
    m_v.Regelcyclus = r.m_Regelcycli_per_sec;
    m_v.ModemAanwezig = LoadString(r.m_Modem_aanwezig ? kYes : kNo);
}

void Inst_geg::CopySubgroup(const datastore::subgrp_db& r)
{
    m_ShownSubgroupName = r.m_SubGroepNaam;
    m_v.SubGroepNaam = r.m_SubGroepNaam;
    m_v.SubGroepVersie = versionText(r.m_SubGroepVersie);
    m_v.SubGroepVlmID = r.m_SubGroepVlmID;
    // Function numbers start at 0, so a last number of 41 means 42 functions and -1 means none.
    m_v.AantalFuncties = QString::number(r.m_SubGroepLaatsteFunctie + 1);
    m_v.SubGroepType = r.m_SubGroepType;
}

void Inst_geg::LockFields()
{
    // A field that belongs to the installation has to be in these lists, or it stays open to edits
    // during a connection.
    m_c->Enable({1023, 1024, 1025, 1101, 1103, 1091, 1097, 1094, 1092, 1026, 1022, 1019, 1488,
                 1020, 1014, 1016, 1015, 1017, 1058, 1051, 1084, 1060},
                false);
    m_c->EnableWithLabels({1581}, false);
}

void Inst_geg::ApplyLock(const QString& loadedName)
{
    // The installation the link is connected to is not changed under it.
    if (loadedName == m_state.installation->m_Naam && m_state.connected()) {
        LockFields();
        return;
    }
    // The fields that don't depend on the connection kind are switched on here;
    // ApplyConnectionStates decides about the rest.
    m_c->Enable({1023, 1024, 1091, 1094, 1097, 1092, 1101, 1103, 1025, 1026, 1020}, true);
    ApplyConnectionStates();
}

void Inst_geg::Unlock()
{
    // The number field stands for the whole lock: LockFields disables it and ApplyLock enables it,
    // so when it is enabled there is nothing to undo.
    if (m_c->control(1023)->isEnabled())
        return;
    m_c->Enable({1023, 1024, 1091, 1094, 1097, 1092, 1101, 1103, 1025, 1026}, true);
    ApplyConnectionStates();
    m_c->Enable({1020}, true);
}

void Inst_geg::ShowSubsystemGroup()
{
    m_c->group(InstFormControls::kSubsystemGroup)->show();
    m_c->Show({1027}, true);
    m_c->Show(InstFormControls::SubsystemDetails(), IsLargeOrQM5(m_InstallationType));
    // 1107 is hidden here and shown by ShowSeraloSubsystem, which therefore has to be called after
    // this method.
    m_c->Show({1107}, false);
}

void Inst_geg::ShowSeraloSubsystem()
{
    m_c->Show({1031, 1085, 1107, 1061, 1028, 1029}, true);
    m_c->Show({1013, 1041, 1034, 1035, 1037, 1039, 1043}, false);
}

void Inst_geg::ShowSubgroupGroup()
{
    m_c->group(InstFormControls::kSubgroupGroup)->show();
    m_c->Show({1047}, true);
    m_c->Show(InstFormControls::SubgroupDetails(), IsLargeOrQM5(m_InstallationType));
}

void Inst_geg::HideGroup(int group)
{
    m_c->group(group)->hide();
    // The members are hidden one by one as well: showing the box later then brings back just the
    // ones shown by name.
    m_c->Show(m_c->members(group), false);
}

void Inst_geg::OnInstallationPage()
{
    EmptyGrid();
    m_grid->hide();
    *m_state.installationPage = 0;
    m_scroll->show();
    for (int group : {InstFormControls::kInstallationGroup, InstFormControls::kCommunicationGroup,
                      InstFormControls::kDiallerGroup}) {
        m_c->group(group)->show();
        QList<int> members = m_c->members(group);
        // Button 1488 was hidden when the form was built and must not come back with its group.
        members.removeAll(1488);
        m_c->Show(members, true);
    }
    if (m_SubsystemShown) {
        // The loop covers three groups; the subsystem group is rebuilt from the flags Load left,
        // in the order ShowSeraloSubsystem needs.
        ShowSubsystemGroup();
        if (m_SeraloSubsystem)
            ShowSeraloSubsystem();
    }
}

void Inst_geg::OnShadowPage()
{
    m_grid->show();
    *m_state.installationPage = 1;
    for (int group : m_c->groups())
        m_c->group(group)->hide();
    m_scroll->hide();
}

void Inst_geg::EmptyGrid()
{
    // The grid is made in OnInitialUpdate; before that there is nothing to empty.
    if (m_grid)
        m_grid->SetRowCount(0);
}

void Inst_geg::OnFieldChange(int* modifiedFlag)
{
    // Stops changes made by UpdateData itself: without this the call below would read the controls
    // while they are half filled and overwrite values still to be shown.
    if (m_Exchanging)
        return;
    m_state.RestartIdleCountdown();
    if (m_Ready == 1)
        *modifiedFlag = 1;
    // Takes over the values of the whole form, so m_v is current after each edit and a save can
    // work from it.
    UpdateData(true);
}
