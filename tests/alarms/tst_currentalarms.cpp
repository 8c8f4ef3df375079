// The current-alarm view against the simulated controller: the list stepped pass after pass,
// the rows, their keys and colours, the sweep at the end of a pass, refetch, closing, widths
// and printing.
#include "AlarmFixture.h"

#include "alarms/Act_alrm.h"
#include "alarms/AlarmPassSet.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "platform/CMDIChildWnd.h"
#include "shell/CMainFrame.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

using Transport = sim::Simulator::Transport;
using Rows = QList<QStringList>;

// QTest::addColumn and QFETCH carry the options through a QVariant, which needs the type to be
// declared. The macro has to stand outside any namespace and before its first use.
Q_DECLARE_METATYPE(AlarmFixture::Options)

namespace {

// The colours expected for the classes of alarm text: red for "Alarm" and "AlarmA", yellow for
// "Aan B", green for "AlarmB". Texts such as "21.5" and "Normaal" keep the plain background.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

AlarmFixture::Options options(const QString& model, const QString& firmware, Transport transport, int highestLan = 1,
                              int connectedTo = 1)
{
    AlarmFixture::Options o;
    o.model = model;
    o.firmware = firmware;
    o.transport = transport;
    o.highestLan = highestLan;
    o.connectedTo = connectedTo;
    return o;
}

} // namespace

// Each test builds its own rig with start, raises alarms in it and then opens the view, mostly
// through openWithRows. The view works on its own from there, so the tests wait for a result to
// appear instead of driving the passes themselves.
class TestCurrentAlarms : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;
    // Made by start and dropped by cleanup. It is declared after the database fixture, so it is
    // also destroyed before it.
    std::unique_ptr<AlarmFixture> m_rig;

    // Returns a bool so that the test itself can put it in QVERIFY: a failed QVERIFY inside this
    // helper would leave only the helper and the test would run on without a rig.
    bool start(const AlarmFixture::Options& o)
    {
        auto db = m_fixture.fresh(DatabaseFixture::kSqlite);
        if (!db)
            return false;
        m_rig = std::make_unique<AlarmFixture>(db);
        if (!m_rig->start(o)) {
            qWarning("%s", qPrintable(m_rig->error()));
            return false;
        }
        return true;
    }

    // The view once its rows stand and one more pass has gone by.
    Act_alrm* openWithRows(int rows)
    {
        // The count leaves out the header row but includes the end entry, so three raised alarms
        // need openWithRows(4). Null means the window did not open or a wait ran out.
        Act_alrm* view = m_rig->open();
        if (!view)
            return nullptr;
        if (!QTest::qWaitFor([&] { return view->grid()->GetRowCount() - 1 >= rows; }, 20000))
            return nullptr;
        // One pass asks for every row once. Waiting for one request more than there are rows takes
        // the view past the end of a pass, so the tests also see what that end does to the rows.
        if (!m_rig->waitForListRequests(rows + 1))
            return nullptr;
        return view;
    }

private slots:
    // The pass set is shared by all views and outlives them. Without clearing it, keys left by one
    // test would still count as seen in the next.
    void init() { AlarmPassSet::Keys().clear(); }
    // Runs after a failed test as well, so no view or simulator of one test is still polling
    // during the next.
    void cleanup() { m_rig.reset(); }

    // Three alarms and the end entry become keyed rows coloured by class; the long form of the
    // address only with two LAN addresses on a large controller.
    void rowsAndColours_data()
    {
        QTest::addColumn<AlarmFixture::Options>("o");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("priorityShown");
        const QString desc20 = QString("Aanvoer").leftJustified(20);
        const QString storing20 = QString("Storing").leftJustified(20);
        const QString zone20 = QString("Zone").leftJustified(20);
        const QString end20 = QString("Alarmen").leftJustified(20);
        const QStringList bare = {"KL:00:01", "SE:00:03", "ZO:00:02"};
        // The end entry shows two blanks in the priority column, because its priority 00 is read
        // as blanks.
        QTest::newRow("QM8A 4.40 over TCP, one LAN address")
            << options("QM8A", "4.40", Transport::Tcp) << bare
            << Rows{{"KL:00:01", desc20, "Alarm", "21.5", "01"},
                    {"SE:00:03", storing20, "Aan B", "", "02"},
                    {"ZO:00:02", zone20, "AlarmB", "Uit", "03"},
                    {"AL:00:00", end20, "", "", "  "}}
            << true;
        // With a highest LAN address of 4 the alarms are raised and shown with their subsystem in
        // front, and the end entry gets "01" in the same way.
        QTest::newRow("QM8A 5.00 over TCP, four subsystems")
            << options("QM8A", "5.00", Transport::Tcp, 4) << QStringList{"01KL:00:01", "02SE:00:03", "02ZO:00:02"}
            << Rows{{"01KL:00:01", desc20, "Alarm", "21.5", "01"},
                    {"02SE:00:03", storing20, "Aan B", "", "02"},
                    {"02ZO:00:02", zone20, "AlarmB", "Uit", "03"},
                    {"01AL:00:00", end20, "", "", "  "}}
            << true;
        // Controllers with the small layout have descriptions 10 wide and an empty priority text
        // in every row, and the priority column is hidden.
        QTest::newRow("QM7A on the console")
            << options("QM7A", "4.40", Transport::Pty) << bare
            << Rows{{"KL:00:01", "Aanvoer   ", "Alarm", "21.5", ""},
                    {"SE:00:03", "Storing   ", "Aan B", "", ""},
                    {"ZO:00:02", "Zone      ", "AlarmB", "Uit", ""},
                    {"AL:00:00", "Alarmen   ", "", "", ""}}
            << false;
        // QM8D follows the small family in everything shown here, in spite of its name: short
        // descriptions and no priority column.
        QTest::newRow("QM8D on the console, small layout")
            << options("QM8D", "4.40", Transport::Pty) << bare
            << Rows{{"KL:00:01", "Aanvoer   ", "Alarm", "21.5", ""},
                    {"SE:00:03", "Storing   ", "Aan B", "", ""},
                    {"ZO:00:02", "Zone      ", "AlarmB", "Uit", ""},
                    {"AL:00:00", "Alarmen   ", "", "", ""}}
            << false;
    }

    void rowsAndColours()
    {
        QFETCH(AlarmFixture::Options, o);
        QFETCH(QStringList, addresses);
        QFETCH(Rows, rows);
        QFETCH(bool, priorityShown);
        QVERIFY(start(o));
        // The order of raising is the order of the rows. The colour checks below rely on it: rows
        // 1 to 3 are these alarms and row 4 is the end entry.
        m_rig->raise(addresses[0], "Aanvoer", "Alarm", "21.5", 1);
        m_rig->raise(addresses[1], "Storing", "Aan B", "", 2);
        m_rig->raise(addresses[2], "Zone", "AlarmB", "Uit", 3);
        Act_alrm* view = openWithRows(4);
        QVERIFY(view);
        QCOMPARE(*m_rig->frame()->GetCurrentAlarmsOpen(), 1);
        QCOMPARE(AlarmFixture::rows(view), rows);

        CGridCtrl* grid = view->grid();
        // The background a cell has when no class colour applies. It is asked from the grid, so
        // the test does not depend on the colour scheme.
        const COLORREF plain = grid->GetTextBkColor();
        QCOMPARE(grid->GetItemBkColour(1, Act_alrm::ColLine3), kRed);
        QCOMPARE(grid->GetItemBkColour(1, Act_alrm::ColLine4), plain);
        QCOMPARE(grid->GetItemBkColour(2, Act_alrm::ColLine3), kYellow);
        QCOMPARE(grid->GetItemBkColour(3, Act_alrm::ColLine3), kGreen);
        QCOMPARE(grid->GetItemBkColour(4, Act_alrm::ColLine3), plain);
        // The column is hidden by giving it width 0. It still exists, which is why its header text
        // "Prio" is expected for every model.
        QCOMPARE(view->priorityHidden(), !priorityShown);
        if (!priorityShown)
            QCOMPARE(grid->GetColumnWidth(Act_alrm::ColPrio), 0);
        QCOMPARE(QStringList({grid->GetItemText(0, 0), grid->GetItemText(0, 1), grid->GetItemText(0, 2),
                              grid->GetItemText(0, 3), grid->GetItemText(0, 4)}),
                 QStringList({"Functie", "Omschrijving", "Functie inhoud", "Functie inhoud", "Prio"}));
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Actuele alarmen - Verbinding met Ketelhuis"));
        QCOMPARE(view->GetParentFrame()->geometry(), QRect(12, 10, 670, 250));

        // A value that changes while the alarm stands updates its cells and colour only.
        m_rig->setValues(addresses[0], "Normaal", "AlarmA");
        QTRY_COMPARE_WITH_TIMEOUT(grid->GetItemText(1, Act_alrm::ColLine3), QString("Normaal"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(grid->GetItemBkColour(1, Act_alrm::ColLine4), kRed, 20000);
        QCOMPARE(grid->GetItemBkColour(1, Act_alrm::ColLine3), plain);
        // Still the header, three alarms and the end entry: the entry was found again by its key
        // and not added as a second row.
        QCOMPARE(grid->GetRowCount(), 5);
        QCOMPARE(grid->GetItemText(1, Act_alrm::ColOmschrijving), rows[0][1]);

        // Closing lowers the flag.
        QPointer<platform::CMDIChildWnd> window = view->GetParentFrame();
        // The window need not be gone when the command returns. The QPointer turns null once it is
        // destroyed, and only then is the flag looked at.
        QVERIFY(view->OnCmdMsg(Act_alrm::ID_CLOSE));
        QTRY_VERIFY(!window);
        QCOMPARE(*m_rig->frame()->GetCurrentAlarmsOpen(), 0);
    }

    // An alarm that leaves the list keeps its row; at the next end of a pass its line-3 cell
    // loses its colour and both values are read afresh, through the subsystem selection of older
    // firmware for another subsystem.
    void leavingAlarmIsReadAgain_data()
    {
        // The last column tells whether the read has to be wrapped in a subsystem selection. That
        // is so only for the 4.40 controller, where the alarm is on subsystem 02 and the
        // connection is to 1.
        QTest::addColumn<AlarmFixture::Options>("o");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("stays");
        QTest::addColumn<bool>("selects");
        QTest::newRow("5.00, one LAN address") << options("QM8A", "5.00", Transport::Tcp) << "KL:00:01"
                                               << "SE:00:03" << false;
        QTest::newRow("4.40, another of four subsystems") << options("QM8A", "4.40", Transport::Tcp, 4) << "02KL:00:05"
                                                 << "01SE:00:03" << true;
        QTest::newRow("QM7A on the console") << options("QM7A", "4.40", Transport::Pty) << "KL:00:01"
                                             << "SE:00:03" << false;
    }

    void leavingAlarmIsReadAgain()
    {
        QFETCH(AlarmFixture::Options, o);
        QFETCH(QString, gone);
        QFETCH(QString, stays);
        QFETCH(bool, selects);
        QVERIFY(start(o));
        m_rig->raise(gone, "Aanvoer", "Alarm", "AlarmA", 1);
        m_rig->raise(stays, "Storing", "Alarm", "", 2);
        Act_alrm* view = openWithRows(3);
        QVERIFY(view);
        CGridCtrl* grid = view->grid();
        const int row = AlarmFixture::rowOf(view, gone);
        // Row 0 is the header, so a found alarm is at 1 or higher. The row number stays usable
        // below because rows are not removed.
        QVERIFY(row >= 1);
        QCOMPARE(grid->GetItemBkColour(row, Act_alrm::ColLine3), kRed);
        // As long as both alarms are in the list, the ends of passes cause no separate reads.
        QCOMPARE(m_rig->framesWithCode(2), 0);

        // The alarm is taken out before its values change. "Normaal" can then reach the row only
        // through a separate read, not through one more list entry.
        m_rig->alarms().remove(gone);
        m_rig->setValues(gone, "Normaal", "AlarmA");
        QTRY_COMPARE_WITH_TIMEOUT(grid->GetItemText(row, Act_alrm::ColLine3), QString("Normaal"), 20000);
        QCOMPARE(grid->GetItemBkColour(row, Act_alrm::ColLine3), grid->GetTextBkColor());
        // Line 4 keeps the colour it had; the read value stands as it came.
        QCOMPARE(grid->GetItemBkColour(row, Act_alrm::ColLine4), kRed);
        QCOMPARE(grid->GetItemText(row, Act_alrm::ColLine4), QString("AlarmA"));
        // The header, two alarms and the end entry: the alarm that went still has its row.
        QCOMPARE(grid->GetRowCount(), 4);
        // The alarm that stayed was met in the pass, so its colour must survive the same sweep.
        const int stayRow = AlarmFixture::rowOf(view, stays);
        QCOMPARE(grid->GetItemBkColour(stayRow, Act_alrm::ColLine3), kRed);

        if (o.transport == Transport::Tcp) {
            QList<QByteArray> reads;
            QList<int> codes;
            for (const QByteArray& f : m_rig->frames()) {
                // QByteArray holds char, which may be signed. The cast keeps codes of 128 and up
                // from turning negative.
                const int code = quint8(f.at(0));
                // Frames with code 12 are left out, so that the order of the remaining ones can be
                // compared.
                if (code != 12)
                    codes << code;
                if (code == 2)
                    reads << f;
            }
            QVERIFY(!reads.isEmpty());
            // Only the row that went is read, both values.
            for (const QByteArray& f : reads)
                QCOMPARE(quint8(f.at(1)), quint8(12));
            // On a loaded machine the next poll may read the row again before the check.
            if (selects) {
                // Selection, read, then code 16, in that order. Only the first three are compared,
                // since a second round may already have followed.
                QCOMPARE(codes.mid(0, 3), QList<int>({15, 2, 16}));
            } else {
                for (int code : codes)
                    QCOMPARE(code, 2);
            }
            if (selects) {
                // The selection must name subsystem 2, the one in front of 02KL:00:05, every time
                // it is sent.
                for (const QByteArray& f : m_rig->frames())
                    if (quint8(f.at(0)) == 15)
                        QCOMPARE(quint8(f.at(1)), quint8(2));
            }
        } else {
            // On the console a value is read with the address followed by "#". The alarm that
            // stayed must never be asked for in that way.
            QVERIFY(m_rig->consoleLines().contains(gone.toLatin1() + "#"));
            QVERIFY(!m_rig->consoleLines().contains(stays.toLatin1() + "#"));
        }
    }

    // A small controller with two LAN addresses keeps the bare address as its key: its rows are
    // found again in the pass and never read afresh.
    void smallFamilyWithTwoLanAddressesIsNotSwept()
    {
        // Two LAN addresses alone do not lead to long keys. If the rows were stored under one form
        // and the pass set under the other, every row would look gone at each end of a pass and be
        // read again.
        QVERIFY(start(options("QM7A", "4.40", Transport::Pty, 2)));
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "", 1);
        m_rig->raise("SE:00:03", "Storing", "Alarm", "", 1);
        Act_alrm* view = openWithRows(3);
        QVERIFY(view);
        // Two alarms and the end entry make three requests a pass, so nine requests cover three
        // passes and their ends.
        QVERIFY(m_rig->waitForListRequests(9));
        // A separate read would show up here as a line with "#". Only the list request itself may
        // occur.
        for (const QByteArray& line : m_rig->consoleLines())
            QCOMPARE(line, QByteArray("A:1"));
        QCOMPARE(AlarmFixture::rows(view).size(), 3);
        QCOMPARE(AlarmFixture::rows(view).at(0).at(0), QString("KL:00:01"));
        // What the set holds depends on how far the pass has come at this moment, so one bare key
        // out of the three is enough.
        QVERIFY(AlarmPassSet::Keys().contains("KL:00:01") || AlarmPassSet::Keys().contains("SE:00:03")
                || AlarmPassSet::Keys().contains("AL:00:00"));
    }

    // Refetch starts again from an empty grid; the pass set stays, and outlives the view.
    void refetchKeepsThePassSet()
    {
        QVERIFY(start(options("QM8A", "5.00", Transport::Tcp)));
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "", 1);
        Act_alrm* view = openWithRows(2);
        QVERIFY(view);
        QVERIFY(view->OnCmdMsg(Act_alrm::ID_REFETCH));
        // Checked straight after the command, before new entries can arrive: only the header is
        // left.
        QCOMPARE(view->grid()->GetRowCount(), 1);
        QVERIFY(!AlarmPassSet::Keys().isEmpty());
        // The header, the alarm and the end entry come back by themselves, without opening the
        // view again.
        QTRY_COMPARE_WITH_TIMEOUT(view->grid()->GetRowCount(), 3, 20000);

        QPointer<platform::CMDIChildWnd> window = view->GetParentFrame();
        QVERIFY(view->OnCmdMsg(Act_alrm::ID_CLOSE));
        QTRY_VERIFY(!window);
        QVERIFY(!AlarmPassSet::Keys().isEmpty());
    }

    // Scrolling and resizing start the idle time again; the ticks themselves do not.
    void idleCountdown()
    {
        QVERIFY(start(options("QM8A", "5.00", Transport::Tcp)));
        // Thirty alarms are more than the view can show at once, which gives the scroll bar a
        // range for the last part of the test.
        for (int i = 1; i <= 30; ++i)
            m_rig->raise(QString::asprintf("KL:00:%02d", i), "Aanvoer", "Alarm", "", 1);
        Act_alrm* view = openWithRows(31);
        QVERIFY(view);
        int* idle = m_rig->frame()->GetIdleCountdown();
        // The setting is in minutes and the countdown in seconds.
        const int full = m_rig->frame()->GetSetup()->m_AutoDisconnectMinutes * 60;
        *idle = 5;
        // Three more list requests go by and the value stays at 5. If polling restarted the
        // countdown, an open view would keep the line from ever being dropped for idleness.
        QVERIFY(m_rig->waitForListRequests(3));
        QCOMPARE(*idle, 5);
        view->resize(400, 120);
        QCOMPARE(*idle, full);
        *idle = 5;
        view->grid()->verticalScrollBar()->setValue(view->grid()->verticalScrollBar()->maximum());
        // Proves that the scroll bar really moved. With a maximum of 0, setValue would change
        // nothing and no scroll would be reported.
        QVERIFY(view->grid()->verticalScrollBar()->maximum() > 0);
        QCOMPARE(*idle, full);
    }

    void disconnectClosesTheView()
    {
        QVERIFY(start(options("QM8A", "5.00", Transport::Tcp)));
        // No alarms are raised, so the one row is the end entry.
        Act_alrm* view = openWithRows(1);
        QVERIFY(view);
        QPointer<platform::CMDIChildWnd> window = view->GetParentFrame();
        *m_rig->frame()->GetLinkState() = 0;
        // The view is not told that the link state changed. It has to notice by itself and close.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        QCOMPARE(*m_rig->frame()->GetCurrentAlarmsOpen(), 0);
        // An ordinary disconnect is silent, unlike the lost carrier in the next test.
        QVERIFY(m_rig->boxes().shown().isEmpty());
    }

    // A modem line whose carrier goes: logged, said, and the view closes.
    void lostCarrierClosesTheView()
    {
        AlarmFixture::Options o = options("QM8A", "4.40", Transport::Pty);
        o.modem = true;
        QVERIFY(start(o));
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "", 1);
        Act_alrm* view = openWithRows(2);
        // When the view does not come up, the boxes shown and the log are printed, because a bare
        // null would not tell where the modem connection stopped.
        QVERIFY2(view, qPrintable(m_rig->boxes().texts().join('|') + m_rig->log()));
        QPointer<platform::CMDIChildWnd> window = view->GetParentFrame();
        m_rig->simulator().dropLine();
        QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
        QCOMPARE(*m_rig->frame()->GetCurrentAlarmsOpen(), 0);
        QVERIFY(m_rig->log().contains("Modemverbinding is weggevallen."));
        // Compares the whole list of boxes, so the message must come exactly once and not again
        // with each poll that fails.
        QCOMPARE(m_rig->boxes().texts(),
                 QStringList({"Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer opnieuw verbinding "
                              "te maken."}));
    }

    void widthsAfterResizes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("cx");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("QM8A 654") << "QM8A" << 654 << QList<int>{76, 209, 153, 153, 38};
        QTest::newRow("QM8A 200") << "QM8A" << 200 << QList<int>{23, 49, 47, 47, 11};
        // In so narrow a view the width worked out for the description falls below zero, and the
        // column must end at 0.
        QTest::newRow("QM8A 30, a slot below zero") << "QM8A" << 30 << QList<int>{3, 0, 7, 7, 1};
        // The other columns have the same widths as for QM8A at 654. The 38 pixels of the hidden
        // priority column are not shared out among them.
        QTest::newRow("QM7B 654, priority hidden") << "QM7B" << 654 << QList<int>{76, 209, 153, 153, 0};
        QTest::newRow("QM7B 1000, priority hidden") << "QM7B" << 1000 << QList<int>{117, 331, 235, 235, 0};
    }

    void widthsAfterResizes()
    {
        QFETCH(QString, model);
        QFETCH(int, cx);
        QFETCH(QList<int>, widths);
        QVERIFY(start(options(model, "5.00", model == "QM7B" ? Transport::Pty : Transport::Tcp)));
        Act_alrm* view = m_rig->open();
        QVERIFY(view);
        // Resizing first to another width makes sure that the second call is a real change. It
        // also shows that the widths follow from the last size alone and do not build up from one
        // resize to the next.
        for (int width : {cx + 50, cx}) {
            view->resize(width, 180);
            QCOMPARE(view->grid()->geometry(), QRect(0, 0, width, 180));
        }
        QList<int> shown;
        for (int col = 0; col < Act_alrm::kColumnCount; ++col)
            shown << view->grid()->GetColumnWidth(col);
        QCOMPARE(shown, widths);
    }

    void printsTheList()
    {
        QVERIFY(start(options("QM8A", "5.00", Transport::Tcp)));
        // Written after the rig has started but before the view opens. Truncating drops whatever
        // the file held, so this printer section is all there is.
        QFile site(m_rig->site().path() + "/Site.ini");
        QVERIFY(site.open(QIODevice::WriteOnly | QIODevice::Truncate));
        site.write("[Printer]\r\nPdfFile=alarms.pdf\r\n");
        // Closing writes the buffered text to disk, so that it is there when the setting is read.
        site.close();
        m_rig->raise("KL:00:01", "Aanvoer", "Alarm", "21.5", 1);
        Act_alrm* view = openWithRows(2);
        QVERIFY(view);
        QVERIFY(view->OnCmdMsg(Act_alrm::ID_PRINT_LIST));
        // The setting holds a bare file name, and the PDF is expected in the site directory.
        const QString pdf = m_rig->site().path() + "/alarms.pdf";
        QVERIFY(QFile::exists(pdf));
        QVERIFY(m_rig->boxes().shown().isEmpty()); // no print dialog, no question
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // The tool is optional. Without it the test ends here and has shown only that the file was
        // made.
        if (pdftotext.isEmpty())
            return;
        QProcess p;
        p.start(pdftotext, {pdf, "-"});
        QVERIFY(p.waitForFinished(10000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // Looks for each text by itself, since the order in which text comes out of a PDF need not
        // follow the rows and columns.
        for (const char* expected : {"Functie", "Omschrijving", "KL:00:01", "Aanvoer", "Alarm", "21.5"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }
};

// The view, the grid and the frames are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(TestCurrentAlarms)
#include "tst_currentalarms.moc"
