/*
 * Drives the terminal's settings dialogs through their own controls and checks what ends up in the
 * settings record. A test starts from the default record, changes the fields it cares about,
 * builds a dialog on a pointer to that record, then sets or clicks controls found by number. The
 * record must outlive the dialog, since confirming writes straight into it. The checks separate
 * three outcomes: the dialog's result, its own notion of having changed, and the values stored.
 */
#include "panels/UlvoBellen.h"
#include "panels/UlvoCommInstel.h"
#include "panels/UlvoCommInstelAv.h"
#include "panels/UlvoStp.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace platform;

// The terminal's three settings dialogs on a settings record, offscreen.
class TestUlvoDialogs : public QObject
{
    Q_OBJECT

    template <class T> static T* child(QObject& d, const char* name)
    {
        // The controls carry their numbers as object names, so a lookup needs both the number and
        // the right widget type. The search also descends into nested widgets such as group boxes.
        return d.findChild<T*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    // One check box switches the dialog between the two line kinds. The labels keep their numbers
    // and change their text, while the edit fields for the two kinds are separate widgets that are
    // shown or hidden.
    void lineKindLayout()
    {
        TerminalSettings s = UlvoStp::Defaults();
        UlvoCommInstel d(&s, nullptr);
        QVERIFY(!d.changed());
        QCOMPARE(child<QLabel>(d, "1386")->text(), QStringLiteral("Initialisatie"));
        // The dialog is never shown here, so asking whether a child is visible would give false
        // for all of them. Asking whether it is hidden tells only what the dialog itself has
        // switched off.
        QVERIFY(!child<QLineEdit>(d, "1387")->isHidden());
        QVERIFY(child<QLineEdit>(d, "1389")->isHidden());
        child<QCheckBox>(d, "1381")->click();
        QVERIFY(d.changed());
        QCOMPARE(child<QLabel>(d, "1386")->text(), QStringLiteral("IP-adres"));
        QCOMPARE(child<QLabel>(d, "1388")->text(), QStringLiteral("Poortnummer"));
        QCOMPARE(child<QGroupBox>(d, "63746")->title(), QStringLiteral(" Internetverbinding instellingen  "));
        QVERIFY(!child<QComboBox>(d, "1406")->isEnabled());
        QVERIFY(child<QLineEdit>(d, "1387")->isHidden());
        QVERIFY(!child<QLineEdit>(d, "1390")->isHidden());
        QCOMPARE(s.UseTcp, 0); // stored only by OK or Geavanceerd
    }

    // The limit depends on the line kind at the moment of OK. A stored 40 survives on a serial
    // line, but over internet it becomes 0, not the nearest allowed value, while 7 passes
    // unchanged. A serial 0 is raised to 1.
    void firstWaitOnConfirm_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<int>("result");
        QTest::newRow("serial 0") << 0 << false << 1;
        QTest::newRow("serial 40") << 40 << false << 40;
        QTest::newRow("internet 40") << 40 << true << 0;
        QTest::newRow("internet 7") << 7 << true << 7;
    }
    void firstWaitOnConfirm()
    {
        QFETCH(int, stored);
        QFETCH(bool, internet);
        QFETCH(int, result);
        TerminalSettings s = UlvoStp::Defaults();
        s.FirstWait = stored;
        UlvoCommInstel d(&s, nullptr);
        // The line kind is switched after the dialog has loaded the stored wait, so the internet
        // rows exercise the correction at OK, not one at loading.
        if (internet)
            child<QCheckBox>(d, "1381")->click();
        child<QPushButton>(d, "1")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(s.FirstWait, result);
        QCOMPARE(s.UseTcp, internet ? 1 : 0);
    }

    void versionTexts_data()
    {
        // Only a text like 2.10, with a point and two digits after it, is kept. One digit too few,
        // a leading letter or a comma does not block OK but stores an empty version.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("2.10") << "2.10" << "2.10";
        QTest::newRow("2.1") << "2.1" << "";
        QTest::newRow("V2.1") << "V2.1" << "";
        QTest::newRow("2,10") << "2,10" << "";
        QTest::newRow("empty") << "" << "";
    }
    void versionTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TerminalSettings s = UlvoStp::Defaults();
        // Starting from a valid version shows that a rejected text clears the stored one; if the
        // old value were merely left alone, the record would still hold 4.40.
        s.SoftwareVersion = QStringLiteral("4.40");
        UlvoCommInstel d(&s, nullptr);
        child<QLineEdit>(d, "1385")->setText(typed);
        child<QPushButton>(d, "1")->click();
        QCOMPARE(s.SoftwareVersion, stored);
    }

    void unknownVersionShowsEmpty()
    {
        TerminalSettings s = UlvoStp::Defaults();
        s.SoftwareVersion = QStringLiteral("?.??");
        UlvoCommInstel d(&s, nullptr);
        QVERIFY(child<QLineEdit>(d, "1385")->text().isEmpty());
    }

    void addressAloneIsNoChange()
    {
        TerminalSettings s = UlvoStp::Defaults();
        s.UseTcp = 1;
        UlvoCommInstel d(&s, nullptr);
        child<QLineEdit>(d, "1389")->setText(QStringLiteral("10.1.1.1"));
        child<QLineEdit>(d, "1390")->setText(QStringLiteral("4001"));
        child<QPushButton>(d, "1")->click();
        // Address and port reach the record through OK, yet the dialog does not count them as a
        // change, so its changed state cannot be used to tell whether the record differs.
        QVERIFY(!d.changed());
        QCOMPARE(s.IpAddress, QStringLiteral("10.1.1.1"));
        QCOMPARE(s.TcpPort, QStringLiteral("4001"));
    }

    void noBaudRateKeepsTheRecords()
    {
        TerminalSettings s = UlvoStp::Defaults();
        s.BaudRate = 1234; // not in the list
        UlvoCommInstel d(&s, nullptr);
        // A rate that the list lacks leaves the box without a selection. Confirming must then skip
        // the rate, so 1234 stays instead of being replaced by a list entry.
        QCOMPARE(child<QComboBox>(d, "1406")->currentIndex(), -1);
        child<QPushButton>(d, "1")->click();
        QCOMPARE(s.BaudRate, 1234);
    }

    // Cancelling 342 after Geavanceerd keeps the line kind and what 343 stored.
    void cancelAfterAdvanced()
    {
        TerminalSettings s = UlvoStp::Defaults();
        UlvoCommInstel d(&s, nullptr);
        child<QCheckBox>(d, "1381")->click();
        // The advanced dialog is modal and blocks inside the call below, so its clicks have to be
        // queued beforehand and run from its event loop. A failed check in here leaves only the
        // lambda, not the test, and the modal dialog would then stay open.
        QTimer::singleShot(20, [] {
            auto* av = qobject_cast<UlvoCommInstelAv*>(QApplication::activeModalWidget());
            QVERIFY(av);
            QSpinBox* wait = av->findChild<QSpinBox*>(QStringLiteral("1400"));
            // The line kind just chosen has already reached the second dialog: the wait is limited
            // to 10 and one check box is disabled, although the first dialog has not been
            // confirmed.
            QCOMPARE(wait->maximum(), 10);
            QVERIFY(!av->findChild<QCheckBox*>(QStringLiteral("1395"))->isEnabled());
            wait->setValue(5);
            av->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        d.OnAdvanced();
        d.reject();
        QCOMPARE(s.UseTcp, 1);
        QCOMPARE(s.FirstWait, 5);
    }

    void advancedWithoutChangeIsCancel()
    {
        TerminalSettings s = UlvoStp::Defaults();
        UlvoCommInstelAv av(&s);
        av.findChild<QPushButton*>(QStringLiteral("1"))->click();
        // OK on an untouched dialog reports a rejection, so a caller that looks at the result does
        // nothing further.
        QCOMPARE(av.result(), int(QDialog::Rejected));
    }

    void spinsWrap()
    {
        TerminalSettings s = UlvoStp::Defaults();
        s.Retries = 5;
        UlvoCommInstelAv av(&s);
        QSpinBox* retries = av.findChild<QSpinBox*>(QStringLiteral("1401"));
        // The range runs from 2 to 5 and wraps: one step up from 5 gives 2, and one step down from
        // 2 gives 5 again. OK still accepts, although the value is back where it began.
        retries->stepUp();
        QCOMPARE(retries->value(), 2);
        retries->stepDown();
        QCOMPARE(retries->value(), 5);
        av.findChild<QPushButton*>(QStringLiteral("1"))->click();
        QCOMPARE(av.result(), int(QDialog::Accepted));
        QCOMPARE(s.Retries, 5);
    }

    void phoneNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << false;
        // Only a truly empty text is refused. Three blanks count as a number and are stored as
        // typed, without trimming.
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("number") << "0,123" << true;
    }
    void phoneNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Has to exist before the click, because it answers the message box and keeps its text for
        // the last check.
        MessageBoxScript boxes;
        TerminalSettings s = UlvoStp::Defaults();
        UlvoBellen d(&s);
        d.findChild<QLineEdit*>(QStringLiteral("1408"))->setText(typed);
        d.findChild<QPushButton*>(QStringLiteral("1"))->click();
        QCOMPARE(d.result() == QDialog::Accepted, accepted);
        // After a refusal the record still holds the default "0,", so nothing is stored before the
        // check on the text.
        QCOMPARE(s.PhoneNumber, accepted ? typed : QStringLiteral("0,"));
        QCOMPARE(boxes.texts(), accepted ? QStringList() : QStringList{QString::fromUtf8("Voer minstens één nummer in.")});
    }
};

QTEST_MAIN(TestUlvoDialogs)
#include "tst_ulvodialogs.moc"
