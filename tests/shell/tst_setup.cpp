/*
 * Tests the setup record's file format and the dialog that edits it, using real files on disk and
 * real widgets. Hand-built bytes, or bytes from the archive writer, go into Ovelt.stp;
 * constructing a setup loads them, and the outcome is compared with an expected SetupRecord. The
 * dialog tests show the dialog, drive its controls by number, and then look at the record, the
 * file and the message boxes. Since setup reads or creates its file in the constructor, the
 * temporary directory, the file and any message script that must catch a load message have to be
 * in place before it.
 */
#include "platform/MessageBox.h"
#include "platform/MfcArchive.h"
#include "platform/StringTable.h"
#include "shell/UpDownEdit.h"
#include "shell/setup.h"
#include "shell/TempDirFiles.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using platform::MessageBoxScript;

namespace {

// Gives the four bytes of a number, lowest byte first, so 100 becomes 64 00 00 00. Shifting the
// unsigned value keeps negative numbers well defined, and the result does not depend on the byte
// order of the machine.
QByteArray le32(qint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// Runs the record's own writer in memory. Tests that need to check the format itself compare with
// hand-built bytes instead, since a mistake shared by Write and Read would cancel out here.
QByteArray archived(const SetupRecord& record)
{
    platform::MfcArchiveWriter w;
    record.Write(w);
    return w.data();
}

// Counterpart of archived(). A short or damaged input is not reported: the fields that could not
// be read simply stay at the defaults of the new record.
SetupRecord parsed(const QByteArray& bytes)
{
    // Declared before the reader, which works on this buffer, so that it is destroyed after it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    platform::MfcArchiveReader r(buffer);
    SetupRecord record;
    record.Read(r);
    return record;
}

// A record in which every field differs from its default.
SetupRecord changedRecord()
{
    // The numbers run from 100 to 118 in file order and are all different, so two fields swapped
    // in reading or writing show up as a mismatch. fileOfTheOriginalLoadsAndRoundTrips() relies on
    // this exact numbering, and the truncation tests rely on the total of 91 bytes.
    SetupRecord r;
    r.m_ModemPort = "COM12";
    r.m_DirectPort = "COM3";
    int v = 100;
    for (qint32* f : {&r.m_TimeOut, &r.m_AutoDisconnect, &r.m_AutoDisconnectMinutes, &r.m_Retries,
                      &r.m_LogMaxKB, &r.m_LogFullAction, &r.m_MaxClockDeviation, &r.m_ClockCheck,
                      &r.m_AlarmCheck, &r.m_KeepShadowCurrent, &r.m_PrinterMono,
                      &r.m_AlarmScanInterval, &r.m_AlarmReception, &r.m_AlarmConfirmTime})
        *f = v++;
    r.m_ReservedText = "abc";
    for (qint32* f : {&r.m_AgendaLink, &r.m_ReservedValue, &r.m_AutoPrintAlarms, &r.m_AlarmsPerPage,
                      &r.m_AlarmSound})
        *f = v++;
    return r;
}

// The first `count` fields of `from` over the defaults.
SetupRecord firstFields(const SetupRecord& from, int count)
{
    using Copy = std::function<void(SetupRecord&)>;
    // The order is the order in the file, so entry i copies field i + 1: entries 0, 1 and 16 are
    // the texts, the others are numbers. A new field has to be added at its file position, both
    // here and in changedRecord().
    const QList<Copy> fields = {
        [&](SetupRecord& r) { r.m_ModemPort = from.m_ModemPort; },
        [&](SetupRecord& r) { r.m_DirectPort = from.m_DirectPort; },
        [&](SetupRecord& r) { r.m_TimeOut = from.m_TimeOut; },
        [&](SetupRecord& r) { r.m_AutoDisconnect = from.m_AutoDisconnect; },
        [&](SetupRecord& r) { r.m_AutoDisconnectMinutes = from.m_AutoDisconnectMinutes; },
        [&](SetupRecord& r) { r.m_Retries = from.m_Retries; },
        [&](SetupRecord& r) { r.m_LogMaxKB = from.m_LogMaxKB; },
        [&](SetupRecord& r) { r.m_LogFullAction = from.m_LogFullAction; },
        [&](SetupRecord& r) { r.m_MaxClockDeviation = from.m_MaxClockDeviation; },
        [&](SetupRecord& r) { r.m_ClockCheck = from.m_ClockCheck; },
        [&](SetupRecord& r) { r.m_AlarmCheck = from.m_AlarmCheck; },
        [&](SetupRecord& r) { r.m_KeepShadowCurrent = from.m_KeepShadowCurrent; },
        [&](SetupRecord& r) { r.m_PrinterMono = from.m_PrinterMono; },
        [&](SetupRecord& r) { r.m_AlarmScanInterval = from.m_AlarmScanInterval; },
        [&](SetupRecord& r) { r.m_AlarmReception = from.m_AlarmReception; },
        [&](SetupRecord& r) { r.m_AlarmConfirmTime = from.m_AlarmConfirmTime; },
        [&](SetupRecord& r) { r.m_ReservedText = from.m_ReservedText; },
        [&](SetupRecord& r) { r.m_AgendaLink = from.m_AgendaLink; },
        [&](SetupRecord& r) { r.m_ReservedValue = from.m_ReservedValue; },
        [&](SetupRecord& r) { r.m_AutoPrintAlarms = from.m_AutoPrintAlarms; },
        [&](SetupRecord& r) { r.m_AlarmsPerPage = from.m_AlarmsPerPage; },
        [&](SetupRecord& r) { r.m_AlarmSound = from.m_AlarmSound; },
    };
    SetupRecord r;
    // Count must lie between 0 and the 22 entries of the list, as the index is not limited here.
    // With 17 the last copy is m_ReservedText, which is the older layout.
    for (int i = 0; i < count; ++i)
        fields[i](r);
    return r;
}

// Views the dialog as its record part, so that QCOMPARE gets two operands of the same type and
// compares only the stored fields. The reference is valid only as long as the dialog lives.
const SetupRecord& fields(const setup& s)
{
    return s;
}

// The 87 bytes of the defaults, as the class library writes them.
QByteArray defaultBytes()
{
    // The sizes add up as 5 + 5 for the two ports, 14 * 4 for fields 3 to 16, 1 for the empty text
    // and 5 * 4 for the last numbers, which is 87.
    QByteArray b;
    // The literal is split after the length byte because C is a hexadecimal digit: written as one
    // string, the escape would swallow it. The explicit size leaves out the closing null.
    b += QByteArray("\x04" "COM1", 5);
    b += QByteArray("\x04" "COM2", 5);
    for (qint32 v : {2, 0, 30, 3, 62, 0, 5, 1, 1, 0, 1, 30, 0, 30})
        b += le32(v);
    // An empty text is just its length byte, zero.
    b += QByteArray(1, 0);
    for (qint32 v : {0, 0, 0, 1, 1})
        b += le32(v);
    return b;
}

} // namespace

// Each private slot is a test run by Qt Test, and a slot ending in _data supplies the rows for the
// slot of the same name. Controls are addressed by their numeric identifiers.
class TestSetup : public QObject
{
    Q_OBJECT

    template <typename T> static T* widget(setup& dlg, int id)
    {
        // A control's object name is its number in decimal. The lookup also needs the right class,
        // so asking for 1093 as a QCheckBox finds nothing.
        auto* w = dlg.findChild<T*>(QString::number(id));
        if (!w)
            qFatal("no control %d", id);
        // Not null, because qFatal ends the program; callers use the result without a check.
        return w;
    }
    // Reports the effective state: a widget inside a disabled parent counts as disabled as well.
    static bool enabled(setup& dlg, int id) { return dlg.control(id)->isEnabled(); }
    // The number box's text area, once laid out, holds the whole text.
    static bool showsWhole(UpDownEdit* box, const QString& text)
    {
        // Layout and resize events may still be queued after show(), and the width measured below
        // would then be an outdated one.
        QCoreApplication::processEvents();
        const QLineEdit* line = box->findChild<QLineEdit*>();
        const QMargins margins = line->textMargins();
        // QLineEdit keeps 2 pixels on either side of its text.
        const int room = line->contentsRect().width() - margins.left() - margins.right() - 2 * 2;
        const int needed = line->fontMetrics().horizontalAdvance(text);
        // The warning puts both widths in the log, which the bare true or false of the caller's
        // QVERIFY would not tell.
        if (room < needed)
            qWarning("%s needs %d pixels, has %d", qPrintable(text), needed, room);
        return room >= needed;
    }

private Q_SLOTS:
    // ---- the file -----------------------------------------------------------------------

    void missingFileIsCreatedWithDefaultBytes()
    {
        // Comes first, because the setup constructed below writes Ovelt.stp and the test looks for
        // it in this directory.
        InTempDir dir;
        MessageBoxScript boxes;
        setup s;
        QCOMPARE(fields(s), SetupRecord());
        const QByteArray bytes = readFile(dir.file("Ovelt.stp"));
        QCOMPARE(bytes.size(), 87);
        // Compared as spaced hexadecimal so that a failure prints readable bytes.
        QCOMPARE(bytes.toHex(' '), defaultBytes().toHex(' '));
        QVERIFY(boxes.shown().isEmpty());
        // The file it wrote loads as the same record.
        setup again;
        QCOMPARE(fields(again), SetupRecord());
    }

    void fileOfTheOriginalLoadsAndRoundTrips()
    {
        InTempDir dir;
        const SetupRecord r = changedRecord();
        // Built by hand from lengths and numbers rather than with archived(), so reading and
        // writing are each held against an independent description of the format.
        QByteArray bytes;
        bytes += QByteArray("\x05" "COM12", 6) + QByteArray("\x04" "COM3", 5);
        // Fields 3 to 16 hold 100 to 113, and after the text the last five hold 114 to 118,
        // matching the counter in changedRecord().
        for (qint32 v = 100; v < 114; ++v)
            bytes += le32(v);
        bytes += QByteArray("\x03" "abc", 4);
        for (qint32 v = 114; v < 119; ++v)
            bytes += le32(v);
        QVERIFY(writeFile(dir.file("Ovelt.stp"), bytes));
        setup s;
        QCOMPARE(fields(s), r);
        QVERIFY(s.SaveFile());
        // Saving a loaded record without changes has to give back the same bytes.
        QCOMPARE(readFile(dir.file("Ovelt.stp")).toHex(), bytes.toHex());
    }

    void olderLayoutOf17Fields()
    {
        InTempDir dir;
        SetupRecord old = changedRecord();
        QByteArray bytes = archived(old);
        // Removes fields 18 to 22, five numbers of four bytes, which takes the file from 91 to 71
        // bytes and ends it right after the text abc.
        bytes.chop(5 * 4);
        QVERIFY(writeFile(dir.file("Ovelt.stp"), bytes));
        MessageBoxScript boxes;
        setup s;
        // Fields up to 17 come from the file, the five after it keep their defaults; a file that
        // ends at a field boundary is accepted as it is.
        QCOMPARE(s.m_TimeOut, old.m_TimeOut);
        QCOMPARE(s.m_ReservedText, QString("abc"));
        QCOMPARE(s.m_AgendaLink, 0);     // TCP/IP
        QCOMPARE(s.m_ReservedValue, 0);
        QCOMPARE(s.m_AutoPrintAlarms, 0);
        QCOMPARE(s.m_AlarmsPerPage, 1);
        QCOMPARE(s.m_AlarmSound, 1);
        // OK extends the file to the full layout.
        s.show();
        widget<QPushButton>(s, 1)->click();
        QCOMPARE(s.result(), int(QDialog::Accepted));
        // The text lengths do not change, as COM12 and COM3 are both in the port lists, so the
        // file grows by exactly 20 bytes, back to 91.
        QCOMPARE(readFile(dir.file("Ovelt.stp")).size(), bytes.size() + 5 * 4);
        QCOMPARE(parsed(readFile(dir.file("Ovelt.stp"))), fields(s));
    }

    void textLengthForms_data()
    {
        // The length takes one byte up to 254, FF and two bytes up to 65533, and FFFFFF and four
        // bytes from there on. The value FFFE is not usable as a two-byte length because it marks
        // wide text, so 65534 already needs the long form. As an example, 70000 is hexadecimal
        // 11170, stored as 70 11 01 00.
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("empty") << 0 << QByteArray::fromHex("00");
        QTest::newRow("254") << 254 << QByteArray::fromHex("fe");
        QTest::newRow("255") << 255 << QByteArray::fromHex("ffff00");
        QTest::newRow("65533") << 65533 << QByteArray::fromHex("fffdff");
        QTest::newRow("65534") << 65534 << QByteArray::fromHex("ffffff" "feff0000");
        QTest::newRow("70000") << 70000 << QByteArray::fromHex("ffffff" "70110100");
    }
    void textLengthForms()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, prefix);
        InTempDir dir;
        setup s;
        // Code page 1252 on disk: one byte a character, the euro sign included.
        QString text(length, QChar('x'));
        if (length > 0)
            text[length - 1] = QChar(0x20AC);
        s.m_ModemPort = text;
        QVERIFY(s.SaveFile());
        const QByteArray bytes = readFile(dir.file("Ovelt.stp"));
        QCOMPARE(bytes.left(prefix.size()).toHex(), prefix.toHex());
        // The default file less the 5 bytes of COM1 and its length, plus the new prefix and text.
        // For length 255 that is 87 - 5 + 3 + 255 = 340.
        QCOMPARE(bytes.size(), 87 - 5 + prefix.size() + length);
        if (length > 0)
            QCOMPARE(quint8(bytes[prefix.size() + length - 1]), quint8(0x80));
        // Reading back covers the other direction: each length form must be recognised, and the
        // fields after the text must still line up.
        setup again;
        QCOMPARE(fields(again), fields(s));
    }

    void wideTextIsNarrowedToCodePage1252()
    {
        // FF FFFE marks a wide text: a length, then UTF-16 characters.
        QByteArray bytes = QByteArray::fromHex("fffeff04");
        // Low byte first, two bytes a character. The length 4 in the header counts characters, so
        // 8 bytes follow it.
        for (char16_t c : {u'C', u'\u00d6', u'\u20ac', u'\u4e2d'})
            bytes += QByteArray(1, char(c & 0xFF)) + QByteArray(1, char(c >> 8));
        // Skips the 5 bytes of the default first text, which the wide one replaces.
        bytes += defaultBytes().mid(5);
        const SetupRecord r = parsed(bytes);
        // The first three characters exist in code page 1252; the last one does not and turns into
        // a question mark.
        QCOMPARE(r.m_ModemPort, QString::fromUtf16(u"C\u00d6\u20ac?"));
        // The second text and the last field come out right only if the reader consumed exactly
        // the 8 bytes of the wide text.
        QCOMPARE(r.m_DirectPort, QString("COM2"));
        QCOMPARE(r.m_AlarmSound, 1);
    }

    void shorterTextLeavesNoStaleBytes()
    {
        InTempDir dir;
        setup s;
        s.m_ModemPort = "COM12";
        QVERIFY(s.SaveFile());
        // COM12 is one character longer than the default COM1, so 87 becomes 88.
        QCOMPARE(readFile(dir.file("Ovelt.stp")).size(), 88);
        s.m_ModemPort = "COM1";
        QVERIFY(s.SaveFile());
        // Saving over a longer file has to shorten it; otherwise the last byte of the 88 would
        // remain behind the new data.
        QCOMPARE(readFile(dir.file("Ovelt.stp")).toHex(' '), defaultBytes().toHex(' '));
    }

    void truncatedFile_data()
    {
        // changedRecord() is 91 bytes: texts 0-5 and 6-10, fields 3-16 from 11, field 17 at
        // 67-70, fields 18-22 at 71-90.
        QTest::addColumn<int>("size");
        // Only complete fields count. A size of 14 leaves field 3 with three of its four bytes, so
        // two fields are read; size 15 completes it. A size of 81 stops inside field 20, at bytes
        // 79 to 82, so 19 are read.
        QTest::addColumn<int>("fieldsRead");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("inside the first text") << 3 << 0;
        QTest::newRow("first text") << 6 << 1;
        QTest::newRow("both texts") << 11 << 2;
        QTest::newRow("a byte short of field 3") << 14 << 2;
        QTest::newRow("field 3") << 15 << 3;
        QTest::newRow("through field 16") << 67 << 16;
        QTest::newRow("inside field 17") << 69 << 16;
        QTest::newRow("older layout") << 71 << 17;
        QTest::newRow("inside field 20") << 81 << 19;
        QTest::newRow("a byte short") << 90 << 21;
        QTest::newRow("whole") << 91 << 22;
    }
    void truncatedFile()
    {
        QFETCH(int, size);
        QFETCH(int, fieldsRead);
        InTempDir dir;
        const SetupRecord full = changedRecord();
        const QByteArray bytes = archived(full);
        QCOMPARE(bytes.size(), 91);
        QVERIFY(writeFile(dir.file("Ovelt.stp"), bytes.left(size)));
        MessageBoxScript boxes;
        setup s;
        // The field that was cut off and all those after it must be at their defaults, with no
        // partial text or half number left in the record.
        QCOMPARE(fields(s), firstFields(full, fieldsRead));
        QVERIFY(boxes.shown().isEmpty());
        // A file that is there is not rewritten at start.
        QCOMPARE(readFile(dir.file("Ovelt.stp")).size(), size);
    }

    void corruptLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fieldsRead");
        const QByteArray full = archived(changedRecord());
        // Starts at the length byte of text 17 and is 24 bytes long: that text with its length,
        // then the last five numbers.
        const QByteArray tail = full.mid(67);
        // The length is 7FFFFFF0, just under 2 GB, while only the 91 bytes of the full record
        // follow. The text fails, and reading must not resume with the bytes behind it, hence 0
        // fields.
        QTest::newRow("first text 2 GB") << QByteArray::fromHex("ffffff" "f0ffff7f") + full << 0;
        QTest::newRow("first text 4 GB") << QByteArray::fromHex("ffffff" "ffffffff") + full << 0;
        QTest::newRow("wide first text 4 GB")
            << QByteArray::fromHex("fffeff" "ffff" "ffffffff") + full << 0;
        // Promises 65533 bytes where 24 remain. The 16 fields before it have been read by then and
        // must be kept.
        QTest::newRow("text 17 64 kB") << full.left(67) + QByteArray::fromHex("fffdff") + tail << 16;
        QTest::newRow("wide text 17 64 k characters")
            << full.left(67) + QByteArray::fromHex("fffeff" "fffdff") + tail << 16;
        // The length is 80000000, which would turn negative in a signed 32-bit number.
        QTest::newRow("text 17 2 GB")
            << full.left(67) + QByteArray::fromHex("ffffff" "00000080") + tail << 16;
    }
    void corruptLength()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fieldsRead);
        InTempDir dir;
        QVERIFY(writeFile(dir.file("Ovelt.stp"), bytes));
        MessageBoxScript boxes;
        setup s;
        QCOMPARE(fields(s), firstFields(changedRecord(), fieldsRead));
    }

    void sequentialDeviceReadsOnlyWhatArrives()
    {
        // A pipe cannot say how much is left: a 2 GB length still ends at the end of the data.
        class Pipe : public QIODevice
        {
        public:
            // Opens itself, so the reader gets a device that is ready for use.
            explicit Pipe(QByteArray data) : m_data(std::move(data)) { open(ReadOnly); }
            // Makes QIODevice treat the data as a stream without a known size, so a length cannot
            // be checked against the remainder beforehand.
            bool isSequential() const override { return true; }

        protected:
            qint64 readData(char* out, qint64 max) override
            {
                const qint64 n = std::min<qint64>(max, m_data.size());
                memcpy(out, m_data.constData(), size_t(n));
                m_data.remove(0, n);
                // Returning -1 when nothing is left tells QIODevice that the data has ended, while
                // 0 would mean nothing for the moment.
                return n ? n : -1;
            }
            qint64 writeData(const char*, qint64) override { return -1; }

        private:
            QByteArray m_data;
        };
        // A length of 7FFFFFFF followed by only 100000 bytes.
        Pipe pipe(QByteArray::fromHex("ffffff" "ffffff7f") + QByteArray(100000, 'x'));
        platform::MfcArchiveReader reader(pipe);
        QString text = "kept";
        // A failed read leaves the caller's variable as it was, for texts and numbers alike. That
        // is what lets a record keep its defaults when its file is cut short.
        QVERIFY(!reader.readString(text));
        QCOMPARE(text, QString("kept"));
        qint32 value = 7;
        QVERIFY(!reader.readInt32(value));
        QCOMPARE(value, 7);
        QVERIFY(reader.failed());
    }

    void foreignFileLoadsWithoutHarm()
    {
        InTempDir dir;
        QVERIFY(writeFile(dir.file("Ovelt.stp"), "[Ports]\r\nCOM1=/dev/ttyUSB0\r\n"));
        MessageBoxScript boxes;
        setup s;
        // The first byte reads as a length of 91 and the file ends inside that text.
        QCOMPARE(fields(s), SetupRecord());
        QVERIFY(boxes.shown().isEmpty());
        // The step 37 is odd, so the first 256 bytes hold each value once. The texts get lengths
        // 11 and 199, the numbers fill bytes 212 to 267, and byte 268 announces 199 more
        // characters where only 31 bytes are left.
        QByteArray noise;
        for (int i = 0; i < 300; ++i)
            noise += char((i * 37 + 11) & 0xFF);
        QVERIFY(writeFile(dir.file("Ovelt.stp"), noise));
        setup t; // loads whatever the bytes give, without a crash
        Q_UNUSED(t);
    }

    void unreadableFileKeepsDefaultsAndSaysSo()
    {
        InTempDir dir;
        // A directory under the file's name exists but cannot be opened as a file, which makes
        // loading fail without depending on access rights.
        QVERIFY(QDir(dir.path()).mkdir("Ovelt.stp"));
        MessageBoxScript boxes;
        setup s;
        QCOMPARE(fields(s), SetupRecord());
        QCOMPARE(boxes.texts(), QStringList({"Setup-bestand corrupt of kan niet aangemaakt worden."}));
        // The mask keeps the icon bits of the box type and drops those for the buttons.
        QCOMPARE(boxes.shown().first().type & 0xF0u, unsigned(platform::MB_ICONEXCLAMATION));
    }

    void folderThatCannotHoldTheFile()
    {
        InTempDir dir;
        const QString gone = dir.file("gone");
        QVERIFY(QDir().mkdir(gone));
        // Remembered so that the tests after this one start from a directory that exists.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(gone));
        // Works on systems that let the current directory be removed, as Unix-like ones do. From
        // here on Ovelt.stp can be neither found nor created.
        QVERIFY(QDir().rmdir(gone)); // the current directory no longer exists
        {
            // The inner block ends the dialog's life before the current directory is set back.
            MessageBoxScript boxes;
            setup s;
            QCOMPARE(fields(s), SetupRecord());
            QCOMPARE(boxes.texts(),
                     QStringList({"Setup-bestand corrupt of kan niet aangemaakt worden."}));
            // A save that fails says so too.
            boxes.clear();
            s.m_TimeOut = 9;
            QVERIFY(!s.SaveFile());
            QCOMPARE(boxes.texts().size(), 1);
            // A failed save does not roll back the record in memory.
            QCOMPARE(s.m_TimeOut, 9);
        }
        QDir::setCurrent(previous);
    }

    void okThatCannotSaveSaysSoAndKeepsTheSettings()
    {
        InTempDir dir;
        setup s;
        s.show();
        widget<UpDownEdit>(s, 1093)->stepBy(1);
        // The constructor has already created the file, so it is swapped for a directory while the
        // dialog is open. Loading went well and only the save by OK can fail.
        QVERIFY(QFile::remove(dir.file("Ovelt.stp")));
        QVERIFY(QDir(dir.path()).mkdir("Ovelt.stp"));
        MessageBoxScript boxes;
        widget<QPushButton>(s, 1)->click();
        QCOMPARE(boxes.texts(), QStringList({"Setup-bestand corrupt of kan niet aangemaakt worden."}));
        QCOMPARE(s.result(), int(QDialog::Accepted));
        // One step up from the default 2. OK closes the dialog as accepted and keeps the new value
        // for this run even though it did not reach the disk.
        QCOMPARE(s.m_TimeOut, 3);
    }

    // ---- the dialog ---------------------------------------------------------------------

    void controlsAndTexts()
    {
        InTempDir dir;
        setup s;
        s.show();
        QCOMPARE(s.windowTitle(), QString("Setup instellingen"));
        QCOMPARE(widget<QCheckBox>(s, 1090)->text(), QString("Schaduwbestand up-to-date houden"));
        QCOMPARE(widget<QRadioButton>(s, 1446)->text(), QString("Polling"));
        QCOMPARE(widget<QPushButton>(s, 2)->text(), QString("Annuleren"));
        // Defaults shown: ports, radio pairs, numbers.
        QCOMPARE(widget<QComboBox>(s, 1026)->currentText(), QString("COM1"));
        QCOMPARE(widget<QComboBox>(s, 1027)->currentText(), QString("COM2"));
        QVERIFY(widget<QRadioButton>(s, 1102)->isChecked());
        QVERIFY(widget<QRadioButton>(s, 1444)->isChecked());
        QVERIFY(widget<QRadioButton>(s, 1445)->isChecked());
        QCOMPARE(widget<UpDownEdit>(s, 1091)->text(), QString("30"));
        QVERIFY(widget<QCheckBox>(s, 1121)->isChecked());
        // The up-down control is the same widget as its edit box.
        QCOMPARE(s.control(1094), s.control(1093));
    }

    void portListsHoldCom1ToCom19OnEveryOpening()
    {
        InTempDir dir;
        setup s;
        // The second round catches a list that is filled again without being emptied, which would
        // hold 38 entries.
        for (int opening = 0; opening < 2; ++opening) {
            s.show();
            auto* list = widget<QComboBox>(s, 1027);
            QCOMPARE(list->count(), 19);
            // Entry n is COM(n + 1), in numeric order; sorted as text, COM10 would come right
            // after COM1.
            QCOMPARE(list->itemText(9), QString("COM10"));
            QCOMPARE(list->itemText(18), QString("COM19"));
            widget<QPushButton>(s, 2)->click();
        }
    }

    void storedPortSelectsFirstEntryBeginningWithIt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterOk");
        QTest::newRow("COM12") << "COM12" << "COM12" << "COM12";
        // COM1 is also the beginning of COM10 to COM19, so the right choice depends on it standing
        // first in the list.
        QTest::newRow("COM1") << "COM1" << "COM1" << "COM1";
        // Matching ignores case, and OK stores the spelling of the list.
        QTest::newRow("lower case") << "com7" << "COM7" << "COM7";
        // Without a match the box shows nothing, and OK must not overwrite the stored port with
        // that empty text.
        QTest::newRow("not in the list kept") << "COM25" << "" << "COM25";
    }
    void storedPortSelectsFirstEntryBeginningWithIt()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, afterOk);
        InTempDir dir;
        setup s;
        s.m_ModemPort = stored;
        s.show();
        QCOMPARE(widget<QComboBox>(s, 1026)->currentText(), shown);
        widget<QPushButton>(s, 1)->click();
        QCOMPARE(s.m_ModemPort, afterOk);
        setup reloaded;
        QCOMPARE(reloaded.m_ModemPort, afterOk);
    }

    void upDownRangesWrap_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("time-out") << 1093 << 0 << 10;
        QTest::newRow("retries") << 1098 << 2 << 5;
        QTest::newRow("minutes") << 1091 << 1 << 300;
        QTest::newRow("log size") << 1099 << 1 << 62;
        QTest::newRow("clock deviation") << 1105 << 0 << 300;
        QTest::newRow("scan interval") << 1109 << 5 << 1800;
        QTest::newRow("confirm time") << 1114 << 5 << 180;
        QTest::newRow("alarms per page") << 1119 << 1 << 20;
    }
    void upDownRangesWrap()
    {
        QFETCH(int, edit);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        InTempDir dir;
        setup s;
        // Several of the boxes are enabled only when these switches are on, and a disabled box
        // does not take keys. They are set before show(), which puts the record into the controls.
        s.m_AlarmReception = 1;
        s.m_AutoPrintAlarms = 1;
        s.m_AutoDisconnect = 1;
        s.show();
        auto* box = widget<UpDownEdit>(s, edit);
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        // The field is wide enough to show the largest number of its range whole.
        QVERIFY(showsWhole(box, QString::number(maximum)));
        // For the retries, with range 2 to 5, the keys go from 5 up to 2, down to 5 and down to 4.
        box->setValue(maximum);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->value(), minimum);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->value(), maximum);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->value(), maximum - 1);
        // Typing does not change the number.
        QTest::keyClicks(box, "7");
        QCOMPARE(box->value(), maximum - 1);
    }

    void storedValueOutsideRangeIsShownAndKept()
    {
        InTempDir dir;
        setup s;
        s.m_TimeOut = 50;
        s.m_LogFullAction = 7;
        s.m_ClockCheck = 3;
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has
        // no direct literal. Its eleven characters also make it the widest number the box may have
        // to show.
        s.m_MaxClockDeviation = -2147483647 - 1;
        s.show();
        QCOMPARE(widget<UpDownEdit>(s, 1093)->text(), QString("50"));
        QVERIFY(showsWhole(widget<UpDownEdit>(s, 1093), "50"));
        QVERIFY(showsWhole(widget<UpDownEdit>(s, 1105), "-2147483648"));
        // The value 7 belongs to neither button, so both stay off. On OK that state must leave the
        // 7 alone instead of turning it into 0 or 1.
        QVERIFY(!widget<QRadioButton>(s, 1102)->isChecked());
        QVERIFY(!widget<QRadioButton>(s, 1103)->isChecked());
        // A nonzero value shows as checked, yet the 3 is kept on OK rather than becoming 1.
        QVERIFY(widget<QCheckBox>(s, 1088)->isChecked());
        widget<QPushButton>(s, 1)->click();
        QCOMPARE(s.m_TimeOut, 50);
        QCOMPARE(s.m_LogFullAction, 7);
        QCOMPARE(s.m_ClockCheck, 3);
        QCOMPARE(s.m_MaxClockDeviation, -2147483647 - 1);
        // Stepping from outside the range enters it at the end in the direction stepped.
        s.show();
        widget<UpDownEdit>(s, 1093)->stepBy(1);
        // The range is 0 to 10: from 50 a step up gives 0, and a step down, tested below, gives
        // 10.
        QCOMPARE(widget<UpDownEdit>(s, 1093)->value(), 0);
        // setValue() takes a number outside the range as it is. Limited to 10, the step down would
        // give 9.
        widget<UpDownEdit>(s, 1093)->setValue(50);
        widget<UpDownEdit>(s, 1093)->stepBy(-1);
        QCOMPARE(widget<UpDownEdit>(s, 1093)->value(), 10);
        widget<QPushButton>(s, 2)->click();
    }

    void enableRulesWhenNotConnected()
    {
        InTempDir dir;
        // Declared before the dialog, which keeps the addresses, so that they outlive it.
        int linkState = 0;
        int agendaOpen = 0;
        setup s;
        s.SetMainFrameState(&linkState, &agendaOpen);
        s.show();
        // Defaults: automatic disconnect off, clock check on, alarm reception off.
        for (int id : {1091, 1092, 1095, 1096})
            QVERIFY2(!enabled(s, id), qPrintable(QString::number(id)));
        for (int id : {1105, 1106, 1107, 1111, 1108, 1026, 1093, 1445, 1446, 1090})
            QVERIFY2(enabled(s, id), qPrintable(QString::number(id)));
        for (int id : {1109, 1110, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1121, 1119, 1120, 1122})
            QVERIFY2(!enabled(s, id), qPrintable(QString::number(id)));

        // click() emits the clicked signal, on which the dialog copies its controls into the
        // record and works out anew which ones are enabled.
        widget<QCheckBox>(s, 1087)->click();
        QCOMPARE(s.m_AutoDisconnect, 1);
        for (int id : {1091, 1092, 1095, 1096})
            QVERIFY(enabled(s, id));

        widget<QCheckBox>(s, 1088)->click();
        QCOMPARE(s.m_ClockCheck, 0);
        for (int id : {1105, 1106, 1107, 1111})
            QVERIFY(!enabled(s, id));

        widget<QCheckBox>(s, 1108)->click();
        QCOMPARE(s.m_AlarmReception, 1);
        for (int id : {1108, 1109, 1110, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1121})
            QVERIFY(enabled(s, id));
        for (int id : {1119, 1120, 1122})
            QVERIFY(!enabled(s, id));

        // Must come after alarm reception is switched on: click() does nothing on a disabled box.
        widget<QCheckBox>(s, 1118)->click();
        QCOMPARE(s.m_AutoPrintAlarms, 1);
        for (int id : {1119, 1120, 1122})
            QVERIFY(enabled(s, id));

        // 1119 and 1122 need both switches. Turning off reception disables them although automatic
        // printing was turned on just before, while 1108 itself stays enabled so that it can be
        // switched on again.
        widget<QCheckBox>(s, 1108)->click();
        QVERIFY(enabled(s, 1108));
        for (int id : {1109, 1118, 1119, 1122})
            QVERIFY(!enabled(s, id));
        widget<QPushButton>(s, 2)->click();
    }

    void clickCopiesEveryControlIntoTheRecord()
    {
        InTempDir dir;
        setup s;
        s.show();
        widget<UpDownEdit>(s, 1093)->stepBy(3);
        widget<QComboBox>(s, 1027)->setCurrentIndex(11);
        widget<QRadioButton>(s, 1103)->setChecked(true);
        // Stepping a box, choosing a port or setting a radio button from code does not touch the
        // record; the next click on a check box copies them all together.
        QCOMPARE(s.m_TimeOut, 2); // not yet
        widget<QCheckBox>(s, 1088)->click();
        QCOMPARE(s.m_TimeOut, 5);
        // Index 11 is COM12, as the list starts at COM1.
        QCOMPARE(s.m_DirectPort, QString("COM12"));
        QCOMPARE(s.m_LogFullAction, 1);
        widget<QPushButton>(s, 2)->click();
    }

    void agendaListOpenLocksTheCoordinationChoice()
    {
        InTempDir dir;
        int linkState = 0;
        int agendaOpen = 1;
        setup s;
        s.SetMainFrameState(&linkState, &agendaOpen);
        s.show();
        QVERIFY(!enabled(s, 1445));
        QVERIFY(!enabled(s, 1446));
        QVERIFY(enabled(s, 1443));
        widget<QPushButton>(s, 2)->click();
        // Closed again, the next opening follows the flag afresh.
        agendaOpen = 0;
        s.show();
        QVERIFY(enabled(s, 1445));
        widget<QPushButton>(s, 2)->click();
    }

    void whileConnected()
    {
        InTempDir dir;
        int linkState = 2;
        int agendaOpen = 0;
        setup s;
        // With these switches on, the dependent controls would be enabled when not connected, so
        // finding them disabled can only come from the link state.
        s.m_AutoDisconnect = 1;
        s.m_AlarmReception = 1;
        s.m_AutoPrintAlarms = 1;
        s.SetMainFrameState(&linkState, &agendaOpen);
        s.show();
        for (int id : {1026, 1027, 1093, 1094, 1098, 1100, 1087, 1091, 1092, 1095, 1096, 1090,
                       1445, 1446, 1108, 1109, 1110, 1112, 1113, 1114, 1115, 1116, 1117, 1118,
                       1119, 1120, 1121, 1122})
            QVERIFY2(!enabled(s, id), qPrintable(QString::number(id)));
        // The log and clock settings can still be changed during a connection, and so can OK and
        // Cancel be used.
        for (int id : {1102, 1103, 1099, 1088, 1089, 1105, 1107, 1111, 1443, 1444, 1, 2})
            QVERIFY2(enabled(s, id), qPrintable(QString::number(id)));
        // Every group label of the communication group is disabled too.
        for (QLabel* l : s.findChildren<QLabel*>()) {
            if (l->text() == "Modem-poort" || l->text() == "sec." || l->text() == "Herhalingen")
                QVERIFY(!l->isEnabled());
        }
        // OK still writes every field, the disabled ones included.
        widget<QPushButton>(s, 1)->click();
        QCOMPARE(s.result(), int(QDialog::Accepted));
        // Read from the disk with parsed() rather than through a second dialog, so only the file's
        // content counts.
        const SetupRecord stored = parsed(readFile(dir.file("Ovelt.stp")));
        QCOMPARE(stored, fields(s));
        QCOMPARE(stored.m_AutoDisconnect, 1);
        QCOMPARE(stored.m_AutoPrintAlarms, 1);
    }

    void cancelRestoresEveryField()
    {
        InTempDir dir;
        setup s;
        const SetupRecord atOpen = fields(s);
        const QByteArray fileAtOpen = readFile(dir.file("Ovelt.stp"));
        s.show();
        widget<UpDownEdit>(s, 1093)->stepBy(2);
        widget<UpDownEdit>(s, 1098)->stepBy(1);
        widget<QComboBox>(s, 1026)->setCurrentIndex(4);
        widget<QRadioButton>(s, 1443)->setChecked(true);
        widget<QCheckBox>(s, 1088)->click(); // copies all of the above into the record
        // Reception first, because 1118 is disabled until it is on.
        widget<QCheckBox>(s, 1108)->click();
        widget<QCheckBox>(s, 1118)->click();
        // Shows that the record really was changed, 2 plus 2 steps and entry 4 of the list, before
        // Escape has to undo it. Without this the comparison afterwards would prove little.
        QCOMPARE(s.m_TimeOut, 4);
        QCOMPARE(s.m_ModemPort, QString("COM5"));
        QCOMPARE(s.m_AlarmReception, 1);
        QTest::keyClick(&s, Qt::Key_Escape);
        QCOMPARE(s.result(), int(QDialog::Rejected));
        QCOMPARE(fields(s), atOpen);
        QCOMPARE(readFile(dir.file("Ovelt.stp")), fileAtOpen);
    }

    void switchingAlarmReceptionOnTellsToRestart()
    {
        InTempDir dir;
        setup s;
        s.show();
        widget<QCheckBox>(s, 1108)->click();
        // Created after the click because the message belongs to OK, when reception was off at
        // opening and is on now.
        MessageBoxScript boxes;
        widget<QPushButton>(s, 1)->click();
        QCOMPARE(boxes.texts(),
                 QStringList({"U dient Ovelt opnieuw op te starten, alvorens alarmontvangst actief wordt."}));
        QCOMPARE(boxes.shown().first().type & 0xF0u, unsigned(platform::MB_ICONINFORMATION));
        QCOMPARE(s.result(), int(QDialog::Accepted));
        setup reloaded;
        QCOMPARE(reloaded.m_AlarmReception, 1);
    }

    void switchingAlarmReceptionOffAsks()
    {
        InTempDir dir;
        {
            // Stores a file with reception on in a separate dialog, so the one under test has it
            // on from the start.
            setup first;
            first.m_AlarmReception = 1;
            QVERIFY(first.SaveFile());
        }
        const QByteArray fileAtOpen = readFile(dir.file("Ovelt.stp"));
        setup s;
        s.show();
        widget<QCheckBox>(s, 1108)->click();
        {
            // The scripted answer is No. The block ends this script before the second half sets up
            // its own with Yes.
            MessageBoxScript boxes({platform::IDNO});
            widget<QPushButton>(s, 1)->click();
            QCOMPARE(boxes.texts(), QStringList({"Als u doorgaat, worden er geen alarmen meer "
                                                 "ontvangen.\nWeet u zeker dat u wilt doorgaan?"}));
            QCOMPARE(boxes.shown().first().type, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
        }
        // No: the dialog stays open with the box off, and nothing is written.
        QVERIFY(s.isVisible());
        QVERIFY(!widget<QCheckBox>(s, 1108)->isChecked());
        QCOMPARE(readFile(dir.file("Ovelt.stp")), fileAtOpen);
        widget<QPushButton>(s, 2)->click();
        // The click had already put 0 into the record, and refusing the question leaves it so; it
        // is Cancel that brings back the 1 from opening.
        QCOMPARE(s.m_AlarmReception, 1);

        s.show();
        widget<QCheckBox>(s, 1108)->click();
        MessageBoxScript yes({platform::IDYES});
        widget<QPushButton>(s, 1)->click();
        // Yes lets OK go through: the dialog closes and the new value is written, as the reloaded
        // record shows.
        QVERIFY(!s.isVisible());
        setup reloaded;
        QCOMPARE(reloaded.m_AlarmReception, 0);
    }

    void stringsAreInTheTable()
    {
        // The same text that the tests for failed loading and saving expect in the message box.
        QCOMPARE(platform::LoadString(63055), QString("Setup-bestand corrupt of kan niet aangemaakt worden."));
        QVERIFY(platform::StringTable::instance().problems().isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The generated file follows
// because the class is declared in a source file, and its code needs the full declaration above
// it.
QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
