/*
 * Copies an older database into the current one, table by table, inside a single transaction. Each
 * step called by run returns an Outcome: empty means go on, a Stop holds the message that ends the
 * run. CheckTargetVersion begins the transaction and WriteDatabaseVersion commits it, so these
 * must stay first and last. In between, the installations come before the other tables, and
 * CopyInstallations opens the source that every later CopyTable reads. Any Stop goes to stop,
 * which rolls everything back, closes the source and resets the counters.
 */
#include "converter/ConversionRun.h"

#include "converter/RowPlan.h"
#include "converter/SourceRows.h"
#include "converter/TableClass.h"
#include "converter/TargetRows.h"
#include "datastore/DataSource.h"
#include "datastore/Schema.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace converter {
namespace {

using namespace platform;

constexpr unsigned kIdTitle = 57344;

// In the texts below "\n\r" is a line feed and then a carriage return, as the messages always
// had it.
const char* const kWrongVersion = "Database versie (%1) is incorrect.\n\rWaarschijnlijk is deze "
                                  "conversie reeds eerder uitgevoerd.";
const char* const kInstallationsPresent =
    "Er zijn installaties in de doeldatabase (V2.30) aanwezig.\n\rDeze zullen eerst verwijderd "
    "moeten worden.\n\rWilt u verder gaan ? ";
const char* const kSourceNotOpened =
    "Database van vorige versie is niet te openen \n\rDus er is niets te kopieren.";
const char* const kNoInstallations =
    "Er zijn geen installaties aanwezig in de database van de vorige "
    "versie.\n\rDus er is niets te kopieren.";
const char* const kInstallationRefused =
    "Toevoegen van een installatie-record is niet toegestaan.\n\rConverteren wordt gestopt.";
const char* const kInstallationFailed =
    "Toevoegen van een installatie-record is mislukt.\n\rConverteren wordt gestopt.";
const char* const kVersionNotAdded =
    "Kan systeemparameter 0 niet toevoegen.\n\rConversie in niet gelukt.";
const char* const kVersionNotChanged =
    "Kan systeemparameter 0 niet wijzigen.\n\rConversie in niet gelukt.";
// Added to a row's write message: which row, and that the rollback kept nothing.
const char* const kRowFailure = "\n\rTabel %1, %2 %3: %4";
const char* const kColumnFailure = "\n\rTabel %1, %2 %3, kolom %4: %5";
const char* const kValueDoesNotFit = "de waarde \"%1\" past niet in deze kolom";
// The claim is made when the message is composed and comes true in stop, which rolls back before
// it shows the text.
const char* const kNothingStored = "\n\rEr is niets in de doeldatabase opgeslagen.";
const char* const kSucceeded = "Ovelt database conversie is gelukt.\n\rSluit nu conversie af en "
                               "start vervolgens Ovelt V2.30 op.";

QString text(const char* message)
{
    return QString::fromUtf8(message);
}

} // namespace

// One of the nine tables copied after the installations, with its three messages: the target
// already has rows, the target takes no new rows, a row cannot be written.
struct ConversionRun::TableCopy
{
    Counter counter;
    // Target and source name table classes, not tables; CopyTable looks them up and takes the real
    // table name from the class.
    const char* target;
    const char* source; // null: the agenda class of the version
    const char* notEmpty;
    const char* refused;
    const char* writeFailed;
};

ConversionRun::ConversionRun(std::shared_ptr<datastore::DataSource> target,
                             const SourceVersion& version, QString sourceConnect, QString folder,
                             ConversionProgress& progress, QWidget* parent)
    : m_version(version), m_progress(progress), m_parent(parent), m_target(std::move(target)),
      m_source(std::move(sourceConnect), std::move(folder))
{
}

int ConversionRun::show(const QString& message, unsigned type) const
{
    return MessageBox(message, type, LoadString(kIdTitle), m_parent);
}

// Wraps a driver's message as a Stop, so a failing step can return it directly.
ConversionRun::Stop ConversionRun::databaseError(const QString& message) const
{
    return {message, MB_OK | MB_ICONSTOP};
}

void ConversionRun::startCounter(Counter counter)
{
    // Remembers which counters were begun. After a failure only these go back to 0, while those of
    // tables not yet reached stay blank.
    m_started.append(counter);
    m_progress.setCount(counter, 0);
}

QString ConversionRun::rowFailure(const SourceRows& rows, const QString& table, const QString& column,
                                  const QString& reason)
{
    const TableClass& source = rows.tableClass();
    const QString key = source.keyColumn();
    // The row is identified by the source's key column, read from the row on which the source now
    // stands, so this must run before the next row is fetched.
    const QString keyValue = rows.value(source.indexOf(key)).toString();
    if (column.isEmpty())
        return text(kRowFailure).arg(table, key, keyValue, reason);
    // All arguments go in with one call, so a "%1" inside a value from the database is not taken
    // for a placeholder.
    return text(kColumnFailure).arg(table, key, keyValue, column, reason);
}

bool ConversionRun::stop(const Stop& why)
{
    // The rollback comes before the message box, so the transaction is not held open while the box
    // waits for an answer.
    m_target.rollback();
    m_source.close();
    // Nothing of the run was kept: the counters say so.
    for (Counter counter : std::as_const(m_started))
        m_progress.setCount(counter, 0);
    m_progress.paintCounters();
    // An empty text ends the run silently; that is how a user's refusal arrives here.
    if (!why.text.isEmpty())
        show(why.text, why.type);
    // The fixed false lets run leave with "return stop(...)" from any step.
    return false;
}

bool ConversionRun::run()
{
    // The order of the entries is the order of copying.
    static const TableCopy copies[] = {
        {Counter::Subsystems, "SubsystemsNew", "SubsystemsOld",
         "Er zijn reeds subsystemen in de nieuwe database aanwezig.\n\rConversie in niet gelukt.",
         "Toevoegen van een subsystemen-record is niet toegestaan.\n\rConverteren wordt gestopt.",
         "Kan subsystemen niet wijzigen.\n\rConversie in niet gelukt."},
        {Counter::Subgroepen, "SubgroepenNew", "SubgroepenOld",
         "Er zijn reeds subgroepen in de nieuwe database aanwezig.\n\rConversie in niet gelukt.",
         "Toevoegen van een subgroepen-record is niet toegestaan.\n\rConverteren wordt gestopt.",
         "Kan subgroepen niet wijzigen.\n\rConversie in niet gelukt."},
        {Counter::Functies, "FunctiesNew", "FunctiesOld",
         "Er zijn reeds functies in de nieuwe database aanwezig.\n\rConversie in niet gelukt.",
         "Toevoegen van een functie-record is niet toegestaan.\n\rConverteren wordt gestopt.",
         "Kan functies niet wijzigen.\n\rConversie in niet gelukt."},
        {Counter::HistorischeAlarmen, "HisAlarmNew", "HisAlarmOld",
         "Er zijn reeds historische alarmen in de nieuwe database aanwezig.\n\rConversie in niet "
         "gelukt.",
         "Toevoegen van een historische alarm-record is niet toegestaan.\n\rConverteren wordt "
         "gestopt.",
         "Kan historische alarmen niet wijzigen.\n\rConversie in niet gelukt."},
        {Counter::Plots, "PlotsNew", "PlotsOld",
         "Er zijn reeds plots in de nieuwe database aanwezig.\n\rConversie in niet gelukt.",
         "Toevoegen van een plot-record is niet toegestaan.\n\rConverteren wordt gestopt.",
         "Kan plots niet wijzigen.\n\rConversie in niet gelukt."},
        {Counter::OverzichtNamen, "OverzichtNamenNew", "OverzichtNamenOld",
         "Er zijn reeds overzichtnamen in de nieuwe database aanwezig.\n\rConversie in niet "
         "gelukt.",
         "Toevoegen van een overzichtnaam-record is niet toegestaan.\n\rConverteren wordt gestopt.",
         "Kan overzichtnamen niet wijzigen.\n\rConversie in niet gelukt."},
        {Counter::Overzichten, "OverzichtenNew", "OverzichtenOld",
         "Er zijn reeds overzichten in de nieuwe database aanwezig.\n\rConversie in niet gelukt.",
         "Toevoegen van een overzicht-record is niet toegestaan.\n\rConverteren wordt gestopt.",
         "Kan overzichten niet wijzigen.\n\rConversie in niet gelukt."},
    };
    static const TableCopy alarms = {
        Counter::Alarmen,
        "AlarmenNew",
        "AlarmenOld",
        "Er zijn reeds alarmen in de nieuwe database aanwezig.\n\rConversie in niet gelukt.",
        "Toevoegen van een alarm-record is niet toegestaan.\n\rConverteren wordt gestopt.",
        "Kan alarmen niet wijzigen.\n\rConversie in niet gelukt."};
    static const TableCopy agenda = {
        Counter::Vorozi,
        "AgendaNew",
        nullptr,
        "Er zijn reeds agendapunten in de nieuwe database aanwezig.\n\rConversie in niet gelukt.",
        "Toevoegen van een agenda-record is niet toegestaan.\n\rConverteren wordt gestopt.",
        "Kan agendapunten niet wijzigen.\n\rConversie in niet gelukt."};

    if (const Outcome o = CheckTargetVersion())
        return stop(*o);
    if (const Outcome o = ClearTargetInstallations())
        return stop(*o);
    startCounter(Counter::Installaties);
    if (const Outcome o = CopyInstallations())
        return stop(*o);
    for (const TableCopy& copy : copies) {
        startCounter(copy.counter);
        if (const Outcome o = CopyTable(copy))
            return stop(*o);
    }
    startCounter(Counter::Alarmen);
    // A version without alarms leaves the counter at 0, and the alarm table of the target is then
    // not looked at either.
    if (m_version.hasAlarms()) {
        if (const Outcome o = CopyTable(alarms))
            return stop(*o);
    }
    startCounter(Counter::Vorozi);
    if (const Outcome o = CopyTable(agenda))
        return stop(*o);
    // Up to this call everything can still be undone; a successful return means the commit is
    // done.
    if (const Outcome o = WriteDatabaseVersion())
        return stop(*o);
    m_source.close();
    m_progress.paintCounters();
    show(text(kSucceeded), MB_OK | MB_ICONINFORMATION);
    return true;
}

ConversionRun::Outcome ConversionRun::CheckTargetVersion()
{
    // Begun before the first read, so that the check, the deletion and all copying belong to the
    // same transaction.
    if (!m_target.begin())
        return databaseError(m_target.errorText());
    bool present = false;
    QString version;
    if (!m_target.readVersion(&present, &version))
        return databaseError(m_target.errorText());
    // An empty version passes, whether the row is missing or has no text. Otherwise the target
    // must carry exactly the label of the version the user chose. After a conversion it carries
    // Schema::kVersion, so a second run stops here unless that equals the chosen label.
    if (!version.isEmpty() && version != m_version.label)
        return Stop{text(kWrongVersion).arg(version), MB_OK | MB_ICONSTOP};
    return std::nullopt;
}

ConversionRun::Outcome ConversionRun::ClearTargetInstallations()
{
    const QString table = QStringLiteral("Installaties");
    bool rows = false;
    if (!m_target.hasRows(table, &rows))
        return databaseError(m_target.errorText());
    // The question is only asked when there is something to delete.
    if (!rows)
        return std::nullopt;
    // Any answer but Yes gives a Stop without text, since the user already knows why nothing
    // happens.
    if (show(text(kInstallationsPresent), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return Stop{QString(), MB_OK};
    // A table that takes no new rows keeps its rows; the copy then refuses the first one.
    if (TargetDatabase::canAppend(table) && !m_target.deleteAll(table))
        return databaseError(m_target.errorText());
    return std::nullopt;
}

// Expects rows to stand on its first row already: both callers have used next() to tell an empty
// table from a filled one. The loop therefore handles a row first and moves on afterwards; a
// next() before the call too many would lose a row.
ConversionRun::Outcome ConversionRun::copyRows(SourceRows& rows, const RowPlan& plan,
                                               TargetRows& target, Counter counter,
                                               const QString& table, const QString& refused,
                                               const QString& writeFailed)
{
    long count = 0;
    QVariantList values;
    QString column;
    do {
        if (!TargetDatabase::canAppend(table))
            return Stop{refused, MB_OK | MB_ICONEXCLAMATION};
        // The count goes up before the row is written, so it shows the row being worked on. If the
        // third row fails, 3 has been reported and stop puts it back to 0.
        m_progress.setCount(counter, ++count);
        // On failure the plan leaves the name of the offending column, which is used to fetch the
        // value for the message.
        if (!plan.fill(rows, &values, &column)) {
            const QVariant value = rows.value(rows.tableClass().indexOf(column));
            return Stop{writeFailed + rowFailure(rows, table, column, text(kValueDoesNotFit).arg(value.toString()))
                            + text(kNothingStored),
                        MB_OK | MB_ICONEXCLAMATION};
        }
        // A refused insert concerns the whole row, so the column name is left empty and rowFailure
        // uses its shorter text.
        if (!target.insert(values))
            return Stop{writeFailed + rowFailure(rows, table, QString(), target.errorText()) + text(kNothingStored),
                        MB_OK | MB_ICONEXCLAMATION};
    } while (rows.next());
    // next() gives false both at the end and on an error; only failed() tells them apart. Without
    // this test a broken read would pass for a complete copy.
    if (rows.failed())
        return databaseError(rows.errorText());
    // The last counts may have fallen within the paint interval. A table of 40 rows copied in 30
    // ms could otherwise keep showing an earlier number.
    m_progress.paintCounters();
    return std::nullopt;
}

ConversionRun::Outcome ConversionRun::CopyInstallations()
{
    const TableClass& source = TableClasses::instance().get(m_version.installationsClass());
    // The source is opened only after the user has agreed to the deletion. If it cannot be opened,
    // stop's rollback brings the deleted installations back. It stays open for the tables that
    // follow.
    if (!m_source.open())
        return Stop{text(kSourceNotOpened), MB_OK | MB_ICONEXCLAMATION};
    SourceRows rows(m_source, source);
    if (!rows.open())
        return databaseError(rows.errorText());
    if (!rows.next()) {
        if (rows.failed())
            return databaseError(rows.errorText());
        // Without installations the whole run ends, unlike an empty table in CopyTable, which is
        // just passed over.
        return Stop{text(kNoInstallations), MB_OK | MB_ICONEXCLAMATION};
    }
    const RowPlan plan = RowPlan::installations(source);
    // The source's table name serves for the target as well, so the installations table must be
    // called the same in both.
    TargetRows target(m_target, source.table, plan.columns());
    return copyRows(rows, plan, target, Counter::Installaties, source.table,
                    text(kInstallationRefused), text(kInstallationFailed));
}

ConversionRun::Outcome ConversionRun::CopyTable(const TableCopy& copy)
{
    const TableClasses& classes = TableClasses::instance();
    const TableClass& targetClass = classes.get(QString::fromLatin1(copy.target));
    // A null source means the agenda, whose class depends on the version.
    const TableClass& sourceClass =
        classes.get(copy.source ? QString::fromLatin1(copy.source) : m_version.agendaClass());

    bool present = false;
    if (!m_target.hasRows(targetClass.table, &present))
        return databaseError(m_target.errorText());
    // Rows already present are not deleted or merged here; they end the run. Only the
    // installations are cleared beforehand, so this test also covers whatever is left after that.
    if (present)
        return Stop{text(copy.notEmpty), MB_OK | MB_ICONEXCLAMATION};

    SourceRows rows(m_source, sourceClass);
    if (!rows.open())
        return databaseError(rows.errorText());
    if (!rows.next()) {
        if (rows.failed())
            return databaseError(rows.errorText());
        // An empty source table is no error: its counter stays at 0 and the run continues.
        return std::nullopt;
    }
    // The agenda of V2.10 and before knew no inactive items.
    const RowPlan plan = RowPlan::sameColumns(
        targetClass, sourceClass,
        {{QStringLiteral("Actief"), true}, {QStringLiteral("RedenInactief"), QString()}});
    // The columns come from the same plan that fills each row's values in copyRows, which keeps
    // names and values together.
    TargetRows target(m_target, targetClass.table, plan.columns());
    return copyRows(rows, plan, target, copy.counter, targetClass.table, text(copy.refused),
                    text(copy.writeFailed));
}

ConversionRun::Outcome ConversionRun::WriteDatabaseVersion()
{
    const QString table = QStringLiteral("OveltSysParameter");
    const QString version = QString::fromLatin1(datastore::Schema::kVersion);
    bool present = false;
    QString current;
    // The row is read again to choose between adding and changing. What counts is whether it
    // exists: a row with an empty version is changed, not added.
    if (!m_target.readVersion(&present, &current))
        return databaseError(m_target.errorText());
    if (!present) {
        if (TargetDatabase::canAppend(table) && !m_target.insertVersion(version))
            return Stop{text(kVersionNotAdded), MB_OK | MB_ICONEXCLAMATION};
    } else if (TargetDatabase::canUpdate(table) && !m_target.updateVersion(version)) {
        return Stop{text(kVersionNotChanged), MB_OK | MB_ICONEXCLAMATION};
    }
    // Makes the copied rows and the new version permanent together, so the target cannot show the
    // new version without its data.
    if (!m_target.commit())
        return databaseError(m_target.errorText());
    return std::nullopt;
}

} // namespace converter
