// The large-family panel's window on the program's main window, opened by the keyboard/display
// command, against the simulator over TCP.
#include "DisplayFit.h"
#include "LargePanelRig.h"

#include "panels/DispQM7BKey.h"
#include "panels/DispQM8A.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using panel_rig::Rig;

namespace {

// Goes through the template's documents and their views, so the list follows document order and a
// view of another type is left out by the cast. openPanel relies on that order when it takes the
// last entry as the newest panel.
QList<DispQM8A*> panels(Rig& rig)
{
    QList<DispQM8A*> out;
    for (platform::CDocument* doc : rig.app().m_pPanelQM8ATemplate->documents())
        for (platform::CView* view : doc->views())
            if (auto* panel = dynamic_cast<DispQM8A*>(view))
                out.append(panel);
    return out;
}

// Counts the panels before and after the command, so a refused opening gives nullptr instead of an
// older panel. disconnectAndRelease needs that difference for its fifth attempt.
DispQM8A* openPanel(Rig& rig)
{
    const int before = int(panels(rig).size());
    rig.frame()->RouteCommand(32776);
    const QList<DispQM8A*> all = panels(rig);
    return all.size() > before ? all.last() : nullptr;
}

QString text(DispQM8A* panel, int id)
{
    auto* label = qobject_cast<QLabel*>(panel->control(id));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestDispQM8A : public QObject
{
    Q_OBJECT

private slots:
    // Rows that expect the same form carry the same rectangles: 272 for QM8A and QM8C, 227 for
    // QM9B and QM5A. The suffix is the tail of the DISP key's object name and is "QM9A" for form
    // 226 as well as 227.
    void forms_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QRect>("disp");
        QTest::addColumn<QRect>("up");
        QTest::addColumn<QRect>("enter");
        QTest::addColumn<QRect>("address");
        QTest::addColumn<QRect>("plate");
        QTest::addColumn<bool>("lamps");
        QTest::newRow("QM8A") << "QM8A" << 272 << "" << QRect(257, 157, 75, 34)
                              << QRect(414, 118, 34, 34) << QRect(599, 193, 75, 34)
                              << QRect(23, 19, 140, 15) << QRect(550, 1, 145, 30) << false;
        QTest::newRow("QM8C") << "QM8C" << 272 << "" << QRect(257, 157, 75, 34)
                              << QRect(414, 118, 34, 34) << QRect(599, 193, 75, 34)
                              << QRect(23, 19, 140, 15) << QRect(550, 1, 145, 30) << false;
        QTest::newRow("QM9A") << "QM9A" << 226 << "QM9A" << QRect(310, 289, 75, 34)
                              << QRect(465, 180, 34, 34) << QRect(189, 289, 72, 34)
                              << QRect(105, 40, 180, 17) << QRect(420, 1, 145, 30) << true;
        QTest::newRow("QM9B") << "QM9B" << 227 << "QM9A" << QRect(225, 159, 75, 34)
                              << QRect(715, 85, 34, 34) << QRect(602, 159, 72, 34)
                              << QRect(82, 32, 180, 17) << QRect(640, 1, 145, 30) << true;
        QTest::newRow("QM5A") << "QM5A" << 227 << "QM9A" << QRect(225, 159, 75, 34)
                              << QRect(715, 85, 34, 34) << QRect(602, 159, 72, 34)
                              << QRect(82, 32, 180, 17) << QRect(640, 1, 145, 30) << true;
    }
    void forms()
    {
        QFETCH(QString, model);
        QFETCH(int, form);
        QFETCH(QString, suffix);
        QFETCH(QRect, disp);
        QFETCH(QRect, up);
        QFETCH(QRect, enter);
        QFETCH(QRect, address);
        QFETCH(QRect, plate);
        QFETCH(bool, lamps);
        Rig rig;
        QVERIFY2(panel_rig::startLarge(rig, model, "5.00"), qPrintable(rig.error));
        DispQM8A* panel = openPanel(rig);
        QVERIFY(panel);
        // The form is settled first, because the later checks on bars, lamps and key names depend
        // on which one was loaded.
        QCOMPARE(panel->formId(), form);
        QCOMPARE(*rig.frame()->GetPanelCount(), 1);
        QCOMPARE(panel->key(1045)->geometry(), disp);
        QCOMPARE(panel->key(1047)->geometry(), up);
        QCOMPARE(panel->key(1068)->geometry(), enter);
        // The address field stands where the form puts it, as wide as its 20 characters need.
        QCOMPARE(panel->control(1050)->x(), address.x());
        // Centres are compared because the label's height may differ from the form's. For QM8A the
        // rectangle starts at y 19 and is 15 high, so its centre is 26 and a label centred on 25
        // to 27 passes.
        QVERIFY(qAbs(panel->control(1050)->geometry().center().y() - address.center().y()) <= 1);
        QVERIFY(panel->control(1050)->width() >= address.width());
        QCOMPARE(panel->control(1115)->geometry(), plate);
        // The two SHIFT keys lie on the same spot and swap visibility, so the armed one must start
        // hidden. isVisibleTo asks about the key relative to the panel and does not depend on the
        // panel itself being on screen.
        QCOMPARE(panel->key(1089)->geometry(), panel->key(1085)->geometry());
        QVERIFY(!panel->key(1089)->isVisibleTo(panel));
        const QList<DispQM7BKey*> keys = panel->findChildren<DispQM7BKey*>();
        // The count includes the hidden SHIFT key, since findChildren does not look at visibility.
        QCOMPARE(keys.size(), 30);
        for (DispQM7BKey* k : keys)
            QVERIFY2(k->hasPictures(), qPrintable(k->objectName()));
        QCOMPARE(panel->key(1045)->objectName(), "Disp" + suffix);
        QCOMPARE(panel->key(1089)->objectName(), form == 272 ? QString("SHIFTQM8B") : QString("SHIFTQM9C"));
        // The lamps must exist on form 272 too, where they are hidden: the pointer is used without
        // a check, and their pictures are compared below for every row.
        for (int lamp : {1112, 1113, 1114})
            QCOMPARE(panel->control(lamp)->isVisibleTo(panel), lamps);
        QCOMPARE(panel->lampPicture(1112), 256);
        QCOMPARE(panel->lampPicture(1113), 255);
        QCOMPARE(panel->lampPicture(1114), 259);
        // These controls belong to form 272; on the other forms control() has to give null for
        // them.
        for (int bar = 1319; bar <= 1323; ++bar)
            QCOMPARE(panel->control(bar) != nullptr, form == 272);
        QCOMPARE(panel->control(1313) != nullptr, form == 272);
        // Every control lies inside the window.
        for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(panel->rect().contains(w->geometry()), qPrintable(w->objectName()));
        QCOMPARE(panel->GetDocument()->GetTitle(), "Brixor " + model + " - Verbinding met Woonhuis");
        if (model == "QM8C")
            QCOMPARE(rig.frame()->windowTitle(), QString("Brixor QM8C"));
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(128, 128, 128));
        QCOMPARE(panel->control(1050)->font().pointSize(), 9);
        // Each pair is a control id and the number of characters the field has to hold. An empty
        // answer means that nothing is wrong; otherwise the text becomes the failure message.
        const QString misfit = displayMisfit(panel, {{1050, 20}, {1051, 20}, {1056, 20}, {1038, 10}, {1039, 10},
                                                     {1052, 10}, {1053, 10}, {1058, 10}, {1059, 10}, {1060, 10},
                                                     {1061, 10}});
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        // The fields of one line do not overlap, and the display's frame holds them.
        for (const QList<int>& line : QList<QList<int>>{{1050, 1038, 1039}, {1051, 1052, 1053}, {1058, 1059, 1060, 1061}})
            for (qsizetype i = 1; i < line.size(); ++i)
                QVERIFY(panel->control(line[i - 1])->geometry().right() < panel->control(line[i])->x());
        // These are the rightmost fields of the three lines above. Here 32776 is a control id,
        // although openPanel uses the same number as a command.
        for (int id : {1039, 1053, 1061})
            QVERIFY(panel->control(32776)->geometry().contains(panel->control(id)->geometry()));
        // Start-up has read KL:00:00.
        QCOMPARE(text(panel, 1050), QString("KL:00:00"));
        QCOMPARE(text(panel, 1052), QString("12:30"));
        QCOMPARE(text(panel, 1060), QString("_         "));
    }

    // QM9B is used because its form shows the lamps. The steps build on each other: the address
    // reached by DOWN is left for the trend page, and the last key needs that page to be up.
    void pollsAndKeysThroughTheWindow()
    {
        Rig rig;
        QVERIFY2(panel_rig::startLarge(rig, "QM9B", "4.40", 2), qPrintable(rig.error));
        rig.frame()->GetInstallation()->m_Tot_cnf = "KL01ZO01";
        rig.set("KL:00:01", "DATUM", "27:12", "2026");
        DispQM8A* panel = openPanel(rig);
        QVERIFY(panel);
        // The tick follows the controller and blinks the network lamp (two subsystems).
        rig.set("KL:00:00", "TIJD", "12:31");
        // The time is changed after the panel has opened, so the new value can only arrive through
        // a later poll.
        QTRY_COMPARE_WITH_TIMEOUT(text(panel, 1052), QString("12:31"), 5000);
        // The lamp starts at 259, so 258 is awaited first. Waiting for 259 alone would succeed at
        // once and prove no blinking.
        QTRY_COMPARE_WITH_TIMEOUT(panel->lampPicture(1114), 258, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(panel->lampPicture(1114), 259, 5000);
        panel->key(1062)->click(); // DOWN
        // Compared without waiting: the key's read must be finished when click() returns.
        QCOMPARE(text(panel, 1050), QString("KL:00:01"));
        QCOMPARE(text(panel, 1053), QString("2026"));
        panel->key(1085)->click(); // SHIFT
        QVERIFY(panel->key(1089)->isVisibleTo(panel));
        QVERIFY(!panel->key(1085)->isVisibleTo(panel));
        panel->key(1045)->click(); // SHIFT+DISP: the trend page
        QVERIFY(text(panel, 1050).startsWith("Ramplotterdata"));
        QCOMPARE(text(panel, 1058), QString("Escape"));
        // The trend page has used up SHIFT, so the next press on the same key counts as plain
        // DISP.
        QVERIFY(!panel->key(1089)->isVisibleTo(panel));
        panel->key(1045)->click(); // DISP refuses the trend page
        // No beeps were taken earlier in this test, so a count of one also shows that DOWN, SHIFT
        // and SHIFT+DISP were silent.
        QCOMPARE(rig.takeBeeps(), 1);
    }

    // QPointer turns null when its panel is deleted, which lets the test tell a released panel
    // from one that has merely left the count.
    void disconnectAndRelease()
    {
        Rig rig;
        QVERIFY2(panel_rig::startLarge(rig, "QM8A", "5.00"), qPrintable(rig.error));
        QList<QPointer<DispQM8A>> open;
        for (int i = 0; i < 4; ++i)
            open.append(openPanel(rig));
        // Four panels is the limit. The refusal shows no message box either, as the last check
        // confirms.
        QVERIFY(!openPanel(rig));
        QCOMPARE(*rig.frame()->GetPanelCount(), 4);
        open[0]->GetParentFrame()->DestroyWindow();
        QTRY_VERIFY(open[0].isNull());
        QCOMPARE(*rig.frame()->GetPanelCount(), 3);
        *rig.frame()->GetLinkState() = 0;
        // Nothing closes the three remaining panels from here; they have to notice the cleared
        // link state themselves, hence the long wait.
        QTRY_COMPARE_WITH_TIMEOUT(*rig.frame()->GetPanelCount(), 0, 5000);
        for (const QPointer<DispQM8A>& p : open)
            QTRY_VERIFY(p.isNull());
        QVERIFY(rig.boxes().shown().isEmpty());
    }

    // Closing a panel while its own key handler waits in a message box would delete an object
    // still in use. The panel must outlive the box and go afterwards.
    void dropBehindDispBox()
    {
        Rig rig;
        QVERIFY2(panel_rig::startLarge(rig, "QM8A", "5.00"), qPrintable(rig.error));
        QPointer<DispQM8A> panel = openPanel(rig);
        QVERIFY(panel);
        // Registered before the click, because the click does not return until the box has closed.
        // The lambda holds panel by reference, so it sees a deletion as it happens.
        rig.boxes().whileShown([&](const platform::MessageBoxScript::Shown&) {
            // While the box is up the connection goes and the timer goes on ticking.
            *rig.frame()->GetLinkState() = 0;
            // qWait runs the event loop, which gives the panel's timer its chance to see the lost
            // link while the box is up.
            QTest::qWait(300);
            QVERIFY(!panel.isNull());
        });
        // Starting from the shown texts means that the address is the one thing that differs when
        // ShowTexts puts them back.
        panel->panel()->display() = panel->panel()->shown();
        panel->panel()->display().addressLine = "BO:07:07";
        panel->panel()->ShowTexts();
        panel->key(1045)->click();
        // This also proves that the lambda ran; without a box its checks would be skipped
        // unnoticed.
        QCOMPARE(rig.boxes().shown().size(), 1);
        QTRY_VERIFY(panel.isNull());
        QCOMPARE(*rig.frame()->GetPanelCount(), 0);
    }
};

QTEST_MAIN(TestDispQM8A)
#include "tst_dispqm8a.moc"
