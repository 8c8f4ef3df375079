/*
 * Checks the terminal settings file byte by byte and as a whole: what a first open writes, how a
 * record is encoded and decoded, and what remains when the file is short, damaged or cannot be
 * made. The tests write or cut the bytes themselves, load them through the same entry point and
 * compare the record field by field. All of them but the one for a missing folder use a single
 * path, which is emptied after each test so that the next one begins without a file. The last test
 * leaves the file aside and converts the stored font numbers to a font and back.
 */
#include "panels/UlvoFont.h"
#include "panels/UlvoStp.h"
#include "platform/MfcArchive.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// "Ulvo.stp" as files on disk: created, read in full, short or damaged, saved.
class TestUlvoStp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("Ulvo.stp")); }

private Q_SLOTS:
    // Runs after each test function and each data row. A leftover file would make the next load
    // read it instead of creating one.
    void cleanup() { QFile::remove(path()); }

    void firstOpenCreatesTheDefaults()
    {
        TerminalSettings record;
        QCOMPARE(UlvoStp::LoadOrCreate(record, path()), UlvoStp::LoadResult::Created);
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The size follows from the items read below: 27 integers of 4 bytes make 108, and ten
        // texts with a one-byte length each make 49, for example 5 for COM1 and 1 for an empty
        // text. Together that is 157.
        QCOMPARE(bytes.size(), 157);
        // Neither the group nor others may read the file; the masked permissions have to come out
        // empty.
        QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        platform::MfcArchiveReader r(buffer);
        qint32 n = 0;
        QString t;
        // The archive holds no names or tags, so the order of these reads is the file format. An
        // item added, dropped or moved shifts all that follows it.
        QVERIFY(r.readInt32(n));
        QCOMPARE(n, 2400);
        for (const char* text : {"COM1", "E0Q0V1L2&D2\\N1", "Toon", "", ""}) {
            QVERIFY(r.readString(t));
            QCOMPARE(t, QString::fromLatin1(text));
        }
        // These thirteen numbers describe the font and directly precede its face name. The first
        // is the height, where -13 stands for 13 pixels.
        for (int v : {-13, 0, 0, 0, 400, 0, 0, 0, 0, 3, 2, 1, 49}) {
            QVERIFY(r.readInt32(n));
            QCOMPARE(n, v);
        }
        QVERIFY(r.readString(t));
        QCOMPARE(t, QStringLiteral("Courier New"));
        for (int v : {1, 8}) {
            QVERIFY(r.readInt32(n));
            QCOMPARE(n, v);
        }
        QVERIFY(r.readString(t));
        QCOMPARE(t, QStringLiteral("Geen"));
        for (int v : {3, 3, 3, 1, 1}) {
            QVERIFY(r.readInt32(n));
            QCOMPARE(n, v);
        }
        QVERIFY(r.readString(t));
        QCOMPARE(t, QStringLiteral("0,"));
        for (int v : {0, 10, 35, 610, 350, 0}) {
            QVERIFY(r.readInt32(n));
            QCOMPARE(n, v);
        }
        QVERIFY(r.readString(t) && t.isEmpty());
        QVERIFY(r.readString(t) && t.isEmpty());
        // A read past the last text must fail, which proves that nothing follows it in the file.
        QVERIFY(!r.readInt32(n));
        QCOMPARE(record.BaudRate, 2400);
        QCOMPARE(record.FaceName, QStringLiteral("Courier New"));
    }

    void longTextTakesTheWidePrefix()
    {
        TerminalSettings s = UlvoStp::Defaults();
        // 255 is the smallest length that no longer fits the short form, because the single byte
        // 0xFF serves as the marker for a wider length. The marker is followed by two bytes, low
        // byte first: FF, then FF 00.
        s.PhoneNumber = QString(255, QLatin1Char('9'));
        const QByteArray bytes = UlvoStp::Encode(s);
        // The length is given explicitly because the prefix ends in a zero byte, which would
        // otherwise end the literal early.
        const QByteArray prefix = QByteArray("\xFF\xFF\x00", 3);
        QVERIFY(bytes.contains(prefix + QByteArray(255, '9')));
        TerminalSettings back;
        bool complete = false;
        back = UlvoStp::Decode(bytes, back, &complete);
        QVERIFY(complete);
        QCOMPARE(back.PhoneNumber, s.PhoneNumber);
    }

    // A file that ends early keeps the defaults for what is missing, the TCP texts what the
    // record held.
    void shortFiles_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("useTcp");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<QString>("tcpPort");
        TerminalSettings s = UlvoStp::Defaults();
        s.UseTcp = 1;
        s.WindowHeight = 500;
        s.IpAddress = QStringLiteral("10.0.0.1");
        s.TcpPort = QStringLiteral("4001");
        const int whole = static_cast<int>(UlvoStp::Encode(s).size());
        // Takes off the last three items from the end: the port text (4 characters and a length
        // byte), the address (8 and 1) and the 4-byte line kind, 18 bytes in all. What remains
        // ends right after the window height.
        const int afterItem34 = whole - 4 - 1 - 8 - 1 - 4;
        QTest::newRow("whole") << 0 << 1 << 500 << "4001";
        QTest::newRow("after item 34") << whole - afterItem34 << 0 << 500 << "previous";
        // Cutting 20 bytes leaves only half of the height's four. The partial number is dropped
        // and the default 350 stands, where the row before still reads 500.
        QTest::newRow("in item 34") << whole - afterItem34 + 2 << 0 << 350 << "previous";
        // An existing file without a single byte still counts as read, not as created, and gives
        // the defaults.
        QTest::newRow("empty") << whole << 0 << 350 << "previous";
    }
    void shortFiles()
    {
        QFETCH(int, cut);
        QFETCH(int, useTcp);
        QFETCH(int, windowHeight);
        QFETCH(QString, tcpPort);
        TerminalSettings s = UlvoStp::Defaults();
        s.UseTcp = 1;
        s.WindowHeight = 500;
        s.IpAddress = QStringLiteral("10.0.0.1");
        s.TcpPort = QStringLiteral("4001");
        const QByteArray bytes = UlvoStp::Encode(s);
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(bytes.size() - cut));
        file.close();
        TerminalSettings record;
        // Marks the text beforehand, so that a short file can be seen to leave it alone rather
        // than reset it to the empty default.
        record.TcpPort = QStringLiteral("previous");
        QCOMPARE(UlvoStp::LoadOrCreate(record, path()), UlvoStp::LoadResult::Read);
        QCOMPARE(record.UseTcp, useTcp);
        QCOMPARE(record.WindowHeight, windowHeight);
        QCOMPARE(record.TcpPort, tcpPort);
        QCOMPARE(record.Port, QStringLiteral("COM1"));
    }

    void damagedTextKeepsTheDefaults()
    {
        // A length that runs past the end of the file.
        QByteArray bytes = UlvoStp::Encode(UlvoStp::Defaults()).left(4);
        // The byte announces 240 characters while only four follow. The first four bytes, the baud
        // rate, are intact; the port and everything after it must fall back to the defaults.
        bytes += '\xF0';
        bytes += "COM3";
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        TerminalSettings record;
        UlvoStp::LoadOrCreate(record, path());
        QCOMPARE(record.BaudRate, 2400);
        QCOMPARE(record.Port, QStringLiteral("COM1"));
        QCOMPARE(record.FirstWait, 3);
    }

    void saveReplacesButNeverCreates()
    {
        TerminalSettings s = UlvoStp::Defaults();
        // Saving needs an existing file. Without one it returns false and leaves none behind.
        QVERIFY(!UlvoStp::Save(s, path()));
        QVERIFY(!QFile::exists(path()));
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Longer than the encoded record, so old bytes would remain at the end if saving only
        // wrote over the start.
        file.write(QByteArray(400, 'x'));
        file.close();
        s.Port = QStringLiteral("COM4");
        QVERIFY(UlvoStp::Save(s, path()));
        QFile back(path());
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), UlvoStp::Encode(s));
    }

    void createFailsInAMissingFolder()
    {
        TerminalSettings record;
        // A value unlike the default shows that the record is filled with defaults even when the
        // file cannot be created.
        record.BaudRate = 7;
        QCOMPARE(UlvoStp::LoadOrCreate(record, m_dir.filePath(QStringLiteral("missing/Ulvo.stp"))),
                 UlvoStp::LoadResult::CreateFailed);
        QCOMPARE(record.BaudRate, 2400);
    }

    void fontNumbersRoundTrip()
    {
        // The numbers serve as both source and target: converting back overwrites what a font can
        // express and leaves the other entries as they were.
        UlvoFont::Numbers n = UlvoStp::Defaults().LogFont;
        QFont font = UlvoFont::ToFont(n, QStringLiteral("Courier New"));
        QCOMPARE(font.pixelSize(), 13);
        QVERIFY(font.fixedPitch());
        font.setBold(true);
        font.setItalic(true);
        font.setPixelSize(20);
        QString face;
        UlvoFont::FromFont(font, n, face);
        // The pixel size returns as a negative height, and bold as weight 700 in place of the
        // default 400.
        QCOMPARE(n[UlvoFont::Height], -20);
        QCOMPARE(n[UlvoFont::Weight], 700);
        QCOMPARE(n[UlvoFont::Italic], 1);
        QCOMPARE(n[UlvoFont::OutPrecision], 3); // kept: the font has no such value
        QCOMPARE(n[UlvoFont::Quality], 1);
        QCOMPARE(face, QStringLiteral("Courier New"));
        const QFont again = UlvoFont::ToFont(n, face);
        QCOMPARE(again.pixelSize(), 20);
        QVERIFY(again.bold());
        QVERIFY(again.italic());
    }
};

QTEST_MAIN(TestUlvoStp)
#include "tst_ulvostp.moc"
