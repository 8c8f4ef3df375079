#include "WindowFixture.h"
#include "datastore/DatabaseFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/functies_db.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"

#include <QFile>

// The shadow page of the installation form: the stored functions of the shown subgroup, three
// rows each, with their change and alarm colours, the edit rules and a stored edit.
class TestShadowPage : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    static long addFunction(const std::shared_ptr<datastore::DataSource>& db, long subgroup,
                            int nr, quint8 changed, const QString& inv3, const QString& inv4,
                            const QString& ing3)
    {
        datastore::functies_db set(db);
        set.m_strFilter = "FunID = 0";
        if (!set.Open() || !set.AddNew())
            return -1;
        set.m_SubGroepID = subgroup;
        set.m_FunctieNr = nr;
        set.m_Omschrijving = QStringLiteral("Functie %1").arg(nr);
        set.m_Invoer_3 = inv3;
        set.m_Invoer_4 = inv4;
        set.m_Ingfun_3 = ing3;
        set.m_Ingfun_4 = QString();
        set.m_Koptekst_l = QStringLiteral("Links %1").arg(nr);
        set.m_Koptekst_r = QStringLiteral("Rechts %1").arg(nr);
        set.m_Veranderd = changed;
        return set.Update() ? set.LastInsertId() : -1;
    }

    // Ketelhuis (QM8A, 12): subsystem 1 KL:00 with functions 0 to 2, and a Seralo subsystem 0
    // with SE:00 holding functions 0 and 1. Zwembad (QM7B, 30): KL:00 with function 0.
    static void seed(const std::shared_ptr<datastore::DataSource>& db)
    {
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Ketelhuis", "QM8A"));
        QVERIFY(DatabaseFixture::addInstallation(db, 30, "Zwembad", "QM7B"));
        const long s1 = DatabaseFixture::addSubsystem(db, 12, 1, "Ketel");
        const long kl = DatabaseFixture::addSubgroup(db, s1, "KL:00", "Ketelgroep", "Ketel", 2);
        QVERIFY(addFunction(db, kl, 0, 0x06, "Alarm", "AlarmB", "KL:00:01") > 0);
        QVERIFY(addFunction(db, kl, 1, 0x00, "12 B", "3.5", "***") > 0);
        QVERIFY(addFunction(db, kl, 2, 0x28, "20.5", "AAN", "DI:00:01") > 0);
        const long s0 = DatabaseFixture::addSubsystem(db, 12, 0, "Seralo");
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Subsystems SET Brix_type = ? WHERE SubsysID = ?",
                                      {"Seralo", qlonglong(s0)}));
        const long se = DatabaseFixture::addSubgroup(db, s0, "SE:00", "Seralo", "Seralo", 1);
        QVERIFY(addFunction(db, se, 0, 0, "", "", "") > 0);
        QVERIFY(addFunction(db, se, 1, 0, "", "", "") > 0);
        const long z = DatabaseFixture::addSubsystem(db, 30, 1, "Ketel");
        const long zk = DatabaseFixture::addSubgroup(db, z, "KL:00", "Ketelgroep", "Ketel", 0);
        QVERIFY(addFunction(db, zk, 0, 0, "1", "2", "KL:00:02") > 0);
    }

    static int beginEdit(CGridCtrl* grid, int row, int column)
    {
        int result = 0;
        emit grid->beginLabelEdit(row, column, &result);
        return result;
    }

private Q_SLOTS:
    void fillsThreeRowsPerFunction()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"});
        CGridCtrl* g = w.form()->grid();
        QCOMPARE(g->GetRowCount(), 9);
        QCOMPARE(g->GetItemText(0, 0), QString("KL:00:00"));
        QCOMPARE(g->GetItemText(0, 1), QString("Links 0"));
        QCOMPARE(g->GetItemText(0, 2), QString("Rechts 0"));
        QCOMPARE(g->GetItemText(1, 0), QString("Functie 0"));
        QCOMPARE(g->GetItemText(1, 3), QString("KL:00:01"));
        QCOMPARE(g->GetItemText(3, 0), QString("KL:00:01"));
        QCOMPARE(g->GetRowHeight(2), 2);
        QCOMPARE(g->GetItemText(2, 0), QString());
        // Changed bits 0x06: description and line 3 blue; 0x28: line 4 and input 4.
        const COLORREF blue = RGB(0, 0, 255);
        QCOMPARE(g->GetItemFgColour(1, 0), blue);
        QCOMPARE(g->GetItemFgColour(1, 1), blue);
        QVERIFY(g->GetItemFgColour(1, 2) != blue);
        QCOMPARE(g->GetItemFgColour(7, 2), blue);
        QCOMPARE(g->GetItemFgColour(7, 4), blue);
        QVERIFY(g->GetItemFgColour(7, 3) != blue);
        // Alarm classes of lines 3 and 4.
        QCOMPARE(g->GetItemBkColour(1, 1), RGB(255, 0, 0));
        QCOMPARE(g->GetItemBkColour(1, 2), RGB(0, 255, 0));
        QCOMPARE(g->GetItemBkColour(4, 1), RGB(255, 255, 0));
        QCOMPARE(g->GetItemBkColour(4, 2), RGB(220, 220, 220));
    }

    void seraloShowsTwoColumns()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        CGridCtrl* g = w.form()->grid();
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"});
        QVERIFY(g->GetColumnWidth(2) > 0);
        w.select({"Ketelhuis", "Seralo   0", "SE:00 Seralo"});
        QCOMPARE(g->GetRowCount(), 6);
        QVERIFY(g->GetColumnWidth(0) > 0);
        QVERIFY(g->GetColumnWidth(1) > 0);
        for (int c = 2; c < 5; ++c)
            QCOMPARE(g->GetColumnWidth(c), 0);
        // Only the description of SE:00:01 can be edited there.
        QCOMPARE(beginEdit(g, 4, 0), 0);
        QCOMPARE(beginEdit(g, 1, 0), -1);
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"});
        for (int c = 0; c < 5; ++c)
            QVERIFY(g->GetColumnWidth(c) > 0);
    }

    void editRules_data()
    {
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("result");
        const QStringList kl{"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"};
        QTest::newRow("input function 3") << kl << 1 << 3 << 0;
        QTest::newRow("input function shown as ***") << kl << 4 << 3 << -1;
        QTest::newRow("empty input function 4") << kl << 1 << 4 << -1;
        QTest::newRow("description") << kl << 1 << 0 << -1;
        QTest::newRow("value of line 3") << kl << 1 << 1 << -1;
        QTest::newRow("value of line 4") << kl << 1 << 2 << -1;
        QTest::newRow("header row") << kl << 0 << 3 << -1;
        QTest::newRow("QM7B input function")
            << QStringList{"Zwembad", "Ketel   1", "KL:00 Ketelgroep"} << 1 << 3 << -1;
    }
    void editRules()
    {
        QFETCH(QStringList, entry);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, result);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.select(entry);
        QCOMPARE(beginEdit(w.form()->grid(), row, column), result);
    }

    void editIsStoredWithItsMarkAndLogLine()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.select({"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"});
        CGridCtrl* g = w.form()->grid();
        const QString logPath = w.frame()->GetLogfile()->FullPath();
        const auto logSize = [&] { return QFileInfo(logPath).size(); };
        const auto before = logSize();

        // The same text again writes and logs nothing.
        int result = 0;
        emit g->endLabelEdit(1, 3, &result);
        QCOMPARE(logSize(), before);
        QCOMPARE(DatabaseFixture::value(db, "SELECT Veranderd FROM Functies WHERE FunctieNr = 0 "
                                            "AND Ingfun_3 = 'KL:00:01'").toInt(), 0x06);

        g->SetItemText(7, 4, "KL:00:02");
        emit g->endLabelEdit(7, 4, &result);
        const auto row = DatabaseFixture::rows(
            db, "SELECT Ingfun_4, Veranderd FROM Functies WHERE FunctieNr = 2 AND "
                "Invoer_3 = '20.5'");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toString(), QString("KL:00:02"));
        QCOMPARE(row[0][1].toInt(), 0x28);
        QCOMPARE(g->GetItemFgColour(7, 4), RGB(0, 0, 255));

        g->SetItemText(7, 3, "DI:00:05");
        emit g->endLabelEdit(7, 3, &result);
        QCOMPARE(DatabaseFixture::value(db, "SELECT Veranderd FROM Functies WHERE Invoer_3 = "
                                            "'20.5'").toInt(), 0x38);
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(log.readAll());
        QVERIFY2(text.contains("In installatie 12 Ketelhuis ingangsfunctie 4 van functie "
                               "KL:00-02 in schaduwbestand gewijzigd naar KL:00:02."),
                 qPrintable(text.right(400)));
        QVERIFY(text.contains("ingangsfunctie 3 van functie KL:00:02 in schaduwbestand "
                              "gewijzigd naar DI:00:05."));
        QVERIFY(w.boxes().texts().isEmpty());
    }

    void printNeedsRowsOnThePage()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        WindowFixture w(db);
        QVERIFY(w.start());
        w.select({"Ketelhuis"});
        w.form()->OnPrintShadowFile();
        QCOMPARE(w.boxes().texts(),
                 QStringList{"Het afdrukken van een subgroep uit het schaduwbestand niet "
                             "mogelijk.\n\rSelecteer eerst schaduwbestand. "});
    }
};

QTEST_MAIN(TestShadowPage)
#include "tst_shadowpage.moc"
