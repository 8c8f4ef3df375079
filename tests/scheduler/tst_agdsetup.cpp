/*
 * Checks the scheduler's settings dialog against the settings file it keeps, from the first start
 * through editing to short or missing files. Constructing an AgdSetup already reads Vorozi.stp, or
 * writes it when there is none, so the temporary directory, and any prepared file, must exist
 * before the dialog does. Edits go through runDialog, which queues them and then blocks in exec().
 * What is checked afterwards is the record the dialog derives from, or a second AgdSetup that
 * reads the file anew. The expected bytes are built by hand, independently of the program's own
 * archive code.
 */
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/MfcArchive.h"
#include "platform/StringTable.h"
#include "scheduler/AgdSetup.h"
#include "shell/TempDirFiles.h"
#include "shell/UpDownEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace platform;
using scheduler::AgdSetup;

namespace {

// The file the defaults give, byte for byte.
QByteArray defaultBytes()
{
    QByteArray b;
    // A text is one length byte and then its characters without a terminator, so "COM1" takes 5
    // bytes: 04 and the four letters.
    const auto text = [&b](const char* s) {
        b.append(char(qstrlen(s)));
        b.append(s);
    };
    // Numbers are four bytes, lowest byte first: 62 becomes 3E 00 00 00. The cast to unsigned lets
    // negative values be shifted the same way.
    const auto number = [&b](qint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(v) >> (8 * i)) & 0xFF));
    };
    // The order of these calls is the file layout that the offsets in the tests below rely on: the
    // first text fills bytes 0 to 4, the numbers start at 5, 9 and 13, the second text at 17, then
    // numbers at 22 and 26, an empty text at 30, and numbers at 31, 35, 39 and 43. That makes 47
    // bytes.
    text("COM1");
    number(2);
    number(3);
    number(62);
    text("COM2");
    number(0);
    number(1);
    b.append('\0');
    number(15);
    number(3);
    number(1);
    number(0);
    return b;
}

// The default of the number field at a byte offset of the default file.
qint32 defaultOf(int offset)
{
    const QByteArray bytes = defaultBytes();
    quint32 value = 0;
    // Starts at the highest byte, which is stored last, and shifts each lower one in. At offset 31
    // the bytes 0F 00 00 00 give 15. The quint8 cast keeps a byte above 7F from being
    // sign-extended. The offset must be the start of a number field.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return qint32(value);
}

// Runs the dialog modally and does `act` on it once it is up; unless left open, a dialog that
// act did not end is cancelled, so a failing check cannot hold up the test.
int runDialog(AgdSetup& dialog, const std::function<void()>& act, bool leaveOpen = false)
{
    // The timer can only fire once exec() below runs its event loop, which is how code gets to act
    // on a modal dialog. Capturing by reference is fine because exec() does not return before the
    // dialog ends.
    QTimer::singleShot(0, &dialog, [&] {
        // A failing QTRY_VERIFY returns from the function it stands in. This inner lambda takes
        // that return, so the cancelling below it still runs.
        [&] {
            QTRY_VERIFY(dialog.isVisible());
            act();
        }();
        if (!leaveOpen && dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec();
}

// Gives null when the control with this id is not an UpDownEdit, so callers must pass the id of a
// spin field.
UpDownEdit* number(AgdSetup& dialog, int id)
{
    return qobject_cast<UpDownEdit*>(dialog.control(id));
}

void click(AgdSetup& dialog, int id)
{
    // On the indicator: a radio button takes clicks on its indicator and text only.
    auto* button = qobject_cast<QAbstractButton*>(dialog.control(id));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The dialog's buttons are found by object name, which is their id as text: "1" accepts and "2"
// cancels.
void pressOk(AgdSetup& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
}

} // namespace

class TestAgdSetup : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this after every test function and every data row, also after a failed check, so
    // a shortened clock does not leak into the next test.
    void cleanup() { Clock::setScale(1.0); }

    void firstStartWritesTheDefaults()
    {
        InTempDir dir;
        MessageBoxScript boxes;
        AgdSetup setup;
        // The file is compared straight after construction: the defaults are written without the
        // dialog having been opened or accepted.
        QCOMPARE(readFile(dir.file("Vorozi.stp")), defaultBytes());
        QCOMPARE(defaultBytes().size(), 47);
        QVERIFY(setup.TcpIp());
        QCOMPARE(setup.m_RetryMinutes, 15);
        QVERIFY(boxes.shown().isEmpty());
    }

    void okStoresWhatReadsBack()
    {
        InTempDir dir;
        MessageBoxScript boxes;
        AgdSetup setup;
        // Each edit moves a field away from its default, so a field that is not stored shows up as
        // its old value. The spin steps stay inside the limits here; wrapping round has its own
        // test.
        const int result = runDialog(setup, [&] {
            qobject_cast<QComboBox*>(setup.control(1026))->setCurrentText(QStringLiteral("COM7"));
            qobject_cast<QComboBox*>(setup.control(1027))->setCurrentText(QStringLiteral("COM4"));
            number(setup, 1094)->stepBy(3);  // time-out 2 -> 5
            number(setup, 1100)->stepBy(-1); // retries 3 -> 2
            number(setup, 1101)->stepBy(-12); // log 62 -> 50
            number(setup, 1121)->stepBy(5);  // retry time 15 -> 20
            number(setup, 1119)->stepBy(4);  // maximum retries 3 -> 7
            click(setup, 1103);
            click(setup, 1443);
            click(setup, 1445);
            QVERIFY(qobject_cast<QRadioButton*>(setup.control(1445))->isChecked());
            pressOk(setup);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        AgdSetupRecord expected;
        expected.m_ModemPort = QStringLiteral("COM7");
        expected.m_DirectPort = QStringLiteral("COM4");
        expected.m_TimeOut = 5;
        expected.m_Retries = 2;
        expected.m_MaxLogKB = 50;
        expected.m_RetryMinutes = 20;
        expected.m_MaxRetries = 7;
        expected.m_LogFullMode = 1;
        expected.m_PrinterMode = 0;
        expected.m_Coordination = AgdSetupRecord::kPolling;
        // The dialog is itself a settings record, so this reference looks at the fields the dialog
        // holds after OK. Comparing them one by one lets a failure name the field, which the
        // single == further down cannot do.
        const AgdSetupRecord& got = setup;
        QCOMPARE(got.m_ModemPort, expected.m_ModemPort);
        QCOMPARE(got.m_DirectPort, expected.m_DirectPort);
        QCOMPARE(got.m_TimeOut, expected.m_TimeOut);
        QCOMPARE(got.m_Retries, expected.m_Retries);
        QCOMPARE(got.m_MaxLogKB, expected.m_MaxLogKB);
        QCOMPARE(got.m_RetryMinutes, expected.m_RetryMinutes);
        QCOMPARE(got.m_MaxRetries, expected.m_MaxRetries);
        QCOMPARE(got.m_LogFullMode, expected.m_LogFullMode);
        QCOMPARE(got.m_PrinterMode, expected.m_PrinterMode);
        QCOMPARE(got.m_Coordination, expected.m_Coordination);

        // A second dialog loads what the first one stored. The size stays 47 because both port
        // names still have four letters and numbers have a fixed width.
        AgdSetup again;
        QVERIFY(static_cast<AgdSetupRecord&>(again) == expected);
        QCOMPARE(readFile(dir.file("Vorozi.stp")).size(), 47);
    }

    void reservedFieldsStayAsStored()
    {
        InTempDir dir;
        // The file is prepared with the record's own Write, because the two reserved fields have
        // values here that the defaults do not give. They must survive the load, the OK and a
        // second load unchanged.
        AgdSetupRecord stored;
        stored.m_ReservedText = QStringLiteral("bewaard");
        stored.m_ReservedNumber = 77;
        MfcArchiveWriter writer;
        stored.Write(writer);
        QVERIFY(writeFile(dir.file("Vorozi.stp"), writer.data()));
        AgdSetup setup;
        runDialog(setup, [&] { pressOk(setup); });
        AgdSetup again;
        QCOMPARE(again.m_ReservedText, QStringLiteral("bewaard"));
        QCOMPARE(again.m_ReservedNumber, 77);
    }

    void spinsWrapAround_data()
    {
        QTest::addColumn<int>("spin");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("expected");
        // From the defaults: time-out 2, retries 3, log 62, retry time 15, maximum retries 3.
        QTest::newRow("retries 5 -> 2") << 1100 << 3 << 2;
        QTest::newRow("retries 2 -> 5") << 1100 << -2 << 5;
        QTest::newRow("time-out 10 -> 0") << 1094 << 9 << 0;
        QTest::newRow("log 62 -> 1") << 1101 << 1 << 1;
        QTest::newRow("retry time 5 -> 999") << 1121 << -11 << 999;
        QTest::newRow("maximum retries 99 -> 1") << 1119 << 97 << 1;
    }
    void spinsWrapAround()
    {
        QFETCH(int, spin);
        QFETCH(int, steps);
        QFETCH(int, expected);
        InTempDir dir;
        AgdSetup setup;
        // No row expects -1, so the comparison also fails when the lambda is left before the value
        // was read.
        int shown = -1;
        runDialog(setup, [&] {
            UpDownEdit* edit = number(setup, spin);
            QVERIFY(edit->findChild<QLineEdit*>()->isReadOnly());
            // One step at a time, so that the wrap is met by a single step from the limit itself
            // and not by one large jump.
            for (int i = 0; i < std::abs(steps); ++i)
                edit->stepBy(steps > 0 ? 1 : -1);
            shown = edit->value();
            setup.reject();
        });
        QCOMPARE(shown, expected);
    }

    void leftAloneItClosesItselfStoringNothing()
    {
        InTempDir dir;
        // Shortens the countdown to a fraction of its usual length. It is set before the dialog is
        // made and put back by cleanup.
        Clock::setScale(0.01);
        AgdSetup setup;
        const QByteArray before = readFile(dir.file("Vorozi.stp"));
        // Copies the record part of the dialog by value, so that later changes to the dialog do
        // not reach it.
        const AgdSetupRecord record = setup;
        const int result = runDialog(
            setup,
            [&] {
                number(setup, 1100)->stepBy(1);
                click(setup, 1445);
            },
            true);
        // Since runDialog was told to leave the dialog open, this Rejected can only come from the
        // dialog ending itself. The edited spin and radio button must have reached neither the
        // record nor the file.
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(static_cast<AgdSetupRecord&>(setup) == record);
        QCOMPARE(readFile(dir.file("Vorozi.stp")), before);
    }

    void activityRestartsTheCountdown()
    {
        InTempDir dir;
        Clock::setScale(0.01);
        AgdSetup setup;
        // The readings are taken inside the lambda and judged after the dialog has ended. A step
        // that was not reached leaves its 0, which fails against 30.
        int afterTicks = 0;
        int afterStep = 0;
        int afterRadio = 0;
        runDialog(setup, [&] {
            // Lets at least ten counts go by first, so that the 30 read after the activity proves
            // a restart and not merely a fresh dialog.
            QTRY_VERIFY(setup.countdown() <= 20);
            afterTicks = setup.countdown();
            number(setup, 1093)->stepBy(1);
            afterStep = setup.countdown();
            QTRY_VERIFY(setup.countdown() <= 20);
            click(setup, 1444);
            afterRadio = setup.countdown();
            setup.reject();
        });
        QVERIFY(afterTicks <= 20);
        QCOMPARE(afterStep, 30);
        QCOMPARE(afterRadio, 30);

        // Opened again after closing itself, it has its full time once more.
        QCOMPARE(runDialog(setup, [] {}, true), int(QDialog::Rejected));
        int reopened = 0;
        runDialog(setup, [&] {
            reopened = setup.countdown();
            setup.reject();
        });
        QCOMPARE(reopened, 30);
    }

    void cancelKeepsTheRecord()
    {
        InTempDir dir;
        AgdSetup setup;
        runDialog(setup, [&] {
            number(setup, 1100)->stepBy(1);
            QTest::mouseClick(setup.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
        });
        // The spin already showed 4 when Cancel was clicked, so edits live in the controls and
        // move to the record on OK.
        QCOMPARE(setup.m_Retries, 3);
    }

    void deletedFileThenOk()
    {
        InTempDir dir;
        MessageBoxScript boxes;
        AgdSetup setup;
        // The constructor has just written the file, so it has to be removed between construction
        // and OK. OK then takes the new value into the record, 3 + 1 = 4, but neither creates the
        // file again nor shows a message.
        QVERIFY(QFile::remove(dir.file("Vorozi.stp")));
        runDialog(setup, [&] {
            number(setup, 1100)->stepBy(1);
            pressOk(setup);
        });
        QCOMPARE(setup.m_Retries, 4);
        QVERIFY(!QFile::exists(dir.file("Vorozi.stp")));
        QVERIFY(boxes.shown().isEmpty());
    }

    void shortFileReadAsFarAsItGoes()
    {
        InTempDir dir;
        // Direct port, time-out, retries and the log size; then the file ends.
        QVERIFY(writeFile(dir.file("Vorozi.stp"), defaultBytes().left(5).replace("COM1", "COM3")
                                                      + QByteArray::fromHex("07000000050000003c000000")));
        MessageBoxScript boxes;
        AgdSetup setup;
        QCOMPARE(setup.m_DirectPort, QStringLiteral("COM3"));
        QCOMPARE(setup.m_TimeOut, 7);
        QCOMPARE(setup.m_Retries, 5);
        QCOMPARE(setup.m_MaxLogKB, 60L);
        QCOMPARE(setup.m_ModemPort, QStringLiteral("COM2"));
        QCOMPARE(setup.m_Coordination, 1);
        QCOMPARE(setup.m_MaxRetries, 3);
        QVERIFY(boxes.shown().isEmpty());
    }

    void outOfRangeValuesReadAsDefaults_data()
    {
        // Byte offset of the field in the default file, the value stored, the field read back.
        QTest::addColumn<int>("offset");
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<qint32>("read");
        // Values just outside a limit fall back to the default of that field, such as retries 6 to
        // 3, while the rows marked "kept" show that the limit itself is accepted.
        QTest::newRow("time-out 3,000,000") << 5 << qint32(3000000) << qint32(2);
        QTest::newRow("time-out -1") << 5 << qint32(-1) << qint32(2);
        QTest::newRow("time-out 10 kept") << 5 << qint32(10) << qint32(10);
        QTest::newRow("retries 0") << 9 << qint32(0) << qint32(3);
        QTest::newRow("retries 6") << 9 << qint32(6) << qint32(3);
        QTest::newRow("log size 0") << 13 << qint32(0) << qint32(62);
        QTest::newRow("log size -5") << 13 << qint32(-5) << qint32(62);
        QTest::newRow("log-full mode 2") << 22 << qint32(2) << qint32(0);
        QTest::newRow("printer mode -1") << 26 << qint32(-1) << qint32(1);
        QTest::newRow("retry time 0") << 31 << qint32(0) << qint32(15);
        QTest::newRow("retry time -15") << 31 << qint32(-15) << qint32(15);
        QTest::newRow("retry time 5 kept") << 31 << qint32(5) << qint32(5);
        QTest::newRow("maximum retries 0") << 35 << qint32(0) << qint32(3);
        QTest::newRow("maximum retries 100") << 35 << qint32(100) << qint32(3);
        QTest::newRow("coordination 7") << 39 << qint32(7) << qint32(1);
    }
    void outOfRangeValuesReadAsDefaults()
    {
        QFETCH(int, offset);
        QFETCH(qint32, stored);
        QFETCH(qint32, read);
        InTempDir dir;
        QByteArray bytes = defaultBytes();
        // Overwrites the one field in place, lowest byte first, so that all other fields keep
        // their offsets and defaults. A stored -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((quint32(stored) >> (8 * i)) & 0xFF);
        QVERIFY(writeFile(dir.file("Vorozi.stp"), bytes));
        AgdSetup setup;
        // Must stay in the same order as the offsets below, because the two arrays are matched by
        // index.
        const qint32 fields[] = {setup.m_TimeOut,      setup.m_Retries,      qint32(setup.m_MaxLogKB),
                                 setup.m_LogFullMode,  setup.m_PrinterMode,  setup.m_RetryMinutes,
                                 setup.m_MaxRetries,   setup.m_Coordination};
        const int offsets[] = {5, 9, 13, 22, 26, 31, 35, 39};
        // Looks at all eight fields, not just the altered one: a single bad value is replaced
        // alone and does not throw away the rest of the file.
        for (std::size_t i = 0; i < std::size(offsets); ++i)
            QCOMPARE(fields[i], offsets[i] == offset ? read : defaultOf(offsets[i]));
    }

    void unreadableFileGivesTheDefaults()
    {
        InTempDir dir;
        // A directory with the file's name is there but cannot be read as a file, which makes the
        // open fail without depending on access rights. One message box is expected, and the
        // defaults apply.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Vorozi.stp")));
        MessageBoxScript boxes;
        AgdSetup setup;
        QCOMPARE(boxes.texts(), QStringList{LoadString(63055)});
        QVERIFY(setup.TcpIp());
        QCOMPARE(setup.m_Retries, 3);
    }
};

QTEST_MAIN(TestAgdSetup)
#include "tst_agdsetup.moc"
