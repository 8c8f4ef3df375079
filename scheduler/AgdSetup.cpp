/*
 * Builds the settings dialog and keeps the inherited record in step with its controls and its
 * file. The constructor makes the controls and then loads the file, so the fields are usable
 * before the dialog is ever shown. Each showing sets the ranges, copies fields to controls and
 * starts the countdown; OK copies the controls back and writes the file. Controls are found by
 * dialog id in m_controls, and the three radio pairs by their button groups. DoDataExchange serves
 * both directions, chosen by its flag.
 */
#include "scheduler/AgdSetup.h"

#include "platform/MessageBox.h"
#include "platform/MfcArchive.h"
#include "platform/StringTable.h"
#include "shell/UpDownEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace platform;

namespace scheduler {
namespace {

constexpr unsigned kIdSetupFileError = 63055;
constexpr int kLastPort = 9;
constexpr int kTickMs = 1000;

QLabel* label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// Copies between the list and the field by text, not by index. With "COM3" in the field, loading
// selects index 2.
void exchangePort(QComboBox* list, QString& field, bool save)
{
    if (save) {
        field = list->currentText();
        return;
    }
    // The same dialog object can be shown again, so a foreign name is only added when the list
    // does not hold it yet; a second showing finds it.
    int index = list->findText(field);
    if (index < 0) {
        // A port named otherwise in the file is kept as it is.
        list->addItem(field);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

void exchangeNumber(UpDownEdit* edit, qint32& field, bool save)
{
    if (save)
        field = edit->value();
    else
        edit->setValue(field);
}

// The group's button ids are the stored values, so saving takes checkedId() as it is; with no
// button checked that is -1.
void exchangeRadio(QButtonGroup* group, qint32& field, bool save)
{
    if (save) {
        field = group->checkedId();
        return;
    }
    if (QAbstractButton* button = group->button(field)) {
        button->setChecked(true);
        return;
    }
    // A value of no button checks none.
    group->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for this loop and put back after it.
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

AgdSetup::AgdSetup(QWidget* parent) : QDialog(parent), m_timers([this](unsigned id) { OnTimer(id); })
{
    setWindowTitle(QStringLiteral("Vorozi setup-instellingen"));
    setObjectName(QStringLiteral("216"));
    BuildControls();
    LoadFile();
}

AgdSetup::~AgdSetup() = default;

// Reads the file when it opens; otherwise the record, still holding its defaults at this point, is
// written to a new file. Runs from the constructor, before any control has been filled.
void AgdSetup::LoadFile()
{
    QFile file(QString::fromLatin1(kFileName));
    if (file.open(QIODevice::ReadOnly)) {
        // A short file is read as far as it goes; the defaults stand for the rest.
        MfcArchiveReader archive(file);
        Read(archive);
        return;
    }
    MfcArchiveWriter archive;
    Write(archive);
    // The tests run left to right: a file that exists but could not be read stops here and is not
    // overwritten, and NewOnly refuses one that appeared in between. A write shorter than the
    // archive counts as a failure too.
    if (file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || file.write(archive.data()) != archive.data().size()) {
        MessageBox(LoadString(kIdSetupFileError), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ---- controls ---------------------------------------------------------------------------

UpDownEdit* AgdSetup::AddNumber(int editId, int spinId)
{
    auto* edit = new UpDownEdit(this);
    edit->setObjectName(QString::number(editId));
    // Both ids lead to the same widget: OnInitDialog sets the range through the spin id,
    // DoDataExchange moves the value through the edit id.
    m_controls.insert(editId, edit);
    m_controls.insert(spinId, edit);
    connect(edit, &UpDownEdit::valueChanged, this, &AgdSetup::OnFieldChanged);
    return edit;
}

QComboBox* AgdSetup::AddPortList(int id)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QString::number(id));
    // Gives COM1 to COM9 at the indexes 0 to 8.
    for (int n = 1; n <= kLastPort; ++n)
        list->addItem(QStringLiteral("COM%1").arg(n));
    m_controls.insert(id, list);
    return list;
}

QButtonGroup* AgdSetup::AddRadioPair(int firstId, const QString& first, int secondId, const QString& second)
{
    auto* group = new QButtonGroup(this);
    // The first button gets group id 0 and the second 1, and these are the numbers kept in the
    // record. For the printer pair 0 is "Kleuren" and 1 is "Zwart/Wit", so swapping the arguments
    // would turn the meaning of stored files round.
    int value = 0;
    for (const auto& [id, text] : {std::pair{firstId, first}, std::pair{secondId, second}}) {
        auto* radio = new QRadioButton(text, this);
        radio->setObjectName(QString::number(id));
        group->addButton(radio, value++);
        m_controls.insert(id, radio);
    }
    // buttonClicked comes from the user's clicks and not from setChecked, so filling the controls
    // does not count as activity.
    connect(group, &QButtonGroup::buttonClicked, this, &AgdSetup::OnFieldChanged);
    return group;
}

void AgdSetup::BuildControls()
{
    setMouseTracking(true);

    auto* communication = new QGroupBox(QStringLiteral(" Communicatie "), this);
    auto* commGrid = new QGridLayout(communication);
    commGrid->addWidget(label(QStringLiteral("Modem-poort"), communication), 0, 0);
    commGrid->addWidget(AddPortList(1026), 0, 1);
    commGrid->addWidget(label(QStringLiteral("Direct-poort"), communication), 1, 0);
    commGrid->addWidget(AddPortList(1027), 1, 1);
    commGrid->addWidget(label(QStringLiteral("Time-out"), communication), 2, 0);
    commGrid->addWidget(AddNumber(1093, 1094), 2, 1);
    commGrid->addWidget(label(QStringLiteral("sec."), communication), 2, 2);
    commGrid->addWidget(label(QStringLiteral("Herhalingen"), communication), 3, 0);
    commGrid->addWidget(AddNumber(1098, 1100), 3, 1);

    auto* log = new QGroupBox(QStringLiteral(" Logbestand "), this);
    auto* logGrid = new QGridLayout(log);
    m_logMode = AddRadioPair(1102, QStringLiteral("Herbenoemen"), 1103, QStringLiteral("Verwijderen"));
    // AddRadioPair makes the buttons children of the dialog; adding them to this layout moves them
    // into the group box. The group keeps them exclusive wherever they sit.
    logGrid->addWidget(m_logMode->button(0), 0, 0);
    logGrid->addWidget(m_logMode->button(1), 0, 1);
    logGrid->addWidget(label(QStringLiteral("Maximale grootte"), log), 1, 0);
    logGrid->addWidget(AddNumber(1099, 1101), 1, 1);
    logGrid->addWidget(label(QStringLiteral("kbytes"), log), 1, 2);

    auto* printer = new QGroupBox(QStringLiteral(" Printer "), this);
    auto* printerRow = new QHBoxLayout(printer);
    m_printer = AddRadioPair(1443, QStringLiteral("Kleuren"), 1444, QStringLiteral("Zwart/Wit"));
    printerRow->addWidget(m_printer->button(0));
    printerRow->addWidget(m_printer->button(1));

    auto* vorozi = new QGroupBox(QStringLiteral(" Vorozi "), this);
    auto* voroziGrid = new QGridLayout(vorozi);
    voroziGrid->addWidget(label(QStringLiteral("Herhalingstijd"), vorozi), 0, 0);
    voroziGrid->addWidget(AddNumber(1120, 1121), 0, 1);
    voroziGrid->addWidget(label(QStringLiteral("min."), vorozi), 0, 2);
    voroziGrid->addWidget(label(QStringLiteral("Maximaal herhalingen"), vorozi), 1, 0);
    voroziGrid->addWidget(AddNumber(1118, 1119), 1, 1);
    m_coordination = AddRadioPair(1445, QStringLiteral("Polling"), 1446, QStringLiteral("TCP/IP"));
    voroziGrid->addWidget(m_coordination->button(0), 2, 0);
    voroziGrid->addWidget(m_coordination->button(1), 2, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &AgdSetup::OnOK);
    // Rejecting touches neither fields nor file; the changed controls are filled from the record
    // again at the next showing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* columns = new QGridLayout;
    columns->addWidget(communication, 0, 0);
    columns->addWidget(log, 1, 0);
    columns->addWidget(printer, 2, 0);
    columns->addWidget(vorozi, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);
    top->addLayout(buttons);
}

void AgdSetup::DoDataExchange(bool save)
{
    // The casts below rely on BuildControls having stored exactly these widget types under these
    // ids; nothing checks them at run time.
    const auto number = [this](int id) { return static_cast<UpDownEdit*>(m_controls.value(id)); };
    exchangePort(static_cast<QComboBox*>(m_controls.value(1026)), m_ModemPort, save);
    exchangePort(static_cast<QComboBox*>(m_controls.value(1027)), m_DirectPort, save);
    exchangeNumber(number(1093), m_TimeOut, save);
    exchangeNumber(number(1098), m_Retries, save);
    // The helper takes a qint32 by reference while the field is a long, so the value goes through
    // a local. When loading, the copy back leaves the field as it was.
    qint32 maxLog = qint32(m_MaxLogKB);
    exchangeNumber(number(1099), maxLog, save);
    m_MaxLogKB = maxLog;
    qint32 logMode = m_LogFullMode;
    exchangeRadio(m_logMode, logMode, save);
    m_LogFullMode = logMode;
    exchangeRadio(m_printer, m_PrinterMode, save);
    exchangeNumber(number(1120), m_RetryMinutes, save);
    exchangeNumber(number(1118), m_MaxRetries, save);
    exchangeRadio(m_coordination, m_Coordination, save);
}

// ---- the dialog -------------------------------------------------------------------------

void AgdSetup::showEvent(QShowEvent* event)
{
    // Only a show asked for by the program fills the controls; one from the window system, such as
    // a restore, would otherwise wipe out what the user has entered.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void AgdSetup::hideEvent(QHideEvent* event)
{
    m_timers.KillAll();
    QDialog::hideEvent(event);
}

void AgdSetup::OnInitDialog()
{
    // Ranges by spin button id. They are the same limits as in
    // AgdSetupRecord::DefaultsForOutOfRange and must change together with them, or a value
    // accepted here would be replaced by its default at the next start.
    const std::initializer_list<std::pair<int, std::pair<int, int>>> ranges = {
        {1094, {0, 10}}, {1100, {2, 5}}, {1101, {1, 62}}, {1119, {1, 99}}, {1121, {5, 999}}};
    for (const auto& [id, range] : ranges)
        static_cast<UpDownEdit*>(m_controls.value(id))->setRange(range.first, range.second);
    DoDataExchange(false);
    // Set after the exchange, so whatever filling the controls did to the count, the user gets the
    // full time.
    m_Countdown = kCountdownSeconds;
    m_timers.SetTimer(kTimerId, kTickMs);
}

void AgdSetup::OnOK()
{
    // The fields change first, so the running program works with the new values even when the file
    // cannot be opened.
    DoDataExchange(true);
    // Written over the start of the file as it is; a file that has gone is not made again.
    QFile file(QString::fromLatin1(kFileName));
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        MfcArchiveWriter archive;
        Write(archive);
        file.write(archive.data());
        file.close();
    }
    // The base class is named on purpose: this class's own accept() calls OnOK and would recurse
    // without end.
    QDialog::accept();
}

void AgdSetup::OnTimer(unsigned id)
{
    // Each tick ends the timer and sets it again only while time is left, so none is running once
    // reject() is called.
    m_timers.KillTimer(id);
    --m_Countdown;
    if (m_Countdown >= 1)
        m_timers.SetTimer(kTimerId, kTickMs);
    else
        reject();
}

void AgdSetup::OnFieldChanged()
{
    m_Countdown = kCountdownSeconds;
}

} // namespace scheduler
