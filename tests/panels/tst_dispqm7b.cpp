// The small-family panel's window on the program's main window, opened by the keyboard/display
// command, against the simulator.
#include "DisplayFit.h"
#include "PanelRig.h"

#include "panels/DispQM7B.h"
#include "panels/DispQM7BKey.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using panel_rig::Rig;
using Transport = sim::Simulator::Transport;

namespace {

QList<DispQM7B*> panels(Rig& rig)
{
    QList<DispQM7B*> out;
    for (platform::CDocument* doc : rig.app().m_pPanelQM7BTemplate->documents())
        for (platform::CView* view : doc->views())
            if (auto* panel = dynamic_cast<DispQM7B*>(view))
                out.append(panel);
    return out;
}

DispQM7B* openPanel(Rig& rig)
{
    const int before = int(panels(rig).size());
    rig.frame()->RouteCommand(32776);
    const QList<DispQM7B*> all = panels(rig);
    return all.size() > before ? all.last() : nullptr;
}

QString text(DispQM7B* panel, int id)
{
    auto* label = qobject_cast<QLabel*>(panel->control(id));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestDispQM7B : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("form");
        QTest::addColumn<QRect>("disp");
        QTest::addColumn<QRect>("groupKL");
        QTest::addColumn<QRect>("up");
        QTest::addColumn<QRect>("alarm");
        QTest::addColumn<QRect>("enter");
        QTest::addColumn<QRect>("plate");
        QTest::addColumn<bool>("spareLineKey");
        QTest::addColumn<QList<int>>("shownDecorations");
        QTest::addColumn<QList<int>>("hiddenDecorations");
        QTest::newRow("QM7B") << "QM7B" << 273 << QRect(213, 217, 75, 34) << QRect(20, 145, 34, 34)
                              << QRect(372, 143, 34, 34) << QRect(410, 38, 34, 34)
                              << QRect(562, 217, 75, 34) << QRect(490, 1, 145, 30) << false
                              << QList<int>{1318} << QList<int>{1314, 1315, 1316, 1317};
        QTest::newRow("QM7A") << "QM7A" << 274 << QRect(290, 302, 75, 34) << QRect(190, 137, 48, 34)
                              << QRect(56, 135, 39, 39) << QRect(25, 264, 34, 57)
                              << QRect(328, 264, 34, 34) << QRect(310, 1, 145, 30) << true
                              << QList<int>{1314, 1315, 1316, 1317} << QList<int>{1318};
        QTest::newRow("QM7C") << "QM7C" << 274 << QRect(290, 302, 75, 34) << QRect(190, 137, 48, 34)
                              << QRect(56, 135, 39, 39) << QRect(25, 264, 34, 57)
                              << QRect(328, 264, 34, 34) << QRect(310, 1, 145, 30) << true
                              << QList<int>{1314, 1315, 1316, 1317} << QList<int>{1318};
    }
    void layouts()
    {
        QFETCH(QString, model);
        QFETCH(int, form);
        QFETCH(QRect, disp);
        QFETCH(QRect, groupKL);
        QFETCH(QRect, up);
        QFETCH(QRect, alarm);
        QFETCH(QRect, enter);
        QFETCH(QRect, plate);
        QFETCH(bool, spareLineKey);
        QFETCH(QList<int>, shownDecorations);
        QFETCH(QList<int>, hiddenDecorations);
        Rig rig;
        QVERIFY2(rig.start(model, Transport::Pty), qPrintable(rig.error));
        DispQM7B* panel = openPanel(rig);
        QVERIFY(panel);
        QCOMPARE(panel->formId(), form);
        QCOMPARE(*rig.frame()->GetPanelCount(), 1);
        QCOMPARE(panel->key(1045)->geometry(), disp);
        QCOMPARE(panel->key(1116)->geometry(), groupKL);
        QCOMPARE(panel->key(1047)->geometry(), up);
        QCOMPARE(panel->key(1084)->geometry(), alarm);
        QCOMPARE(panel->key(1068)->geometry(), enter);
        QCOMPARE(panel->control(1115)->geometry(), plate);
        QCOMPARE(panel->key(1089)->geometry(), panel->key(1085)->geometry());
        QCOMPARE(panel->key(1064)->isVisibleTo(panel), spareLineKey);
        QVERIFY(!panel->key(1089)->isVisibleTo(panel));
        for (int id : shownDecorations)
            QVERIFY2(panel->control(id)->isVisibleTo(panel), qPrintable(QString::number(id)));
        for (int id : hiddenDecorations)
            QVERIFY2(!panel->control(id)->isVisibleTo(panel), qPrintable(QString::number(id)));
        // Every key has its released and pressed pictures.
        const QList<DispQM7BKey*> keys = panel->findChildren<DispQM7BKey*>();
        QCOMPARE(keys.size(), 34);
        for (DispQM7BKey* k : keys)
            QVERIFY2(k->hasPictures(), qPrintable(k->objectName()));
        QVERIFY(panel->key(1045)->objectName().endsWith(form == 273 ? "QM7B" : "QM7A"));
        QCOMPARE(panel->GetDocument()->GetTitle(),
                 "Brixor " + model + " - Verbinding met Woonhuis");
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(128, 128, 128));
        const QString misfit = displayMisfit(panel, {{1122, 20}, {1038, 10}, {1039, 10}, {1050, 10}, {1051, 10},
                                                     {1052, 10}, {1053, 10}});
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        // A fresh panel shows KL:00:00 half a second after start-up, the cursor under value 3.
        rig.set("KL:00:00", "TIJD", "12:30");
        QCOMPARE(text(panel, 1123), QString("_"));
        QTRY_COMPARE_WITH_TIMEOUT(text(panel, 1050), QString("KL:00:00"), 5000);
        QCOMPARE(text(panel, 1052), QString("12:30"));
    }

    void keysThroughTheWindow()
    {
        Rig rig;
        QVERIFY2(rig.start("QM7B", Transport::Tcp, "SB-0042"), qPrintable(rig.error));
        rig.set("KL:00:00", "TIJD", "12:30");
        rig.set("KL:01:05", "AANVOER", "45.0", "50.0");
        DispQM7B* panel = openPanel(rig);
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(text(panel, 1050), QString("KL:00:00"), 5000);
        QTRY_VERIFY(panel->panel()->holdCount() > 2);
        for (int id : {1116, 1069, 1070, 1077, 1069, 1074})
            panel->key(id)->click();
        QCOMPARE(text(panel, 1052), QString("KL:01:05"));
        panel->key(1045)->click();
        QCOMPARE(text(panel, 1050), QString("KL:01:05"));
        QCOMPARE(text(panel, 1053), QString("50.0"));
        panel->key(1085)->click();
        QVERIFY(panel->key(1089)->isVisibleTo(panel));
        QVERIFY(!panel->key(1085)->isVisibleTo(panel));
        panel->key(1089)->click();
        QVERIFY(!panel->key(1089)->isVisibleTo(panel));
        QVERIFY(panel->key(1085)->isVisibleTo(panel));
        panel->key(1067)->click();
        QCOMPARE(text(panel, 1124), QString("_"));
        QCOMPARE(text(panel, 1123), QString());
    }

    void disconnectClosesEveryPanel()
    {
        Rig rig;
        QVERIFY2(rig.start("QM7A", Transport::Pty), qPrintable(rig.error));
        rig.set("KL:00:00", "TIJD", "12:30");
        QList<QPointer<DispQM7B>> open;
        for (int i = 0; i < 4; ++i)
            open.append(openPanel(rig));
        QCOMPARE(*rig.frame()->GetPanelCount(), 4);
        QVERIFY(!openPanel(rig)); // at most four
        QCOMPARE(*rig.frame()->GetPanelCount(), 4);
        *rig.frame()->GetLinkState() = 0;
        QTRY_COMPARE_WITH_TIMEOUT(*rig.frame()->GetPanelCount(), 0, 5000);
        for (const QPointer<DispQM7B>& p : open)
            QTRY_VERIFY(p.isNull());
        QVERIFY(rig.boxes().shown().isEmpty());
        // One of four closed by its menu makes room for a fifth.
        *rig.frame()->GetLinkState() = 2;
        for (int i = 0; i < 4; ++i)
            open[i] = openPanel(rig);
        open[0]->GetParentFrame()->DestroyWindow();
        QCOMPARE(*rig.frame()->GetPanelCount(), 3);
        QVERIFY(openPanel(rig));
        QCOMPARE(*rig.frame()->GetPanelCount(), 4);
    }

    void modemCarrierLost()
    {
        Rig rig;
        QVERIFY2(rig.start("QM7A", Transport::Pty, QString(), true), qPrintable(rig.error));
        QPointer<DispQM7B> panel = openPanel(rig);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel.isNull(), 5000);
        QCOMPARE(rig.boxes().texts(),
                 QStringList{"Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer "
                             "opnieuw verbinding te maken."});
        QVERIFY(rig.log().contains("Modemverbinding is weggevallen."));
        QCOMPARE(*rig.frame()->GetPanelCount(), 0);
        QVERIFY(rig.lines().isEmpty());
    }

    void dropBehindDispBox()
    {
        Rig rig;
        QVERIFY2(rig.start("QM7A", Transport::Pty), qPrintable(rig.error));
        rig.set("KL:00:00", "TIJD", "12:30");
        QPointer<DispQM7B> panel = openPanel(rig);
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(text(panel, 1050), QString("KL:00:00"), 5000);
        QTRY_VERIFY(panel->panel()->holdCount() > 2);
        rig.boxes().whileShown([&](const platform::MessageBoxScript::Shown&) {
            // While the box is up the connection goes and the timer goes on ticking.
            *rig.frame()->GetLinkState() = 0;
            QTest::qWait(1500);
            QVERIFY(!panel.isNull());
        });
        panel->key(1118)->click(); // BO: no such function
        panel->key(1045)->click();
        QCOMPARE(rig.boxes().shown().size(), 1);
        QTRY_VERIFY(panel.isNull());
        QCOMPARE(*rig.frame()->GetPanelCount(), 0);
    }
};

QTEST_MAIN(TestDispQM7B)
#include "tst_dispqm7b.moc"
