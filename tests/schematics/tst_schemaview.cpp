/*
 * Opens the schematic view against a simulated controller and checks what is drawn, which windows
 * and message boxes appear, and which page files exist afterwards. start() comes first, because it
 * sets up the program behind m_monitor. Link state, database rows and page files are then put in
 * place before open(), which decides from them whether to generate a page, show the chooser or
 * fail. Live values arrive and windows close through the event loop, so those results are awaited
 * with the QTRY macros. Views are held in a QPointer, which turns null once the view has destroyed
 * itself.
 */
#include "SchemaViewFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "monitoring/schematics/SchemaInstallKz.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

using namespace schemafixture;

class TestSchemaView : public QObject, public SchemaViewFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, even when a check failed, so
    // the next start() finds nothing still running.
    void cleanup() { stop(); }

    void opensGeneratedStartPage()
    {
        QVERIFY(start());
        // With no page folder yet, open() generates the pages from this configuration. The
        // subgroup must therefore be in the database before the view is opened.
        const long sub = m_monitor->addSubsystem(1);
        QVERIFY(DatabaseFixture::addSubgroup(m_monitor->db(), sub, "ZO:01", "Radiatoren", "ZOW2") > 0);
        QPointer<Schema> view = open();
        QVERIFY(view);
        QVERIFY(!view->openFailed());
        // Folder and start page both carry the installation number padded to five digits: 7 gives
        // 00007.
        QCOMPARE(view->pageFolder(), QStringLiteral("Ketelhuis_00007"));
        QCOMPARE(view->pageFile(), QStringLiteral("Begin00007.mdp"));
        // The subgroup's page name joins the start of its name, the subsystem in two digits and
        // the code without its colon: Rad, 01 and ZO01.
        QVERIFY(QFileInfo::exists(path(kFolder + "/Rad01ZO01.mdp")));
        QVERIFY(texts(view->control()).contains(QStringLiteral("Radiatoren 01ZO01")));
        QVERIFY(texts(view->control()).contains(QStringLiteral("Ketelhuis")));
        QVERIFY(view->refreshing());
        QCOMPARE(view->GetParentFrame()->windowTitle(), QStringLiteral("Installatieschema"));
        QCOMPARE(view->GetParentFrame()->geometry(), QRect(1, 1, 1014, 629));
        QVERIFY(m_monitor->boxes().texts().isEmpty());
    }

    // Two ways to end up without a start page. With nothing fetched there is nothing to generate
    // from. With the folder already present no pages are generated, even though the configuration
    // was fetched.
    void missingStartPage_data()
    {
        QTest::addColumn<int>("fetched");
        QTest::addColumn<bool>("folderPresent");
        QTest::newRow("configuration not fetched") << 0 << false;
        QTest::newRow("folder present, start page gone") << 1 << true;
    }
    void missingStartPage()
    {
        QFETCH(int, fetched);
        QFETCH(bool, folderPresent);
        QVERIFY(start());
        m_monitor->frame()->GetInstallation()->m_Cnf_opgehaald = fetched;
        // The folder has to exist by the end in both rows, including the one where it is not
        // created here.
        if (folderPresent)
            QVERIFY(QDir().mkpath(path(kFolder)));
        QPointer<Schema> view = open();
        QVERIFY(view);
        // Checked before events are processed: the failed view still exists at this point and goes
        // away only in the wait below.
        QVERIFY(view->openFailed());
        QCOMPARE(m_monitor->boxes().texts(),
                 QStringList{QStringLiteral("Bestand Begin00007.mdp niet gevonden.")});
        QTRY_VERIFY(!view);
        // A failed open must give its place back, since the count limits how many views can be
        // open at once.
        QCOMPARE(*m_monitor->frame()->GetSchemaCount(), 0);
        // Nothing was saved in place of the start page.
        QVERIFY(QFileInfo(path(kFolder)).isDir());
        QVERIFY(!QFileInfo::exists(path(kStart)));
    }

    // Two views may be open together and a third open() gives null. Closing one frees a place
    // again.
    void noThirdView()
    {
        QVERIFY(start());
        // An empty start page is enough to open the view and keeps page generation out of this
        // test.
        QVERIFY(writePage(path(kStart), {}));
        QPointer<Schema> first = open();
        QPointer<Schema> second = open();
        QVERIFY(first && second);
        // The second window is placed 25 below the first, whose top is at 1.
        QCOMPARE(second->GetParentFrame()->geometry().top(), 26);
        QCOMPARE(*m_monitor->frame()->GetSchemaCount(), 2);
        QVERIFY(!open());
        // The first window is closed rather than the second, so that the place of the next one
        // shows what it is derived from.
        first->GetParentFrame()->DestroyWindow();
        QCOMPARE(*m_monitor->frame()->GetSchemaCount(), 1);
        QPointer<Schema> third = open();
        QVERIFY(third);
        // The position follows from the number of open views, not from the spot that came free:
        // with one view left the top is again 26, the same as that of the second window.
        QCOMPARE(third->GetParentFrame()->geometry().top(), 26);
    }

    void refresh_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("value3");
        QTest::addColumn<QString>("expected");
        const Lines plain{{6, "ZO:01:01"}, {11, "00"}};
        QTest::newRow("value") << plain << "21.5" << "21.5";
        QTest::newRow("status letters") << plain << "21.5AB" << "21.5";
        QTest::newRow("unit replaced")
            << Lines{{6, "ZO:01:01"}, {11, "00"}, {13, "K"}, {14, "02"}} << "21.5 °C" << "21.5 K";
        QTest::newRow("unit dropped") << Lines{{6, "ZO:01:01"}, {11, "00"}, {14, "00"}}
                                      << "21.5 °C" << "21.5";
        QTest::newRow("factor and decimals")
            << Lines{{6, "ZO:01:01"}, {11, "00"}, {15, "2"}, {16, "10"}} << "2.15" << "21.50";
        // Decimals that are not a number count as zero, so 3 stays 3.
        QTest::newRow("decimals clamped")
            << Lines{{6, "ZO:01:01"}, {11, "00"}, {15, "%s%s%n"}} << "3" << "3";
        // More than nine decimals are cut to nine, so 42 gives 1.500000000.
        QTest::newRow("decimals above nine")
            << Lines{{6, "ZO:01:01"}, {11, "00"}, {15, "42"}} << "1.5" << "1.500000000";
        QTest::newRow("minus thousand drawn") << Lines{{6, "ZO:01:01"}, {11, "00"}, {15, "0"}}
                                              << "-1000" << "-1000";
        QTest::newRow("character replacement")
            << Lines{{6, "ZO:01:01"}, {11, "00"}, {17, ".,"}} << "21.5" << "21,5";
        QTest::newRow("text kept") << plain << "Aan" << "Aan";
        QTest::newRow("description before")
            << Lines{{6, "ZO:01:01"}, {10, "AANVOER"}, {11, "01"}, {12, "03"}} << "21.5"
            << "Aanvoer 21.5";
        QTest::newRow("description after, capitals")
            << Lines{{6, "ZO:01:01"}, {10, "aanvoer"}, {11, "03"}, {12, "01"}} << "21.5"
            << "21.5 AANVOER";
        QTest::newRow("description below")
            << Lines{{6, "ZO:01:01"}, {10, "Aanvoer"}, {11, "02"}, {12, "00"}} << "21.5"
            << "21.5\nAanvoer";
        QTest::newRow("description above")
            << Lines{{6, "ZO:01:01"}, {10, "Aanvoer"}, {11, "04"}, {12, "00"}} << "21.5"
            << "Aanvoer\n21.5";
        QTest::newRow("controller's description")
            << Lines{{6, "ZO:01:01"}, {10, "x"}, {11, "03"}, {12, "02"}, {48, "1"}} << "21.5"
            << "21.5 omschr zo:01:01";
        QTest::newRow("upper state text")
            << Lines{{6, "ZO:01:01"}, {11, "00"}, {18, "80"}, {19, "255000000"},
                     {20, "000000000"}, {22, "1"}, {44, "Hoog"}}
            << "80" << "Hoog";
        QTest::newRow("below upper bound")
            << Lines{{6, "ZO:01:01"}, {11, "00"}, {18, "80"}, {19, "255000000"},
                     {20, "000000000"}, {22, "1"}, {44, "Hoog"}}
            << "79.9" << "79.9";
        QTest::newRow("lower bound excluded")
            << Lines{{6, "ZO:01:01"}, {11, "00"}, {23, "10"}, {24, "255000000"},
                     {25, "000000000"}, {27, "1"}, {45, "Laag"}, {15, "0"}}
            << "10" << "10";
        // An empty answer is drawn as one space, which differs from an element without an address,
        // whose own text stays.
        QTest::newRow("empty value") << plain << "" << " ";
        // Only three functions are filled in, so number 77 does not exist and a question mark is
        // drawn.
        QTest::newRow("missing function") << Lines{{6, "ZO:01:77"}, {11, "00"}} << "1" << " ? ";
    }
    void refresh()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, value3);
        QFETCH(QString, expected);
        QVERIFY(start());
        m_monitor->fill(QStringLiteral("ZO:01"), 3);
        // Has to follow fill(), which gives the function a value of its own that this one
        // replaces.
        m_monitor->change(QStringLiteral("ZO:01:01"), [&](sim::SimFunction& f) { f.value3 = value3; });
        QVERIFY(writePage(path(kStart), {lines}));
        // Taken before the view opens, to compare with the file after the window has closed. If
        // reading fails the result is empty and the final comparison fails too.
        const QByteArray before = [&] {
            QFile f(path(kStart));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QPointer<Schema> view = open();
        QVERIFY(view);
        QTRY_COMPARE(texts(view->control()), QStringList{expected});
        // Live values never reach the file.
        view->GetParentFrame()->DestroyWindow();
        QFile f(path(kStart));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A pass that finds the same values must not ask for a repaint.
    void unchangedPassWritesNothing()
    {
        QVERIFY(start());
        m_monitor->fill(QStringLiteral("ZO:01"), 3);
        // Two elements follow a function and the third has no address, so it keeps its own text,
        // Waarde.
        QVERIFY(writePage(path(kStart), {Lines{{6, "ZO:01:01"}, {11, "00"}},
                                         Lines{{6, "ZO:01:02"}, {11, "00"}}, Lines{}}));
        QPointer<Schema> view = open();
        QVERIFY(view);
        // The first pass does repaint, so it must be complete and drawn before the repaint count
        // is taken.
        QTRY_VERIFY(view->refresh().fullPassMade());
        QTRY_COMPARE(texts(view->control()), (QStringList{"11.0", "12.0", "Waarde"}));
        const int repaints = view->control()->repaintRequests();
        const int requests = int(m_monitor->requests().size());
        // Waiting for four more requests, not for a length of time, proves that the view went on
        // asking while the repaint count stood still.
        QVERIFY2(m_monitor->waitForRequests(requests + 4), qPrintable(m_monitor->requests().join('|')));
        QCOMPARE(view->control()->repaintRequests(), repaints);

        // A changed value is drawn on the next pass.
        m_monitor->change(QStringLiteral("ZO:01:02"), [](sim::SimFunction& f) { f.value3 = "13"; });
        QTRY_COMPARE(texts(view->control()), (QStringList{"11.0", "13.0", "Waarde"}));
    }

    void connectionGone()
    {
        QVERIFY(start());
        QVERIFY(writePage(path(kStart), {Lines{{6, "ZO:01:01"}}}));
        QPointer<Schema> view = open();
        QVERIFY(view);
        *m_monitor->frame()->GetLinkState() = 0;
        // Nothing is sent to the view: it has to notice the lost link itself and close without a
        // message.
        QTRY_VERIFY(!view);
        QVERIFY(m_monitor->boxes().texts().isEmpty());
        QCOMPARE(*m_monitor->frame()->GetSchemaCount(), 0);
    }

    void chooserLists_data()
    {
        // A file name after a colon replaces the usual name of the start page.
        QTest::addColumn<QStringList>("folders");   // with a start page unless marked "-"
        QTest::addColumn<QStringList>("listed");
        // Only 12 passes. Lib has no number, the name Oud does not match Nieuwbouw, 40000 is out
        // of range and Ketelhuis has no start page. The folder holds just the first twelve
        // characters of the name, so the full one must come from the database.
        QTest::newRow("names and numbers")
            << QStringList{"Lib", "Zwembad Noor_00012", "Oud_00013", "Test_40000", "-Ketelhuis_00007"}
            << QStringList{"12 Zwembad Noordwijk"};
        QTest::newRow("connected one") << QStringList{"Ketelhuis_00007"}
                                       << QStringList{"7 Ketelhuis"};
        QTest::newRow("case of the start page") << QStringList{"Ketelhuis_00007:begin00007.mdp"}
                                                << QStringList{"7 Ketelhuis"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void chooserLists()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, listed);
        QVERIFY(start());
        QVERIFY(DatabaseFixture::addInstallation(m_monitor->db(), 12, "Zwembad Noordwijk"));
        QVERIFY(DatabaseFixture::addInstallation(m_monitor->db(), 13, "Nieuwbouw"));
        // This is number 7232. Cutting 40000 down to 15 bits would find it under the matching name
        // Test, so the folder must be rejected on its number.
        QVERIFY(DatabaseFixture::addInstallation(m_monitor->db(), 40000 % 32768, "Test"));
        for (QString folder : folders) {
            const bool page = !folder.startsWith('-');
            folder.remove(0, page ? 0 : 1);
            // Read before the next line cuts the folder name at the same colon; empty when there
            // is none.
            QString file = folder.section(':', 1);
            folder = folder.section(':', 0, 0);
            QVERIFY(QDir().mkpath(path("InstallSchema/" + folder)));
            // The last five characters are the number, as in Begin00012.mdp. For Lib, which is
            // shorter, this gives BeginLib.mdp.
            if (file.isEmpty())
                file = QStringLiteral("Begin%1.mdp").arg(folder.right(5));
            if (page)
                QVERIFY(writePage(path("InstallSchema/" + folder + "/" + file), {}));
        }
        QStringList got;
        for (const auto& c : SchemaInstallKz::Candidates(QDir(m_data->path()), m_monitor->db()))
            got << QString::number(c.number) + ' ' + c.name;
        QCOMPARE(got, listed);
    }

    // Live values need both a link and the connected installation: in state 1 number 7 is
    // refreshed, but 12 is not, as the controller belongs to 7.
    void openedThroughChooser_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("refreshing");
        QTest::newRow("not connected") << 0 << 7 << false;
        QTest::newRow("outdated, connected installation") << 1 << 7 << true;
        QTest::newRow("outdated, another installation") << 1 << 12 << false;
    }
    void openedThroughChooser()
    {
        QFETCH(int, state);
        QFETCH(int, chosen);
        QFETCH(bool, refreshing);
        QVERIFY(start());
        QVERIFY(DatabaseFixture::addInstallation(m_monitor->db(), 12, "Zwembad Noordwijk"));
        // Both installations need a start page, or the chooser would leave them out and the rows
        // picked below would shift.
        QVERIFY(writePage(path(kStart), {}));
        QVERIFY(writePage(path("InstallSchema/Zwembad Noor_00012/Begin00012.mdp"), {}));
        *m_monitor->frame()->GetLinkState() = state;
        // open() blocks while the modal chooser is up, so the choice is queued beforehand and runs
        // inside the dialog's own event loop.
        QTimer::singleShot(0, [chosen] {
            auto* chooser = qobject_cast<SchemaInstallKz*>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            // The list holds installation 7 in row 0 and 12 in row 1.
            const int row = chosen == 7 ? 0 : 1;
            chooser->grid()->SetSelectedRange(row, 0, row, 1);
            chooser->OnOK();
        });
        QPointer<Schema> view = open();
        QVERIFY(view);
        QVERIFY(!view->openFailed());
        QCOMPARE(view->installationNumber(), chosen);
        QCOMPARE(view->pageFile(), QStringLiteral("Begin%1.mdp").arg(chosen, 5, 10, QLatin1Char('0')));
        QCOMPARE(view->refreshing(), refreshing);
        QVERIFY(isOpen(view));
    }

    // Without a link the chooser would be needed, but no page folder was written, so a message
    // appears instead and the view closes.
    void chooserWithoutSchematics()
    {
        QVERIFY(start());
        *m_monitor->frame()->GetLinkState() = 0;
        QPointer<Schema> view = open();
        QVERIFY(view);
        QCOMPARE(m_monitor->boxes().texts(),
                 QStringList{QStringLiteral("Er zijn geen installatieschema's aanwezig.")});
        QTRY_VERIFY(!view);
        QCOMPARE(*m_monitor->frame()->GetSchemaCount(), 0);
    }

    void overPseudoTerminal()
    {
        // The same route as over TCP, with the simulator on a pseudo-terminal; function 03 was
        // filled with 13.0.
        QVERIFY(start(QStringLiteral("QM8A"), sim::Simulator::Transport::Pty));
        m_monitor->fill(QStringLiteral("ZO:01"), 3);
        QVERIFY(writePage(path(kStart), {Lines{{6, "ZO:01:03"}, {11, "00"}}}));
        QPointer<Schema> view = open();
        QVERIFY(view);
        QTRY_COMPARE(texts(view->control()), QStringList{"13.0"});
    }
};

// The moc include must stay below the class, because Q_OBJECT is used in a source file.
QTEST_MAIN(TestSchemaView)
#include "tst_schemaview.moc"
