/*
 * Checks the stages by which a record becomes bytes on the link: a field is encoded to text, the
 * texts follow command, mask and address in a payload, and the payload gets a header, length and
 * CRC in a frame. The larger checks are tables of input and expected result, so a changed byte is
 * reported under the name of its row. The mask is both input and output of BuildPayload, and so is
 * the record on a write, so the mask is set again before a further call. The tests share no state
 * and make their own buffers, so they do not depend on running in order.
 */
#include "link/FieldMask.h"
#include "link/FrameCodec.h"
#include "link/FunctionRecord.h"
#include "link/ValueWordTable.h"
#include "platform/StringTable.h"

#include <QTest>

namespace {

// Lets expected bytes be written in groups: "57 49" loses its blank and becomes the two bytes 0x57
// 0x49.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Copies only the used front part of the payload array, so length must not exceed the array size.
QByteArray bytesOf(const FrameCodec::Payload& payload, int length)
{
    return QByteArray(reinterpret_cast<const char*>(payload.data()), length);
}

} // namespace

// Qt Test finds the private slots by name and feeds a test from the slot called the same plus
// "_data", so the two names of such a pair must be changed together.
class TestFrameCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void crc16_data();
    void crc16();
    void crcOfNothingCountsOneByte();
    void payload_data();
    void payload();
    void writeStoresEncodedValues();
    void commandZeroIsRefused();
    void unknownGroupIsRefusedWithItsOwnMessage();
    void overlongPayloadIsRefused_data();
    void overlongPayloadIsRefused();
    void nulInsideTextIsNeverSent();
    void frameLayout();
    void shortFrames();
    void valueText_data();
    void valueText();
    void wordTablesHoldEveryRow();
};

// Each row gives the checksum twice, as the returned number and as the two bytes written to the
// output. This fixes the byte order as high byte first: 0x5749 is stored as 57 49.
void TestFrameCodec::crc16_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("abc") << QByteArray("abc") << 0x5749 << hex("57 49");
    QTest::newRow("123456789") << QByteArray("123456789") << 0x4B37 << hex("4B 37");
    // LEN and payload of the read of KL:00:00 with mask 06.
    QTest::newRow("read frame") << hex("08 02 06 00 00 00 00") << 0x221B << hex("22 1B");
}

void TestFrameCodec::crc16()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    QFETCH(QByteArray, stored);
    quint8 out[2] = {0, 0};
    const quint16 result = FrameCodec::Crc16(reinterpret_cast<const quint8*>(data.constData()),
                                             static_cast<int>(data.size()), out);
    QCOMPARE(int(result), crc);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(out), 2), stored);
}

// A length of 0 or below gives the checksum of one byte, not of an empty range. The caller
// therefore has to pass at least one readable byte even when it has nothing to count.
void TestFrameCodec::crcOfNothingCountsOneByte()
{
    const quint8 data[1] = {0x15};
    quint8 none[2];
    quint8 one[2];
    FrameCodec::Crc16(data, 0, none);
    FrameCodec::Crc16(data, 1, one);
    QCOMPARE(none[0], one[0]);
    QCOMPARE(none[1], one[1]);
    QCOMPARE(FrameCodec::Crc16(data, -3, none), FrameCodec::Crc16(data, 1, one));
}

// A row holds the mask passed in and, as usedMask, the mask handed back. They differ where a text
// could not be sent, because its bit is then cleared in both the payload and the caller's
// variable.
void TestFrameCodec::payload_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("fields"); // FUNCTIE, OMSCH, INV_3, INV_4, ING_3, ING_4
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("usedMask");

    const QString large = QStringLiteral("QM8A");
    const QString small = QStringLiteral("QM7B");
    const QString qm5 = QStringLiteral("QM5A");
    // The values go into the record from index 0 on. A shorter list leaves the later fields as a
    // new record has them, so a row names only the fields up to the last one it needs.
    auto f = [](std::initializer_list<const char*> values) {
        QStringList list;
        for (const char* v : values)
            list << QString::fromUtf8(v);
        return list;
    };

    QTest::newRow("read") << 2 << 0x06 << large << f({"KL:00:00"}) << hex("02 06 00 00 00 00")
                          << 0x06;
    // The address "03DI:02:05" becomes four bytes: the digits in front give 03, the group DI gives
    // 0B, and the two numbers give 02 05. Without leading digits the first byte is 00. The fields
    // after the address are filled here to show that a read ignores them even with their bits set.
    QTest::newRow("read sends no texts")
        << 2 << 0xFE << large << f({"03DI:02:05", "x", "1", "2", "AI:00:01", "AI:00:02"})
        << hex("02 FE 03 0B 02 05") << 0xFE;
    // Group codes depend on the model: DI is 0A here on QM5A but 0B on QM8A in the row above.
    QTest::newRow("read on QM5 with subsystem")
        << 2 << 0x04 << qm5 << f({"02DI:01:07"}) << hex("02 04 02 0A 01 07") << 0x04;
    // This command is sent as a single byte, without mask or address.
    QTest::newRow("lan return") << 16 << 0 << large << f({}) << hex("10") << 0;
    QTest::newRow("subsystem select") << 15 << 3 << large << f({}) << hex("0F 03") << 3;
    // Commands 10, 11, 27 and 35 carry the mask byte even when it is 0, whereas 16 and 20 with
    // mask 0 and no address send the command byte alone.
    QTest::newRow("alarm list next") << 10 << 0 << large << f({}) << hex("0A 00") << 0;
    QTest::newRow("alarm list first") << 11 << 0 << large << f({}) << hex("0B 00") << 0;
    QTest::newRow("identification") << 27 << 0 << large << f({}) << hex("1B 00") << 0;
    QTest::newRow("eeprom first") << 35 << 0 << large << f({}) << hex("23 00") << 0;
    QTest::newRow("other command mask 0 empty address") << 20 << 0 << large << f({}) << hex("14")
                                                        << 0;
    // A FUNCTIE of one character is not parsed as an address. It is sent as its character code,
    // "N" as 4E, and the mask byte goes in front of it even when it is 0.
    QTest::newRow("one character of command data")
        << 12 << 0 << large << f({"N"}) << hex("0C 00 4E") << 0;
    QTest::newRow("one character with mask")
        << 24 << 5 << large << f({"A"}) << hex("18 05 41") << 5;

    // Writes: every text bit on its own.
    QTest::newRow("write OMSCH as it stands")
        << 1 << 0x02 << large << f({"KL:00:01", "Aan 21,5 "}) << hex("01 02 00 00 00 01") +
                                                                   QByteArray("Aan 21,5 ") +
                                                                   hex("00")
        << 0x02;
    // INV_3 belongs to bit 0x04. Its value is trimmed and the decimal comma becomes a point, so "
    // 21,5 " is sent as "21.5" plus the closing NUL. OMSCH in the row above keeps both its comma
    // and its blank.
    QTest::newRow("write INV_3 number")
        << 1 << 0x04 << large << f({"KL:00:01", "", " 21,5 "})
        << hex("01 04 00 00 00 01") + QByteArray("21.5") + hex("00") << 0x04;
    // INV_4 belongs to bit 0x08, and a word is replaced by its code from the table of the model:
    // "aan" is sent as "1".
    QTest::newRow("write INV_4 word")
        << 1 << 0x08 << large << f({"BO:01:03", "", "", "aan"})
        << hex("01 08 00 02 01 03") + QByteArray("1") + hex("00") << 0x08;
    // ING_3 belongs to bit 0x10. The address is put in upper case and cut to eight characters, so
    // the "xx" at the end is dropped.
    QTest::newRow("write ING_3 address")
        << 1 << 0x10 << large << f({"BO:01:03", "", "", "", "ai:00:01xx"})
        << hex("01 10 00 02 01 03") + QByteArray("AI:00:01") + hex("00") << 0x10;
    QTest::newRow("write ING_4 address")
        << 1 << 0x20 << large << f({"BO:01:03", "", "", "", "", "DI:01:02"})
        << hex("01 20 00 02 01 03") + QByteArray("DI:01:02") + hex("00") << 0x20;
    // 0xC4 is 0x80 + 0x40 + 0x04. Only 0x04 has a text here; the two high bits add no bytes after
    // the address but stay set in the mask.
    QTest::newRow("write KOP bits send no text")
        << 1 << 0xC4 << large << f({"KL:00:01", "", "7"})
        << hex("01 C4 00 00 00 01") + QByteArray("7") + hex("00") << 0xC4;
    // An empty INV value is still sent, as a lone NUL, and keeps its bit. The last two bytes are
    // the NUL that ends "1" and the NUL of the empty INV_4.
    QTest::newRow("write small family AAN and empty INV_4")
        << 1 << 0x0C << small << f({"KL:00:01", "", "AAN", ""})
        << hex("01 0C 00 00 00 01") + QByteArray("1") + hex("00 00") << 0x0C;
    // An empty ING field is treated differently from an empty INV field: it adds no NUL and loses
    // its bit. Mask 0x34 minus 0x10 for ING_3 gives 0x24, while ING_4 is still sent.
    QTest::newRow("empty ING is left out with its bit")
        << 1 << 0x34 << large << f({"KL:00:01", "", "3", "", "", "AI:00:02"})
        << hex("01 24 00 00 00 01") + QByteArray("3") + hex("00") + QByteArray("AI:00:02") +
               hex("00")
        << 0x24;
    // The emptiness check has to look at the encoded text, not the field: "xy:00:01" is not empty
    // but encodes to nothing, so bit 0x10 goes. The write still succeeds with mask 0 and the
    // address.
    QTest::newRow("ING address without group word becomes empty and is left out")
        << 1 << 0x10 << large << f({"KL:00:01", "", "", "", "xy:00:01"})
        << hex("01 00 00 00 00 01") << 0x00;
    QTest::newRow("word that cannot be written leaves its bit")
        << 1 << 0x04 << large << f({"KL:00:01", "", "ELSE"}) << hex("01 00 00 00 00 01") << 0;
    // Only the word without a code is dropped. Mask 0x0C loses 0x04 for INV_3, and INV_4 follows
    // the address directly as "0", so the receiver can tell from mask 0x08 which value it gets.
    QTest::newRow("word that cannot be written keeps the others")
        << 1 << 0x0C << large << f({"KL:00:01", "", "minth hys", "nacht"})
        << hex("01 08 00 00 00 01") + QByteArray("0") + hex("00") << 0x08;
    // Texts carry no label of their own, so their order must follow the bits from 0x02 up to 0x20.
    // The sum of those five bits is 0x3E.
    QTest::newRow("all five texts in bit order")
        << 1 << 0x3E << large << f({"03KL:02:01", "Om", "1", "2", "AI:00:03", "AI:00:04"})
        << hex("01 3E 03 00 02 01") + QByteArray("Om") + hex("00") + QByteArray("1") + hex("00") +
               QByteArray("2") + hex("00") + QByteArray("AI:00:03") + hex("00") +
               QByteArray("AI:00:04") + hex("00")
        << 0x3E;
    QTest::newRow("block sends its value unchanged")
        << 4 << 0x04 << large << f({"DO:01:02", "", "1"})
        << hex("04 04 00 0D 01 02") + QByteArray("1") + hex("00") << 0x04;
    // The degree sign is one byte, B0, in code page 1252, where UTF-8 would need two. The expected
    // literal is split before "C" because C is a hex digit and would otherwise be read as part of
    // the escape.
    QTest::newRow("text in code page 1252")
        << 1 << 0x02 << large << f({"KL:00:01", "Ketel \u00b0C"})
        << hex("01 02 00 00 00 01") + QByteArray("Ketel \xb0" "C") + hex("00") << 0x02;
}

void TestFrameCodec::payload()
{
    QFETCH(int, command);
    QFETCH(int, mask);
    QFETCH(QString, model);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, expected);
    QFETCH(int, usedMask);

    FunctionRecord record;
    for (int i = 0; i < fields.size(); ++i)
        record.field(i) = fields[i];
    FrameCodec::Payload payload;
    // Filling with a value other than 0 makes the check of the tail at the end meaningful: the
    // zeros there can only come from BuildPayload.
    payload.fill(0xAA);
    quint8 length = 0;
    // BuildPayload may clear bits through this pointer, so it gets a copy that is compared with
    // usedMask afterwards.
    quint8 m = static_cast<quint8>(mask);
    unsigned id = 0;
    QVERIFY(FrameCodec::BuildPayload(static_cast<quint8>(command), &m, record, &payload, &length,
                                     model, &id));
    QCOMPARE(bytesOf(payload, length).toHex(' '), expected.toHex(' '));
    QCOMPARE(int(m), usedMask);
    QCOMPARE(id, 0u);
    // The rest of the payload area is zeroed.
    for (std::size_t i = length; i < payload.size(); ++i)
        QCOMPARE(payload[i], quint8(0));
}

// A successful write puts the encoded values back into the record, so that it holds what was sent.
// Mask 0x1E selects OMSCH, INV_3, INV_4 and ING_3, and the read further down shows that this
// happens for a write and not for a read.
void TestFrameCodec::writeStoresEncodedValues()
{
    FunctionRecord record;
    record.FUNCTIE = QStringLiteral("KL:00:01");
    record.OMSCH = QStringLiteral(" Aan ");
    record.INV_3 = QStringLiteral("AAN");
    record.INV_4 = QStringLiteral(" 12,5 ");
    record.ING_3 = QStringLiteral("di:01:02");
    FrameCodec::Payload payload;
    quint8 length = 0;
    quint8 mask = 0x1E;
    unsigned id = 0;
    QVERIFY(FrameCodec::BuildPayload(1, &mask, record, &payload, &length, "QM7B", &id));
    QCOMPARE(record.INV_3, QStringLiteral("1"));
    QCOMPARE(record.INV_4, QStringLiteral("12.5"));
    QCOMPARE(record.ING_3, QStringLiteral("DI:01:02"));
    QCOMPARE(record.OMSCH, QStringLiteral(" Aan ")); // the description goes as it stands

    // A read leaves every field alone.
    FunctionRecord read;
    read.FUNCTIE = QStringLiteral("KL:00:01");
    read.INV_3 = QStringLiteral("AAN");
    mask = 0x04;
    QVERIFY(FrameCodec::BuildPayload(2, &mask, read, &payload, &length, "QM7B", &id));
    QCOMPARE(read.INV_3, QStringLiteral("AAN"));
}

void TestFrameCodec::commandZeroIsRefused()
{
    FunctionRecord record;
    FrameCodec::Payload payload;
    // Starts at a value other than 0 so that the check below proves a refusal resets the length.
    quint8 length = 9;
    quint8 mask = 4;
    unsigned id = 0;
    QVERIFY(!FrameCodec::BuildPayload(0, &mask, record, &payload, &length, "QM8A", &id));
    QCOMPARE(id, 63008u);
    QCOMPARE(int(length), 0);
}

// A group that the model does not know stops even a read. Group names in FUNCTIE are matched with
// their case, so "kl" is refused, although the ING fields accept lower case and convert it.
void TestFrameCodec::unknownGroupIsRefusedWithItsOwnMessage()
{
    FunctionRecord record;
    FrameCodec::Payload payload;
    quint8 length = 0;
    unsigned id = 0;
    for (const auto& [address, model] :
         {std::pair{"XY:00:01", "QM8A"}, std::pair{"ZO:01:01", "QM5A"},
          std::pair{"kl:00:01", "QM8A"}, std::pair{"SK:01:01", "QM8A"}}) {
        record.FUNCTIE = QString::fromLatin1(address);
        // Mask and id are set again in each round, so a result left by the previous address cannot
        // pass for the present one.
        quint8 mask = 0x04;
        id = 0;
        QVERIFY2(!FrameCodec::BuildPayload(2, &mask, record, &payload, &length, model, &id),
                 address);
        QCOMPARE(id, FrameCodec::UnknownGroup);
        QCOMPARE(int(length), 0);
    }
    // Both message texts must keep their "%s" placeholder when they are edited.
    QVERIFY(platform::LoadString(FrameCodec::UnknownGroup).contains(QLatin1String("%s")));
    QVERIFY(platform::LoadString(FrameCodec::PayloadTooLong).contains(QLatin1String("%s")));
}

void TestFrameCodec::overlongPayloadIsRefused_data()
{
    QTest::addColumn<int>("descriptionLength");
    QTest::addColumn<bool>("fits");
    // 6 bytes of command, mask and address, the text and its NUL.
    QTest::newRow("73 characters fill 80 bytes") << 73 << true;
    // 6 + 74 + 1 gives 81 bytes, one above the limit of 80; 73 characters give exactly 80 and
    // still fit.
    QTest::newRow("74 characters are one too many") << 74 << false;
    QTest::newRow("a long text") << 5000 << false;
}

// The limit applies to the whole payload, including the NUL after each text. A refusal gives
// length 0 and sets the id, while success leaves the id at 0.
void TestFrameCodec::overlongPayloadIsRefused()
{
    QFETCH(int, descriptionLength);
    QFETCH(bool, fits);
    FunctionRecord record;
    record.FUNCTIE = QStringLiteral("KL:00:01");
    record.OMSCH = QString(descriptionLength, QLatin1Char('x'));
    record.INV_3 = QStringLiteral("aan");
    FrameCodec::Payload payload;
    quint8 length = 0;
    quint8 mask = 0x02;
    unsigned id = 0;
    QCOMPARE(FrameCodec::BuildPayload(1, &mask, record, &payload, &length, "QM8A", &id), fits);
    QCOMPARE(int(length), fits ? 80 : 0);
    QCOMPARE(id, fits ? 0u : FrameCodec::PayloadTooLong);

    // With the value as well it never fits, and the refused write leaves the record alone.
    mask = 0x06;
    // Even the row with 73 characters fails now: its 80 bytes plus "1" and a NUL make 82. The size
    // must be known before anything is stored back, or INV_3 would already hold "1" after a write
    // that was refused.
    QVERIFY(!FrameCodec::BuildPayload(1, &mask, record, &payload, &length, "QM8A", &id));
    QCOMPARE(id, FrameCodec::PayloadTooLong);
    QCOMPARE(record.INV_3, QStringLiteral("aan"));
    QCOMPARE(int(mask), 0x06);
}

// A NUL marks the end of a text, so one inside OMSCH would make "cd" look like the next value and
// shift INV_3. The text is therefore cut at the first NUL: "ab" is sent, "cd" is not, and "1"
// follows.
void TestFrameCodec::nulInsideTextIsNeverSent()
{
    FunctionRecord record;
    record.FUNCTIE = QStringLiteral("KL:00:01");
    record.OMSCH = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    record.INV_3 = QStringLiteral("1");
    FrameCodec::Payload payload;
    quint8 length = 0;
    quint8 mask = 0x06;
    unsigned id = 0;
    QVERIFY(FrameCodec::BuildPayload(1, &mask, record, &payload, &length, "QM8A", &id));
    QCOMPARE(bytesOf(payload, length).toHex(' '),
             (hex("01 06 00 00 00 01") + QByteArray("ab") + hex("00") + QByteArray("1") +
              hex("00"))
                 .toHex(' '));
}

// The frame is E0 E1 E2, a length byte, the payload and the CRC. The length counts payload and CRC
// but not itself: 6 + 2 = 8, and 3 + 1 + 6 + 2 makes 12 bytes in all. The CRC covers the length
// byte and payload without the header, which is why 22 1B equals the "read frame" row of
// crc16_data.
void TestFrameCodec::frameLayout()
{
    const QByteArray payload = hex("02 06 00 00 00 00");
    std::array<quint8, FrameCodec::FrameBufferSize> frame;
    const int size = FrameCodec::BuildFrame(reinterpret_cast<const quint8*>(payload.constData()),
                                            6, &frame);
    QCOMPARE(size, 12);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(frame.data()), size).toHex(' '),
             hex("E0 E1 E2 08 02 06 00 00 00 00 22 1B").toHex(' '));

    // The shortest payload, a single byte, gives length 1 + 2 = 3 and a frame of 3 + 1 + 1 + 2 = 7
    // bytes.
    const QByteArray lan = hex("10");
    QCOMPARE(FrameCodec::BuildFrame(reinterpret_cast<const quint8*>(lan.constData()), 1, &frame),
             7);
    QCOMPARE(int(frame[3]), 3);

    // One byte over the payload limit of 80. The return value 0 means that no frame was built, so
    // a caller has to test it before sending.
    QByteArray big(81, 'x');
    QCOMPARE(FrameCodec::BuildFrame(reinterpret_cast<const quint8*>(big.constData()), 81, &frame),
             0);
}

// A short frame has the same header, then 01 and one code byte, 06 or 15, with no CRC. With a
// length of 4 the code byte lies outside the received part and must not count, even though the
// buffer here does hold it.
void TestFrameCodec::shortFrames()
{
    const QByteArray ack = hex("E0 E1 E2 01 06");
    const QByteArray reject = hex("E0 E1 E2 01 15");
    const auto* a = reinterpret_cast<const quint8*>(ack.constData());
    const auto* r = reinterpret_cast<const quint8*>(reject.constData());
    QVERIFY(FrameCodec::isShortFrame(a, 5, FrameCodec::Acknowledge));
    QVERIFY(!FrameCodec::isShortFrame(a, 5, FrameCodec::Reject));
    QVERIFY(FrameCodec::isShortFrame(r, 5, FrameCodec::Reject));
    QVERIFY(!FrameCodec::isShortFrame(a, 4, FrameCodec::Acknowledge));
}

// The column writable is the return value of EncodeValueText. It is false for a word that the
// table lists without a code that can be written; a word that is not listed at all passes through
// unchanged and counts as writable.
void TestFrameCodec::valueText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("writable");

    const QString large = QStringLiteral("QM8A");
    const QString small = QStringLiteral("QM7B");
    const QString seralo = QStringLiteral("Seralo");

    QTest::newRow("empty") << "" << large << "" << true;
    QTest::newRow("blanks only") << "   " << large << "" << true;
    QTest::newRow("decimal comma with blanks") << " 12,5 " << large << "12.5" << true;
    QTest::newRow("negative comma") << "-3,5" << large << "-3.5" << true;
    // The comma becomes a point only if a digit or a minus follows. Here nothing follows, so it
    // stays.
    QTest::newRow("comma last stays") << "12," << large << "12," << true;
    QTest::newRow("integer") << "125" << large << "125" << true;
    QTest::newRow("point stays") << "21.5" << large << "21.5" << true;
    QTest::newRow("separator before minus") << "1,-2" << large << "1.-2" << true;
    // Replacing stops after the first separator, so the second comma remains in the text.
    QTest::newRow("only first separator") << "1,2,3" << large << "1.2,3" << true;
    QTest::newRow("separator before letter stays") << "12,a" << large << "12,a" << true;
    // A minus with no digit after it is not a number and is looked up as a word. The code depends
    // on the table: 23 in the small one, 41 in the large one.
    QTest::newRow("lone minus is a word") << "-" << small << "23" << true;
    QTest::newRow("lone minus large") << "-" << large << "41" << true;
    // A colon makes the text an address. It must then contain a known group word or END, at any
    // position, or the result is empty, as the "xy:00:01" row shows.
    QTest::newRow("address cut to eight") << "kl:00:01xx" << large << "KL:00:01" << true;
    QTest::newRow("address word anywhere") << "xx:ai:01" << large << "XX:AI:01" << true;
    QTest::newRow("address END") << "zz:END" << large << "ZZ:END" << true;
    QTest::newRow("no address word empties") << "xy:00:01" << large << "" << true;
    QTest::newRow("small word") << "aan" << small << "1" << true;
    QTest::newRow("small word trimmed") << "  Dicht " << small << "1" << true;
    QTest::newRow("small has no unwritable") << "ELSE" << small << "ELSE" << true;
    QTest::newRow("unknown word stays") << " Hallo " << large << "Hallo" << true;
    // The tables hold some words more than once with different codes, so the order of their rows
    // matters: the first match decides.
    QTest::newRow("first row wins: nacht") << "nacht" << large << "0" << true;
    QTest::newRow("first row wins: IV HOLD") << "iv hold" << large << "72" << true;
    QTest::newRow("first row wins: OK") << "Ok" << large << "0" << true;
    // The output is filled even when the result is false: it holds the trimmed word as typed, not
    // an empty text. The return value alone tells that it must not be sent.
    QTest::newRow("unwritable ELSE") << " else " << large << "else" << false;
    // A word that starts with a digit is taken as a number, "#" or not.
    QTest::newRow("digit-first word is a number") << "3p open" << large << "3p open" << true;
    QTest::newRow("unwritable ERROR on QM5") << "error" << "QM5B" << "error" << false;
    QTest::newRow("large word on QM9B") << "Hoogste" << "QM9B" << "1" << true;
    QTest::newRow("large word unknown on small") << "Hoogste" << small << "Hoogste" << true;
    // Model names are compared with their case. "qm8a" is not recognised and falls back to the
    // small table, which has no "Hoogste", so the word stays.
    QTest::newRow("model compared exactly") << "Hoogste" << "qm8a" << "Hoogste" << true;
    QTest::newRow("seralo word") << "Donderdag" << seralo << "4" << true;
    QTest::newRow("seralo first OK") << "ok" << seralo << "0" << true;
    // The value is trimmed before the lookup, so a row whose word ends in a blank cannot equal it
    // and the text passes through.
    QTest::newRow("seralo trailing-blank row never matches")
        << "WACHT OP IAP STARTCHAR" << seralo << "WACHT OP IAP STARTCHAR" << true;
    QTest::newRow("seralo star word") << "alarm*" << seralo << "1" << true;
    QTest::newRow("case folds ASCII only") << "DA\u0120" << small << "DA\u0120" << true;
}

void TestFrameCodec::valueText()
{
    QFETCH(QString, value);
    QFETCH(QString, model);
    QFETCH(QString, expected);
    QFETCH(bool, writable);
    // The old content shows that the output is overwritten in every case, also where the expected
    // result is empty.
    QString out = QStringLiteral("stale");
    QCOMPARE(FrameCodec::EncodeValueText(value, &out, model), writable);
    QCOMPARE(out, expected);
}

// The row counts guard the long tables against a line lost or added by accident, and the models
// below fix which table each name selects. Adding a word on purpose means changing the count here
// too.
void TestFrameCodec::wordTablesHoldEveryRow()
{
    QCOMPARE(ValueWordTable::rowCount(ValueWordTable::Table::Small), 42);
    QCOMPARE(ValueWordTable::rowCount(ValueWordTable::Table::Large), 146);
    QCOMPARE(ValueWordTable::rowCount(ValueWordTable::Table::Seralo), 88);
    QCOMPARE(ValueWordTable::forModel("Seralo"), ValueWordTable::Table::Seralo);
    QCOMPARE(ValueWordTable::forModel("QM5B"), ValueWordTable::Table::Large);
    QCOMPARE(ValueWordTable::forModel("QM7E"), ValueWordTable::Table::Small);
    QCOMPARE(ValueWordTable::forModel(""), ValueWordTable::Table::Small);
    // The last row of each table, so a lost row shows.
    QCOMPARE(*ValueWordTable::codeOf(ValueWordTable::Table::Small, "nee"), QStringLiteral("0"));
    QCOMPARE(*ValueWordTable::codeOf(ValueWordTable::Table::Large, "LAAGSTE"), QStringLiteral("0"));
    QCOMPARE(*ValueWordTable::codeOf(ValueWordTable::Table::Seralo, "nc"), QStringLiteral("1"));
    QVERIFY(!ValueWordTable::codeOf(ValueWordTable::Table::Seralo, ""));
}

// Generates a main function without a GUI application, so the tests run without a display. The moc
// file is included after it because a Q_OBJECT class declared in a .cpp file needs its generated
// code in the same file.
QTEST_GUILESS_MAIN(TestFrameCodec)
#include "tst_framecodec.moc"
