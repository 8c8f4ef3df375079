/*
 * Builds the settings dialog in code, ties its widgets to the record fields the class inherits,
 * and reads and writes the settings file. The constructor creates the widgets and loads the
 * record, but the widgets get their values only when the dialog is shown, through showEvent and
 * OnInitDialog. While it is open, each click on a switching check box copies all widgets into the
 * live fields and then reapplies the enable rules, which read the fields and not the widgets. OK
 * stores the record on disk; Cancel puts back the copy taken at opening. Widgets are found by
 * numeric id in m_controls, so an id must be registered there before any code looks it up.
 */
#include "shell/setup.h"

#include "platform/MessageBox.h"
#include "platform/MfcArchive.h"
#include "platform/OwnerOnlyFile.h"
#include "platform/StringTable.h"
#include "shell/UpDownEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr unsigned kIdSetupFileError = 63055;
constexpr unsigned kIdRestartForReception = 63704;
constexpr unsigned kIdStopReception = 63705;

// BuildControls fills the port lists up to this number and OnInitDialog extends them to kLastPort,
// so an open dialog offers COM1 to COM19.
constexpr int kTemplatePorts = 9;
constexpr int kLastPort = 19;

// The path is worked out anew at each call, so loading and saving meet the same file only while
// the current directory stays the same.
QString filePath()
{
    return QDir::current().filePath(QString::fromLatin1(setup::kFileName));
}

// The id only becomes the object name. A label that Enable must reach has to be put in m_controls
// by the caller as well.
QLabel* label(const QString& text, QWidget* parent, int id = 0)
{
    auto* l = new QLabel(text, parent);
    if (id)
        l->setObjectName(QString::number(id));
    return l;
}

} // namespace

setup::setup(QWidget* parent) : QDialog(parent)
{
    BuildControls();
    LoadFile();
    // Copies only the SetupRecord part, so a cancel before the first showing restores the loaded
    // values and not the bare defaults.
    m_atOpen = *this;
}

setup::~setup() = default;

// The addresses are kept, not the values, so both variables must live as long as the dialog can
// still be opened. Either may be null.
void setup::SetMainFrameState(const int* pLinkState, const int* pAgendaOpen)
{
    m_pLinkState = pLinkState;
    m_pAgendaOpen = pAgendaOpen;
}

void setup::LoadFile()
{
    QFile file(filePath());
    if (file.open(QIODevice::ReadOnly)) {
        MfcArchiveReader archive(file);
        Read(archive);
        return;
    }
    if (file.exists()) {
        // There but unreadable: keep the defaults and leave the file as it is.
        MessageBox(LoadString(kIdSetupFileError), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // No file yet: the defaults are written out, so the next start finds a file to read.
    SaveFile();
}

bool setup::SaveFile()
{
    // The record is serialized in memory first, so the file is opened only once all bytes are
    // known.
    MfcArchiveWriter archive;
    Write(archive);
    QSaveFile file(filePath());
    // The steps run in this order and stop at the first failure. A QSaveFile replaces its target
    // only in commit(), so after a failed open or a short write the previous settings file is
    // still there.
    const bool ok = OwnerOnlyFile::open(file)
                    && file.write(archive.data()) == archive.data().size() && file.commit();
    if (!ok)
        MessageBox(LoadString(kIdSetupFileError), MB_OK | MB_ICONEXCLAMATION);
    return ok;
}

// ---- controls ---------------------------------------------------------------------------

QGroupBox* setup::AddGroup(const QString& title)
{
    auto* group = new QGroupBox(title, this);
    // Callers cast the layout back to QGridLayout without a check, so each group needs this type.
    group->setLayout(new QGridLayout);
    return group;
}

UpDownEdit* setup::AddNumber(QWidget* parent, int editId, int upDownId)
{
    auto* edit = new UpDownEdit(parent);
    edit->setObjectName(QString::number(editId));
    // Both ids lead to the same widget: ranges are set through the up-down id, values are
    // exchanged through the edit id, and the object name carries the edit id only.
    m_controls.insert(editId, edit);
    m_controls.insert(upDownId, edit);
    return edit;
}

// A check box over the row "caption : number min." that it switches; returns the colon label.
QLabel* setup::AddSwitchedNumber(QGroupBox* group, int checkId, const QString& check, int captionId,
                                 const QString& caption, int editId, int upDownId, int unitId)
{
    auto* grid = static_cast<QGridLayout*>(group->layout());
    auto* box = new QCheckBox(check, group);
    box->setObjectName(QString::number(checkId));
    m_controls.insert(checkId, box);
    // The check box fills row 0 and the number takes row 1, so a caller adding more to the group
    // starts at row 2.
    grid->addWidget(box, 0, 0, 1, 4);
    QLabel* captionLabel = label(caption, group, captionId);
    // The colon has no id and Enable cannot reach it, which is why it is returned for the caller
    // to keep.
    QLabel* colon = label(QStringLiteral(":"), group);
    QLabel* unit = label(QStringLiteral("min."), group, unitId);
    m_controls.insert(captionId, captionLabel);
    m_controls.insert(unitId, unit);
    grid->addWidget(captionLabel, 1, 0);
    grid->addWidget(colon, 1, 1);
    grid->addWidget(AddNumber(group, editId, upDownId), 1, 2);
    grid->addWidget(unit, 1, 3);
    return colon;
}

void setup::BuildControls()
{
    setWindowTitle(QStringLiteral("Setup instellingen"));
    auto register_ = [this](QWidget* w, int id) {
        w->setObjectName(QString::number(id));
        m_controls.insert(id, w);
        return w;
    };
    auto addLabel = [this](const QString& text, QWidget* parent, int id) {
        QLabel* l = label(text, parent, id);
        m_controls.insert(id, l);
        return l;
    };
    // The button ids 0 and 1 are the very values stored in the record field, so swapping the
    // buttons would change the meaning of saved settings.
    auto radioPair = [&](QGroupBox* group, int firstId, const QString& first, int secondId,
                         const QString& second) {
        auto* pair = new QButtonGroup(this);
        auto* a = new QRadioButton(first, group);
        auto* b = new QRadioButton(second, group);
        register_(a, firstId);
        register_(b, secondId);
        pair->addButton(a, 0);
        pair->addButton(b, 1);
        auto* grid = static_cast<QGridLayout*>(group->layout());
        grid->addWidget(a, 0, 0);
        grid->addWidget(b, 0, 1);
        return pair;
    };

    // " Communicatie "
    m_communication = AddGroup(QStringLiteral(" Communicatie "));
    auto* comm = static_cast<QGridLayout*>(m_communication->layout());
    // Both lists are registered here because the layout code below and the data exchange fetch
    // them by id.
    for (int id : {1026, 1027}) {
        auto* list = new QComboBox(m_communication);
        for (int n = 1; n <= kTemplatePorts; ++n)
            list->addItem(QStringLiteral("COM%1").arg(n));
        register_(list, id);
    }
    comm->addWidget(label(QStringLiteral("Modem-poort"), m_communication), 0, 0);
    comm->addWidget(m_controls.value(1026), 0, 1);
    comm->addWidget(label(QStringLiteral("Direct-poort"), m_communication), 1, 0);
    comm->addWidget(m_controls.value(1027), 1, 1);
    comm->addWidget(label(QStringLiteral("Time-out"), m_communication), 2, 0);
    comm->addWidget(AddNumber(m_communication, 1093, 1094), 2, 1);
    comm->addWidget(label(QStringLiteral("sec."), m_communication), 2, 2);
    comm->addWidget(label(QStringLiteral("Herhalingen"), m_communication), 3, 0);
    comm->addWidget(AddNumber(m_communication, 1098, 1100), 3, 1);

    // " Logbestand "
    QGroupBox* log = AddGroup(QStringLiteral(" Logbestand "));
    auto* logGrid = static_cast<QGridLayout*>(log->layout());
    m_logAction = radioPair(log, 1102, QStringLiteral("Herbenoemen"), 1103, QStringLiteral("Verwijderen"));
    logGrid->addWidget(label(QStringLiteral("Maximale grootte"), log), 1, 0);
    logGrid->addWidget(AddNumber(log, 1099, 1101), 1, 1);
    logGrid->addWidget(label(QStringLiteral("kbytes"), log), 1, 2);

    // "Acties tijdens verbinding maken "
    QGroupBox* actions = AddGroup(QStringLiteral("Acties tijdens verbinding maken "));
    auto* actGrid = static_cast<QGridLayout*>(actions->layout());
    m_deviationColon = AddSwitchedNumber(actions, 1088, QStringLiteral("Tijdcontrole actief"), 1107,
                                         QStringLiteral("Maximale tijdsafwijking"), 1105, 1106, 1111);
    actGrid->addWidget(register_(new QCheckBox(QStringLiteral("Alarmcontrole actief"), actions), 1089), 2, 0, 1, 4);

    // " Automatisch verbinding verbreken "
    m_autoDisconnectGroup = AddGroup(QStringLiteral(" Automatisch verbinding verbreken "));
    m_minutesColon = AddSwitchedNumber(m_autoDisconnectGroup, 1087, QStringLiteral("Actief"), 1095,
                                       QStringLiteral("Tijdsduur"), 1091, 1092, 1096);

    // " Schaduwbestand "
    QGroupBox* shadow = AddGroup(QStringLiteral(" Schaduwbestand "));
    shadow->layout()->addWidget(
        register_(new QCheckBox(QStringLiteral("Schaduwbestand up-to-date houden"), shadow), 1090));

    // " Printer "
    QGroupBox* printer = AddGroup(QStringLiteral(" Printer "));
    m_printer = radioPair(printer, 1443, QStringLiteral("Kleuren"), 1444, QStringLiteral("Zwart/Wit"));

    // " Vorozi "
    QGroupBox* agenda = AddGroup(QStringLiteral(" Vorozi "));
    m_agenda = radioPair(agenda, 1445, QStringLiteral("TCP/IP"), 1446, QStringLiteral("Polling"));

    // " Alarmontvangst  "
    m_alarmGroup = AddGroup(QStringLiteral(" Alarmontvangst  "));
    auto* alarm = static_cast<QGridLayout*>(m_alarmGroup->layout());
    alarm->addWidget(register_(new QCheckBox(QStringLiteral("Actief"), m_alarmGroup), 1108), 0, 0);
    alarm->addWidget(register_(new QCheckBox(QStringLiteral("Geluid"), m_alarmGroup), 1121), 0, 1);
    alarm->addWidget(addLabel(QStringLiteral("Scan interval :"), m_alarmGroup, 1112), 1, 0);
    alarm->addWidget(AddNumber(m_alarmGroup, 1109, 1110), 1, 1);
    alarm->addWidget(addLabel(QStringLiteral("sec."), m_alarmGroup, 1113), 1, 2);
    alarm->addWidget(addLabel(QStringLiteral("Bevestigingstijd :"), m_alarmGroup, 1116), 2, 0);
    alarm->addWidget(AddNumber(m_alarmGroup, 1114, 1115), 2, 1);
    alarm->addWidget(addLabel(QStringLiteral("sec."), m_alarmGroup, 1117), 2, 2);
    alarm->addWidget(register_(new QCheckBox(QStringLiteral("Alarmen automatisch afdrukken"), m_alarmGroup), 1118), 3, 0, 1, 3);
    alarm->addWidget(addLabel(QStringLiteral("Aantal alarmen per pagina :"), m_alarmGroup, 1122), 4, 0);
    alarm->addWidget(AddNumber(m_alarmGroup, 1119, 1120), 4, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    register_(ok, 1);
    register_(cancel, 2);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &setup::OnOK);
    connect(cancel, &QPushButton::clicked, this, &setup::OnCancel);
    // The handlers hang on clicked, which setChecked() does not emit. Filling the widgets from the
    // record therefore cannot start a handler that would copy half-filled widgets back into the
    // fields.
    connect(static_cast<QCheckBox*>(m_controls.value(1087)), &QCheckBox::clicked, this,
            &setup::OnAutoDisconnectClicked);
    connect(static_cast<QCheckBox*>(m_controls.value(1088)), &QCheckBox::clicked, this,
            &setup::OnClockCheckClicked);
    connect(static_cast<QCheckBox*>(m_controls.value(1108)), &QCheckBox::clicked, this,
            &setup::OnAlarmReceptionClicked);
    connect(static_cast<QCheckBox*>(m_controls.value(1118)), &QCheckBox::clicked, this,
            &setup::OnAutoPrintClicked);

    auto* left = new QVBoxLayout;
    left->addWidget(m_communication);
    left->addWidget(log);
    left->addWidget(actions);
    left->addWidget(m_autoDisconnectGroup);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(shadow);
    right->addWidget(printer);
    right->addWidget(agenda);
    right->addWidget(m_alarmGroup);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);
    top->addLayout(buttons);
}

// ---- data exchange ------------------------------------------------------------------------

// A control that still shows what its field holds leaves the field alone, so a stored value
// that the control cannot show (a port not in the list, a radio value other than 0 or 1, an
// on/off field other than 0 or 1) survives a visit to the dialog.
void setup::ExchangeCheck(QCheckBox* box, qint32& field, bool save)
{
    // Example: a field of 5 shows as ticked. Saving with the tick still there leaves 5, clearing
    // it stores 0, and ticking it again after that stores 1.
    if (!save)
        box->setChecked(field != 0);
    else if (box->isChecked() != (field != 0))
        field = box->isChecked() ? 1 : 0;
}

void setup::ExchangeRadio(QButtonGroup* pair, qint32& field, bool save)
{
    if (save) {
        // checkedId() is -1 when neither button is checked; the field then keeps its value.
        if (pair->checkedId() >= 0)
            field = pair->checkedId();
        return;
    }
    if (QAbstractButton* button = pair->button(field)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while both are cleared. Without this, the choice from an earlier opening would stay visible
    // for a value that has no button.
    pair->setExclusive(false);
    for (QAbstractButton* b : pair->buttons())
        b->setChecked(false);
    pair->setExclusive(true);
}

void setup::ExchangePort(QComboBox* list, QString& field, bool save)
{
    if (save) {
        // Index -1 means the stored port is not in the list and the user chose no other, so the
        // stored name is kept.
        if (list->currentIndex() >= 0)
            field = list->currentText();
        return;
    }
    // The first entry that begins with the stored name, as a drop-down list selects.
    int found = -1;
    for (int i = 0; i < list->count() && found < 0; ++i) {
        // The list runs in ascending order, so "COM1" stops at index 0 and never reaches "COM10"
        // at index 9. "COM25" matches nothing, found stays -1 and the list shows no selection.
        if (list->itemText(i).startsWith(field, Qt::CaseInsensitive))
            found = i;
    }
    list->setCurrentIndex(found);
}

void setup::ExchangeNumber(int id, qint32& field, bool save)
{
    // The cast is unchecked, so the id must be one that AddNumber registered.
    auto* edit = static_cast<UpDownEdit*>(m_controls.value(id));
    if (save)
        field = edit->value();
    else
        edit->setValue(field);
}

// One list serves both directions: true copies widgets to fields, false copies fields to widgets.
// A new setting with a control needs its line here, or it is neither shown nor stored.
void setup::DoDataExchange(bool save)
{
    auto check = [this](int id) { return static_cast<QCheckBox*>(m_controls.value(id)); };
    ExchangePort(static_cast<QComboBox*>(m_controls.value(1026)), m_ModemPort, save);
    ExchangePort(static_cast<QComboBox*>(m_controls.value(1027)), m_DirectPort, save);
    ExchangeNumber(1093, m_TimeOut, save);
    ExchangeNumber(1098, m_Retries, save);
    ExchangeRadio(m_logAction, m_LogFullAction, save);
    ExchangeNumber(1099, m_LogMaxKB, save);
    ExchangeCheck(check(1088), m_ClockCheck, save);
    ExchangeNumber(1105, m_MaxClockDeviation, save);
    ExchangeCheck(check(1089), m_AlarmCheck, save);
    ExchangeCheck(check(1087), m_AutoDisconnect, save);
    ExchangeNumber(1091, m_AutoDisconnectMinutes, save);
    ExchangeCheck(check(1090), m_KeepShadowCurrent, save);
    ExchangeRadio(m_printer, m_PrinterMono, save);
    ExchangeRadio(m_agenda, m_AgendaLink, save);
    ExchangeCheck(check(1108), m_AlarmReception, save);
    ExchangeCheck(check(1121), m_AlarmSound, save);
    ExchangeNumber(1109, m_AlarmScanInterval, save);
    ExchangeNumber(1114, m_AlarmConfirmTime, save);
    ExchangeCheck(check(1118), m_AutoPrintAlarms, save);
    ExchangeNumber(1119, m_AlarmsPerPage, save);
}

// ---- enable rules -------------------------------------------------------------------------

void setup::Enable(std::initializer_list<int> ids, bool enable)
{
    for (int id : ids) {
        // An id without a widget is skipped silently.
        if (QWidget* w = m_controls.value(id))
            w->setEnabled(enable);
    }
}

// Looks at the field, so a click handler must run DoDataExchange(true) first or the rule works
// with the old state.
void setup::EnableMinutes()
{
    const bool on = m_AutoDisconnect != 0;
    Enable({1091, 1092, 1095, 1096}, on);
    m_minutesColon->setEnabled(on);
}

void setup::EnableClockDeviation()
{
    const bool on = m_ClockCheck != 0;
    Enable({1105, 1106, 1107, 1111}, on);
    m_deviationColon->setEnabled(on);
}

void setup::EnableAlarmGroup()
{
    // The reception switch itself stays enabled, otherwise reception could not be switched on
    // again once it was off.
    Enable({1108}, true);
    Enable({1109, 1110, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1121}, m_AlarmReception != 0);
    EnableAlarmsPerPage();
}

void setup::EnableAlarmsPerPage()
{
    // Both conditions are needed: with reception off the automatic printing box is disabled but
    // may still be ticked, and the page size must then be disabled too.
    Enable({1119, 1120, 1122}, m_AlarmReception != 0 && m_AutoPrintAlarms != 0);
}

void setup::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window
    // returns. Initializing again then would replace the copy kept for Cancel with half-edited
    // values.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void setup::OnInitDialog()
{
    // The same widgets serve every opening, so the state of the last one is undone first.
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(true);

    // Keyed by up-down id; 1094 with 0 to 10, for instance, limits the time-out edit 1093. The
    // ranges are set before the widgets receive their values below.
    const std::initializer_list<std::pair<int, std::pair<int, int>>> ranges = {
        {1094, {0, 10}},   {1100, {2, 5}},    {1092, {1, 300}},  {1101, {1, 62}},
        {1106, {0, 300}},  {1110, {5, 1800}}, {1115, {5, 180}},  {1120, {1, 20}}};
    for (const auto& [id, range] : ranges)
        static_cast<UpDownEdit*>(m_controls.value(id))->setRange(range.first, range.second);

    // Each list is cut back to 9 entries and then extended to 19, so repeated openings do not pile
    // up duplicates. The selection is restored by DoDataExchange afterwards.
    for (int id : {1026, 1027}) {
        auto* list = static_cast<QComboBox*>(m_controls.value(id));
        while (list->count() > kTemplatePorts)
            list->removeItem(list->count() - 1);
        for (int n = kTemplatePorts + 1; n <= kLastPort; ++n)
            list->addItem(QStringLiteral("COM%1").arg(n));
    }

    // The connection state is read once per opening; a change while the dialog is open does not
    // alter what is enabled.
    const bool connected = m_pLinkState && *m_pLinkState != 0;
    if (connected) {
        // The switches of these groups are disabled along with the rest, so no click can call
        // EnableMinutes or EnableAlarmGroup and undo this.
        for (QGroupBox* group : {m_communication, m_autoDisconnectGroup, m_alarmGroup}) {
            for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                w->setEnabled(false);
        }
        Enable({1090, 1445, 1446}, false);
    } else {
        if (m_pAgendaOpen && *m_pAgendaOpen == 1)
            Enable({1445, 1446}, false);
        // Run only without a connection, because these rules would enable controls that the branch
        // above has just disabled.
        EnableMinutes();
        EnableAlarmGroup();
    }
    // The clock check lies outside the locked groups, so its rule holds with and without a
    // connection.
    EnableClockDeviation();

    // Taken before the user can click anything, since the handlers write straight into the live
    // fields.
    m_atOpen = *this;
    DoDataExchange(false);
    // OnOK needs this separate value because clicks overwrite m_AlarmReception while the dialog is
    // open.
    m_AlarmReceptionAtOpen = m_AlarmReception;
    m_AutoPrintAtOpen = m_AutoPrintAlarms;
}

// ---- handlers -----------------------------------------------------------------------------

void setup::OnAutoDisconnectClicked()
{
    // Copies all widgets, not just the clicked one, so pending edits elsewhere in the dialog also
    // become live here.
    DoDataExchange(true);
    EnableMinutes();
}

void setup::OnClockCheckClicked()
{
    DoDataExchange(true);
    EnableClockDeviation();
}

void setup::OnAlarmReceptionClicked()
{
    DoDataExchange(true);
    EnableAlarmGroup();
}

void setup::OnAutoPrintClicked()
{
    DoDataExchange(true);
    EnableAlarmsPerPage();
}

void setup::OnOK()
{
    DoDataExchange(true);
    // Switching reception on only shows a notice and goes on to save; switching it off asks first.
    if (m_AlarmReception != m_AlarmReceptionAtOpen) {
        if (m_AlarmReception != 0) {
            MessageBox(LoadString(kIdRestartForReception), MB_OK | MB_ICONINFORMATION);
        } else if (MessageBox(LoadString(kIdStopReception), MB_YESNO | MB_ICONQUESTION) == IDNO) {
            // Answering No keeps the dialog open with nothing written to disk. The live field
            // already holds 0; the user can tick the box again, or Cancel to get the old value
            // back.
            return;
        }
    }
    SaveFile();
    // The base class is called by name because the accept() override leads back to OnOK and would
    // recurse without end.
    QDialog::accept();
}

// Escape and closing the window also end here, through the reject() override. Only the record is
// restored; the widgets keep the discarded input until the next opening refills them.
void setup::OnCancel()
{
    // Every field the dialog changed goes back to its value at opening, not only 15 and 20.
    static_cast<SetupRecord&>(*this) = m_atOpen;
    QDialog::reject();
}
