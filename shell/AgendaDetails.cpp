/*
 * Lets the operator edit one agenda item held in plain members. The setters only store; the first
 * show copies the members into the controls, so a value set later does not reach the screen. From
 * then on each change handler copies its control back into the members and decides again whether
 * saving is offered. The check marks of the two grids are read only in OnOK, which validates,
 * rebuilds both list texts and then closes the dialog.
 */
#include "shell/AgendaDetails.h"

#include "common/CGridCtrl.h"
#include "common/GridDate.h"
#include "datastore/SubGrpQuery.h"
#include "datastore/VrijeFunNaam.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/AgendaSnapshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSqlQuery>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr unsigned kIdChooseInstallation = 63589;
constexpr unsigned kIdChooseInterval = 63590;
constexpr unsigned kIdChooseTrendLogger = 63591;
constexpr unsigned kIdSelfLearningNeedsLogger = 63799;
constexpr unsigned kIdAdd = 63593;
constexpr unsigned kIdSave = 63594;

constexpr int kLoggerEntryLength = 7;

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// statement.
template <typename W> W* named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// Cuts by length alone, as the entries have no separator: "01RP:0101RP:02" gives "01RP:01" and
// "01RP:02". A remainder shorter than seven characters is ignored.
QStringList loggerEntries(const QString& list)
{
    QStringList entries;
    for (qsizetype i = 0; i + kLoggerEntryLength <= list.size(); i += kLoggerEntryLength)
        entries << list.mid(i, kLoggerEntryLength);
    return entries;
}

} // namespace

AgendaDetails::AgendaDetails(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Agendapunt"));
    BuildControls();
}

AgendaDetails::~AgendaDetails() = default;

int AgendaDetails::SetInstalNr(int instalNr)
{
    m_InstalNr = instalNr;
    return 1;
}

int AgendaDetails::SetInstallationName(const QString& name)
{
    m_InstallationName = name;
    return 1;
}

int AgendaDetails::SetDate(const QDateTime& date)
{
    m_Date = date;
    return 1;
}

int AgendaDetails::SetKind(int kind)
{
    m_Kind = kind;
    return 1;
}

int AgendaDetails::SetKindText(const QString& text)
{
    m_KindText = text;
    return 1;
}

int AgendaDetails::SetPeriod(int period)
{
    m_Period = period;
    return 1;
}

int AgendaDetails::SetTrendLoggers(const QString& list)
{
    m_TrendLoggers = list;
    return 1;
}

int AgendaDetails::SetOverviews(const QString& list)
{
    m_Overviews = list;
    return 1;
}

int AgendaDetails::SetActive(bool active)
{
    m_Active = active;
    return 1;
}

int AgendaDetails::SetReason(const QString& reason)
{
    m_Reason = reason;
    return 1;
}

// Connects the signals while the lists are still empty. Filling and preselecting them later
// therefore fires the change handlers, which return at once as long as m_Initialised is false.
void AgendaDetails::BuildControls()
{
    m_ActiveBox = named(new QCheckBox(QStringLiteral("Actief"), this), IDC_ACTIVE);
    m_DatePicker = named(new QDateEdit(this), IDC_DATE);
    m_DatePicker->setDisplayFormat(GridDate::dateFormat());
    m_DatePicker->setAlignment(Qt::AlignRight);
    m_TimePicker = named(new QTimeEdit(this), IDC_TIME);
    m_TimePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_TimePicker->setAlignment(Qt::AlignRight);
    m_InstallationList = named(new QComboBox(this), IDC_INSTALLATION);
    m_KindList = named(new QComboBox(this), IDC_KIND);
    m_PeriodEdit = named(new QLineEdit(this), IDC_PERIOD);
    // The pattern also accepts an empty field, which OnPeriodChange turns into period 0.
    m_PeriodEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_PeriodEdit));
    m_PeriodLabel = named(new QLabel(QStringLiteral("Periode :"), this), IDC_PERIOD_LABEL);
    m_TrendLoggerGrid = named(new CGridCtrl, IDC_TRENDLOGGERS);
    m_TrendLoggerGrid->Create(QRect(87, 125, 413, 132), this, IDC_TRENDLOGGERS);
    m_OverviewGrid = named(new CGridCtrl, IDC_OVERVIEWS);
    m_OverviewGrid->Create(QRect(87, 258, 413, 132), this, IDC_OVERVIEWS);
    // The layout overrides the rectangles given to Create, so their size is kept as a minimum.
    for (CGridCtrl* grid : {m_TrendLoggerGrid, m_OverviewGrid})
        grid->setMinimumSize(413, 132);
    m_ReasonText = named(new QLabel(this), IDC_REASON);
    m_ReasonText->setWordWrap(true);
    m_OkButton = named(new QPushButton(QStringLiteral("&Opslaan"), this), 1);
    // Without this the button would become the default one as soon as it got the focus, and take
    // Enter away from Cancel.
    m_OkButton->setAutoDefault(false);
    m_CancelButton = named(new QPushButton(QStringLiteral("&Annuleren"), this), 2);
    // Cancel is the default button: Enter and Escape both leave without effect.
    m_CancelButton->setDefault(true);

    auto* form = new QGridLayout;
    int row = 0;
    form->addWidget(m_ActiveBox, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Datum"), this), row, 0);
    form->addWidget(m_DatePicker, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Tijdstip"), this), row, 0);
    form->addWidget(m_TimePicker, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Installatie"), this), row, 0);
    form->addWidget(m_InstallationList, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Herhaling"), this), row, 0);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_KindList, 1);
    kindRow->addWidget(m_PeriodLabel);
    kindRow->addWidget(m_PeriodEdit);
    form->addLayout(kindRow, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Ramplotter\nitemlijst"), this), row, 0, Qt::AlignTop);
    form->addWidget(m_TrendLoggerGrid, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Overzicht\nitemlijst"), this), row, 0, Qt::AlignTop);
    form->addWidget(m_OverviewGrid, row++, 1);
    form->addWidget(m_ReasonText, row++, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_OkButton);
    buttons->addWidget(m_CancelButton);
    // Installed on the dialog, this layout takes over the nested ones together with their widgets.
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    connect(m_OkButton, &QPushButton::clicked, this, &AgendaDetails::OnOK);
    connect(m_CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_DatePicker, &QDateEdit::dateChanged, this, &AgendaDetails::OnDateTimeChange);
    connect(m_TimePicker, &QTimeEdit::timeChanged, this, &AgendaDetails::OnDateTimeChange);
    connect(m_InstallationList, &QComboBox::currentIndexChanged, this,
            &AgendaDetails::OnInstallationChange);
    connect(m_KindList, &QComboBox::currentIndexChanged, this, &AgendaDetails::OnKindChange);
    connect(m_PeriodEdit, &QLineEdit::textChanged, this, &AgendaDetails::OnPeriodChange);
    // Unlike toggled, clicked is not emitted by setChecked, so only the operator's own click
    // arrives here.
    connect(m_ActiveBox, &QCheckBox::clicked, this, &AgendaDetails::OnActiveClicked);
}

void AgendaDetails::SetUpGrid(CGridCtrl& grid, std::initializer_list<int> widths)
{
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(0);
    grid.SetRedraw(true);
    grid.SetAutoRedraw(true);
    grid.EnableSelection(false);
    // Only the check marks change; the texts are what the scheduler is told to fetch.
    grid.SetEditable(false);
    int column = 0;
    for (int width : widths)
        grid.SetColumnWidth(column++, width);
}

// Spontaneous events come from the window system, for instance when a minimised window returns.
// Those and later shows must not load the members again, since that would overwrite what the
// operator has entered.
void AgendaDetails::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !m_Initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

// The order matters: the lists must be filled before an entry can be selected, and m_Initialised
// is set last so that none of the settings made here counts as an edit.
void AgendaDetails::OnInitDialog()
{
    SetUpGrid(*m_TrendLoggerGrid, {30, 100, 260});
    // Width 0 hides the third column, but it still carries the page id that OnOK puts in the list.
    SetUpGrid(*m_OverviewGrid, {30, 360, 0});

    FillKinds();

    // A new item is recognised by its untouched values: no installation number, no name and no
    // trend loggers. It starts active, and its button gets the text for adding instead of saving.
    const bool isNew = m_InstalNr == 0 && m_InstallationName.isEmpty() && m_TrendLoggers.isEmpty();
    if (isNew)
        m_Active = true;
    m_OkButton->setText(LoadString(isNew ? kIdAdd : kIdSave));

    m_PeriodEdit->setText(QString::number(m_Period));
    // A kind outside the list selects nothing: with nine entries 8 picks the last one, 9 gives -1.
    // The kind text is then empty and OnOK refuses until one is chosen.
    m_KindList->setCurrentIndex(m_Kind >= 0 && m_Kind < m_KindList->count() ? m_Kind : -1);
    // findData gives -1 for an unlisted number. That clears the selection a combo box makes by
    // itself when its first entry is added, so no wrong installation appears chosen.
    m_InstallationList->setCurrentIndex(m_InstallationList->findData(m_InstalNr));
    ShowPeriod(usesPeriod(m_Kind));

    m_DatePicker->setDate(m_Date.date());
    m_TimePicker->setTime(m_Date.time());
    m_ReasonText->setText(m_Reason);

    FillTrendLoggers(true);
    FillOverviews(true);
    m_ActiveCheck = m_Active ? 1 : 0;
    m_ActiveBox->setChecked(m_ActiveCheck != 0);
    ApplyActiveRule();
    // Nothing has been edited yet; the change handlers offer the button through EnableOK.
    m_OkButton->setEnabled(false);
    m_Initialised = true;
}

void AgendaDetails::FillKinds()
{
    AgendaSnapshot snapshot;
    // The sort order carries meaning: usesPeriod compares positions with 0 and 8, so those kinds
    // must come out of this query in exactly those places.
    QSqlQuery* kinds = snapshot.open(
        QStringLiteral("SELECT [SoortPeriodeTekst] FROM [AgendaSoortPeriode] ORDER BY [SoortPeriode] ASC"));
    // A kind is its position in the list.
    while (kinds && kinds->next())
        m_KindList->addItem(kinds->value(0).toString());
    // Opening the second query ends the first one, so the kinds must have been read completely by
    // now. When a query does not open, its list stays empty and OnOK refuses.
    QSqlQuery* installations = snapshot.open(
        QStringLiteral("SELECT [InstalNr], [Naam], [Brix_type] FROM [Installaties] ORDER BY [Naam] ASC"));
    // This list is sorted by name, so a position says nothing about the installation; the number
    // travels along as item data.
    while (installations && installations->next())
        m_InstallationList->addItem(installations->value(1).toString(), installations->value(0).toInt());
}

// Rebuilds the grid for m_InstalNr. With preCheck the entries in m_TrendLoggers get their mark
// back; without it all rows start unmarked, because the stored choice belongs to another
// installation.
void AgendaDetails::FillTrendLoggers(bool preCheck)
{
    CGridCtrl& grid = *m_TrendLoggerGrid;
    // Emptied before the search, so that an installation without trend loggers does not keep the
    // rows of the former one.
    grid.SetRowCount(0);
    const QStringList chosen = preCheck ? loggerEntries(m_TrendLoggers) : QStringList();
    datastore::SubGrpQuery loggers;
    // Goes into the search as "RP" and is used after it as the id of the row found.
    QString id = QStringLiteral("RP");
    QString name;
    QString type;
    int msgId = 0;
    if (!loggers.FirstSubgroupLike(m_InstalNr, id, name, type, msgId))
        return;
    // The first call has already delivered a row, hence the test at the end.
    do {
        const int row = grid.InsertRow(QString());
        grid.SetItemCheck(row, 0, chosen.contains(id));
        grid.SetItemText(row, 1, id);
        grid.SetItemText(row, 2, name);
    } while (loggers.NextSubgroup(id, name, type, msgId));
    loggers.CloseSet();
}

void AgendaDetails::FillOverviews(bool preCheck)
{
    CGridCtrl& grid = *m_OverviewGrid;
    grid.SetRowCount(0);
    // "12,15," becomes "12" and "15"; the empty part after the last comma is skipped. Whole ids
    // are compared, so "1" does not mark page 12.
    const QStringList chosen =
        preCheck ? m_Overviews.split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    datastore::VrijeFunNaam pages;
    QString name;
    long id = 0;
    int msgId = 0;
    if (!pages.FirstName(m_InstalNr, name, id, msgId))
        return;
    do {
        const QString idText = QString::number(id);
        const int row = grid.InsertRow(QString());
        grid.SetItemCheck(row, 0, chosen.contains(idText));
        grid.SetItemText(row, 1, name);
        grid.SetItemText(row, 2, idText);
    } while (pages.NextName(name, id, msgId));
    pages.CloseSet();
}

// Hiding the field leaves m_Period as it is, so the number is back when a repeating kind is chosen
// again.
void AgendaDetails::ShowPeriod(bool show)
{
    m_PeriodEdit->setVisible(show);
    m_PeriodLabel->setVisible(show);
}

void AgendaDetails::EnableOK()
{
    m_OkButton->setEnabled(PeriodAllowed());
}

// Locks the fields of an inactive item. The check box itself is left out, as otherwise the item
// could not be made active again.
void AgendaDetails::ApplyActiveRule()
{
    const bool on = m_ActiveCheck != 0;
    // The type is spelled out because the pointers differ in type and none could be deduced from
    // them.
    for (QWidget* control : std::initializer_list<QWidget*>{m_OverviewGrid, m_TrendLoggerGrid, m_KindList,
                                                            m_InstallationList, m_DatePicker, m_PeriodEdit,
                                                            m_TimePicker})
        control->setEnabled(on);
}

void AgendaDetails::OnDateTimeChange()
{
    if (!m_Initialised)
        return;
    m_Date = QDateTime(m_DatePicker->date(), m_TimePicker->time());
    EnableOK();
}

void AgendaDetails::OnInstallationChange()
{
    if (!m_Initialised)
        return;
    m_InstallationName = m_InstallationList->currentText();
    m_InstalNr = m_InstallationList->currentData().toInt();
    // Both fills search by m_InstalNr, so it has to be set first. Going back to the former
    // installation does not bring its marks back.
    FillTrendLoggers(false);
    FillOverviews(false);
    EnableOK();
}

void AgendaDetails::OnKindChange()
{
    if (!m_Initialised)
        return;
    // Must precede EnableOK, which judges the period by the kind: with period 0, kind 3 disables
    // the button while kind 8 enables it.
    m_Kind = m_KindList->currentIndex();
    ShowPeriod(usesPeriod(m_Kind));
    EnableOK();
    m_KindText = m_KindList->currentText();
}

void AgendaDetails::OnPeriodChange()
{
    if (!m_Initialised)
        return;
    bool ok = false;
    const int period = m_PeriodEdit->text().toInt(&ok);
    // Empty text and numbers too large for an int, such as 99999999999, both become 0, which
    // blocks saving for a repeating kind.
    m_Period = ok ? period : 0;
    EnableOK();
}

void AgendaDetails::OnActiveClicked()
{
    if (!m_Initialised)
        return;
    // m_Active itself does not change until OnOK, so this only steers the locking.
    m_ActiveCheck = m_ActiveBox->isChecked() ? 1 : 0;
    ApplyActiveRule();
    EnableOK();
}

// Each refusal leaves the dialog open. Members may have been rewritten by then, so the getters
// give a finished item only after an accept.
void AgendaDetails::OnOK()
{
    auto refuse = [this](unsigned id) { MessageBox(LoadString(id), MB_OK | MB_ICONEXCLAMATION, QString(), this); };

    m_InstallationName = m_InstallationList->currentText();
    if (m_InstallationName.isEmpty())
        return refuse(kIdChooseInstallation);
    m_KindText = m_KindList->currentText();
    if (m_KindText.isEmpty())
        return refuse(kIdChooseInterval);
    // Checked again because accept leads here too, without passing the disabled button.
    if (!PeriodAllowed()) {
        Beep();
        return;
    }

    m_Overviews.clear();
    for (int row = 0; row < m_OverviewGrid->GetRowCount(); ++row) {
        if (m_OverviewGrid->GetItemCheck(row, 0))
            m_Overviews += m_OverviewGrid->GetItemText(row, 2) + QLatin1Char(',');
    }
    // Joined without a separator; loggerEntries relies on the fixed length to take them apart
    // again.
    m_TrendLoggers.clear();
    for (int row = 0; row < m_TrendLoggerGrid->GetRowCount(); ++row) {
        if (m_TrendLoggerGrid->GetItemCheck(row, 0))
            m_TrendLoggers += m_TrendLoggerGrid->GetItemText(row, 1);
    }
    // One mark in either grid is enough, except for the self-learning kind, which needs a trend
    // logger even when overview pages are chosen.
    if (m_TrendLoggers.isEmpty() && m_Overviews.isEmpty())
        return refuse(kIdChooseTrendLogger);
    if (m_TrendLoggers.isEmpty() && m_Kind == kKindSelfLearning)
        return refuse(kIdSelfLearningNeedsLogger);

    m_Active = m_ActiveBox->isChecked();
    // The base class is named on purpose: the dialog's own accept calls OnOK and would recurse
    // without end.
    QDialog::accept();
}
