/*
 * Tests the export of an installation's functions to a text file, driving the dialog by hand
 * instead of waiting for its timer. A test fills a fresh database, sets the dialog's target with
 * aim(), calls OnInitDialog(), which already handles the first function, and then calls
 * ExportNextRows() until the dialog stops running. The outcome is read from the dialog's two texts
 * and from the file itself. Besides the full export, the tests cover an installation without
 * functions, a file that cannot be made, failing writes and closing halfway.
 */
#include "datastore/DataSource.h"
#include "datastore/DatabaseFixture.h"
#include "installations/FuncsExport.h"
#include "platform/Clock.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// The number decides which fields are filled, so 00 to 02 cover filled and empty columns: 0 has
// the two leading texts, 1 lacks "AAN", 2 refers to KL:00:01. The values are 0.5, 1.5 and 2.5.
long addFunction(const std::shared_ptr<datastore::DataSource>& db, long subgroup, int nr,
                 const QString& omsch)
{
    return DatabaseFixture::addFunction(
        db, subgroup, nr,
        {nr == 0 ? QStringLiteral("Ketel") : QString(), nr == 0 ? QStringLiteral("Aanvoer") : QString(),
         omsch, QStringLiteral("%1.5").arg(nr), nr == 1 ? QString() : QStringLiteral("AAN"),
         nr == 2 ? QStringLiteral("KL:00:01") : QString(), QString()});
}

// A file that is missing or unreadable gives empty bytes, which the caller must rule out before
// comparing.
QByteArray golden(const QString& name)
{
    QFile f(QFINDTESTDATA(QStringLiteral("golden/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The export time is the only line that changes from run to run.
QByteArray withoutDate(QByteArray bytes)
{
    // The line ends are part of the pattern, so the date has to fill a line of its own.
    static const QRegularExpression date(
        QStringLiteral("\r\nDatum van export: \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\r\n"));
    // Latin-1 maps each byte to one character and back, so the rest of the file is compared byte
    // for byte.
    QString text = QString::fromLatin1(bytes);
    const auto match = date.match(text);
    // Without a date line the comparison fails with this text in its output, which tells the
    // reason.
    if (!match.hasMatch())
        return "no date line";
    text.replace(match.capturedStart(), match.capturedLength(),
                 QStringLiteral("\r\nDatum van export: <datum>\r\n"));
    return text.toLatin1();
}

} // namespace

// The tests share one temporary folder, so each uses a file name of its own.
class tst_export : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;
    QTemporaryDir m_dir;

    // Installation 7, one subsystem with two subgroups of functions 00 to 02; the first
    // description is 25 characters long and pushes its line five positions on.
    bool twoSubgroups(const std::shared_ptr<datastore::DataSource>& db)
    {
        if (!DatabaseFixture::addInstallation(db, 7, "Zwembad Oost", "QM7B", 1))
            return false;
        const long subsys = DatabaseFixture::addSubsystem(db, 7, 1, "Ketelhuis");
        const long kl = DatabaseFixture::addSubgroup(db, subsys, "KL:00", "Ketel 1", "KL", 2);
        const long rp = DatabaseFixture::addSubgroup(db, subsys, "RP:00", "Pompen", "RP", 2);
        // "Aanvoertemperatuur ketel" has 24 characters and "Vijfentwintig tekens lang" 25, one on
        // each side of the column's width. The ë in the last description brings in a character
        // outside ASCII.
        return kl > 0 && rp > 0 && addFunction(db, kl, 0, "Aanvoertemperatuur ketel") > 0 &&
               addFunction(db, kl, 1, "Retour") > 0 &&
               addFunction(db, kl, 2, "Vijfentwintig tekens lang") > 0 &&
               addFunction(db, rp, 0, "Pomp 1") > 0 && addFunction(db, rp, 1, "Pomp 2") > 0 &&
               addFunction(db, rp, 2, "Storing ë") > 0;
    }

    // What the form hands the dialog: the installation, its name, the file and its path.
    static void aim(FuncsExport& dlg, int instalNr, const QString& fileName, const QString& path)
    {
        // To be set before OnInitDialog(), which opens the file and shows the name as title.
        dlg.m_InstalNr = instalNr;
        dlg.m_InstalNaam = instalNr == 7 ? QStringLiteral("Zwembad Oost") : QStringLiteral("Leeg");
        dlg.m_FileName = fileName;
        dlg.m_Path = path;
    }

    // Six functions need only a few ticks. The bound of 100 lets an export that never stops fail
    // at the caller's check on Running() instead of hanging the test.
    static void runToEnd(FuncsExport& dlg)
    {
        for (int i = 0; i < 100 && dlg.Running(); ++i)
            dlg.ExportNextRows();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void matchesGoldenFile_data() { DatabaseFixture::backendsOnly(); }
    void matchesGoldenFile()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(twoSubgroups(db));
        FuncsExport dlg(nullptr, db);
        // The backend is in the file name, so one data row cannot read the file of another.
        aim(dlg, 7, "zwembad.txt", m_dir.filePath(backend + "-zwembad.txt"));
        QVERIFY(dlg.OnInitDialog());
        QCOMPARE(dlg.windowTitle(), QString("Zwembad Oost"));
        QCOMPARE(dlg.StateText(), QString("Bezig met exporteren van functies naar zwembad.txt."));
        // The first function is already counted here, before any tick.
        QVERIFY(dlg.CountText().startsWith("1 KL:00:00   Aanvoertemperatuur ketel"));
        runToEnd(dlg);
        QVERIFY(!dlg.Running());
        QCOMPARE(dlg.StateText(), QString("Klaar"));
        QCOMPARE(dlg.CountText(), QString("6 functies geëxporteerd naar zwembad.txt."));
        QFile f(dlg.m_Path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray expected = golden("export_two_subgroups.txt");
        // Tells a missing golden file apart from an export that differs.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(withoutDate(f.readAll()), expected);
    }

    void noFunctionsMakesNoFile()
    {
        FRESH_DATABASE(db, m_fixture, QString::fromLatin1(DatabaseFixture::kSqlite));
        // No subsystem is added, so there is nothing to export.
        QVERIFY(DatabaseFixture::addInstallation(db, 8, "Leeg"));
        FuncsExport dlg(nullptr, db);
        aim(dlg, 8, "leeg.txt", m_dir.filePath("leeg.txt"));
        QVERIFY(!dlg.OnInitDialog());
        QCOMPARE(dlg.StateText(),
                 QString("Er zijn geen functies aanwezig in het schaduwbestand"));
        QCOMPARE(dlg.findChild<QLabel*>("1525")->text(), dlg.StateText());
        QVERIFY(!QFile::exists(dlg.m_Path));
    }

    void fileThatCannotBeMade()
    {
        FRESH_DATABASE(db, m_fixture, QString::fromLatin1(DatabaseFixture::kSqlite));
        QVERIFY(twoSubgroups(db));
        // A folder that is a file: not even root can create anything in it.
        QFile plain(m_dir.filePath("plain"));
        // Opened and closed only to make it exist; the path below then uses it as a folder.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        FuncsExport dlg(nullptr, db);
        aim(dlg, 7, "x.txt", m_dir.filePath("plain/x.txt"));
        QVERIFY(!dlg.OnInitDialog());
        // This failure is told in the count text. The two blanks before "worden" belong to the
        // message.
        QCOMPARE(dlg.CountText(), QString("Functiebestand x.txt kan niet aangemaakt  worden."));
        QVERIFY(!dlg.Running());
    }

    void writeErrorStopsTheExport()
    {
        // On Linux this device can be opened, but each write to it fails as on a full disk.
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full");
        FRESH_DATABASE(db, m_fixture, QString::fromLatin1(DatabaseFixture::kSqlite));
        QVERIFY(twoSubgroups(db));
        FuncsExport dlg(nullptr, db);
        aim(dlg, 7, "full", "/dev/full");
        // The error already shows at the first write, so the dialog does not start; the midway
        // test below does get past this point.
        QVERIFY(!dlg.OnInitDialog());
        runToEnd(dlg);
        QVERIFY(!dlg.Running());
        QCOMPARE(dlg.CountText(),
                 QString("Schrijven naar functiebestand full is mislukt; het bestand is "
                         "onvolledig."));
        QVERIFY(dlg.StateText() != QString("Klaar"));
        QCOMPARE(dlg.findChild<QLabel*>("1524")->text(), dlg.CountText());
    }

    // The file may grow to 400 bytes only: the export fails in its first tick and keeps the
    // lines before.
    void writeErrorMidwayKeepsTheLinesBefore()
    {
        FRESH_DATABASE(db, m_fixture, QString::fromLatin1(DatabaseFixture::kSqlite));
        // Seeded before the limit is set, because the limit holds for every file this process
        // writes.
        QVERIFY(twoSubgroups(db));
        FuncsExport dlg(nullptr, db);
        aim(dlg, 7, "vol.txt", m_dir.filePath("vol.txt"));
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        // Going over the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error the export can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        // Only the soft limit is lowered, so the process may raise it again afterwards.
        small.rlim_cur = 400;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const bool started = dlg.OnInitDialog();
        runToEnd(dlg);
        // Limit and handler are put back before the first check on the result, because a failing
        // QVERIFY leaves the function at once and the later tests would run with the limit.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(started);
        QVERIFY(!dlg.Running());
        QCOMPARE(dlg.CountText(), QString("Schrijven naar functiebestand vol.txt is mislukt; "
                                          "het bestand is onvolledig."));
        QVERIFY(dlg.StateText() != QString("Klaar"));
        QFile f(dlg.m_Path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The write that crosses the limit is cut off there, so the file is filled to exactly 400
        // bytes.
        QCOMPARE(text.size(), 400);
        QVERIFY(text.startsWith("Zwembad Oost\r\n"));
        QVERIFY(text.contains("KL:00:01"));
    }

    void closingMidwayKeepsWhatWasWritten()
    {
        FRESH_DATABASE(db, m_fixture, QString::fromLatin1(DatabaseFixture::kSqlite));
        QVERIFY(twoSubgroups(db));
        FuncsExport dlg(nullptr, db);
        aim(dlg, 7, "half.txt", m_dir.filePath("half.txt"));
        QVERIFY(dlg.OnInitDialog());
        dlg.ExportNextRows(); // functions 2 to 5
        QVERIFY(dlg.Running());
        // One function from OnInitDialog() and four from the tick; the sixth, RP:00:02, would come
        // with the next tick.
        QCOMPARE(dlg.Count(), 5L);
        dlg.reject();
        QVERIFY(!dlg.Running());
        QFile f(dlg.m_Path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // 18 line ends in all, none of them from the sixth function.
        QCOMPARE(text.count("\r\n"), 3 + 2 + 10 + 2 + 1);
        QVERIFY(text.contains("RP:00:01"));
        QVERIFY(!text.contains("RP:00:02"));
    }
};

// Gives the widgets their QApplication. The moc file is included because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(tst_export)
#include "tst_export.moc"
