/*
 * Builds controller replies byte by byte, takes them through ReplyFrame and checks what
 * ReplyParser writes into a FunctionRecord. The usual path is replyFrame(), receive(),
 * crcMatches(), clearCrc() and then ParseReply(). That order matters: the header gives the length
 * to copy, the CRC must be checked before it is wiped, and it must be wiped before texts are read
 * up to their closing NUL. Records mostly start filled with a marker text, so a field that was not
 * written can be told from one that was emptied.
 */
#include "link/FrameCodec.h"
#include "link/FunctionRecord.h"
#include "link/ReplyFrame.h"
#include "link/ReplyParser.h"

#include <QTest>

#include <cstring>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A reply as the controller sends it: header, payload and CRC.
QByteArray replyFrame(const QByteArray& payload)
{
    // The array is not initialised; only the first size bytes, as returned by BuildFrame, are
    // taken into the result.
    std::array<quint8, FrameCodec::FrameBufferSize> frame;
    const int size = FrameCodec::BuildFrame(reinterpret_cast<const quint8*>(payload.constData()),
                                            static_cast<int>(payload.size()), &frame);
    return QByteArray(reinterpret_cast<const char*>(frame.data()), size);
}

// Takes a reply through the frame buffer as the link does, then parses it.
bool receive(const QByteArray& bytes, ReplyFrame* frame, unsigned* id)
{
    // A reply of fewer than four bytes is passed with its real length, so acceptHeader() can
    // refuse it without reading past the end.
    if (!frame->acceptHeader(reinterpret_cast<const quint8*>(bytes.constData()),
                             static_cast<int>(std::min<qsizetype>(bytes.size(), 4)), id))
        return false;
    // LEN counts the payload and the two CRC bytes, so a status reply of two payload bytes has LEN
    // 4.
    const int body = frame->length();
    // Must come before the copy: with fewer bytes than LEN promises, memcpy would read beyond the
    // QByteArray.
    if (bytes.size() < 4 + body)
        return false;
    std::memcpy(frame->body(), bytes.constData() + 4, static_cast<std::size_t>(body));
    return true;
}

// ParseReply gets the full payload capacity and not the received length. Texts without a closing
// NUL therefore end at the zeros behind the payload, which is why the CRC has to be cleared first:
// its two bytes would otherwise be read as text.
void parse(int command, int mask, QByteArray payload, FunctionRecord& record,
           const QString& model)
{
    // Parsed in a zero-filled buffer of the frame's payload size, as the link parses.
    ReplyFrame frame;
    unsigned id = 0;
    QVERIFY(receive(replyFrame(payload), &frame, &id));
    QVERIFY(frame.crcMatches());
    frame.clearCrc();
    QVERIFY(ReplyParser::ParseReply(static_cast<quint8>(command), static_cast<quint8>(mask),
                                    frame.payload(), ReplyFrame::PayloadCapacity, record, model));
}

// An empty text is a valid parse result, so a default record could not show whether a field was
// skipped or set to empty.
FunctionRecord staleRecord()
{
    FunctionRecord record;
    for (int i = 0; i < FunctionRecord::FieldCount; ++i)
        record.field(i) = QStringLiteral("stale");
    return record;
}

// Layout A is 64 bytes: name at 1, address at 12, description at 23, edge at 55. The priority has
// its high byte first, so 300 is stored as 01 2C at 56 and 57, while the time has its low byte
// first from 59 to 62. Each text replaces exactly its own length, so the record keeps its size;
// the caller must pass texts that fit their fields.
QByteArray alarmLayoutA(quint8 edge, quint16 priority, quint32 time, const QByteArray& address,
                        const QByteArray& description)
{
    QByteArray p(64, '\0');
    p[0] = 0x02;
    p.replace(1, 10, "INST000042");
    p.replace(12, address.size(), address);
    p.replace(23, description.size(), description);
    p[55] = static_cast<char>(edge);
    p[56] = static_cast<char>(priority >> 8);
    p[57] = static_cast<char>(priority & 0xFF);
    for (int i = 0; i < 4; ++i)
        p[59 + i] = static_cast<char>((time >> (8 * i)) & 0xFF);
    return p;
}

// Layout B is 52 bytes and has a four-character name. The address stays at 12, but the description
// starts at 22, the edge is at 43, the priority at 44 and the time at 47. The byte orders are
// those of layout A. The addresses used with layout A begin with two digits, the ones used here do
// not.
QByteArray alarmLayoutB(quint8 edge, quint16 priority, quint32 time, const QByteArray& address,
                        const QByteArray& description)
{
    QByteArray p(52, '\0');
    p[0] = 0x02;
    p.replace(1, 4, "INST");
    p.replace(12, address.size(), address);
    p.replace(22, description.size(), description);
    p[43] = static_cast<char>(edge);
    p[44] = static_cast<char>(priority >> 8);
    p[45] = static_cast<char>(priority & 0xFF);
    for (int i = 0; i < 4; ++i)
        p[47 + i] = static_cast<char>((time >> (8 * i)) & 0xFF);
    return p;
}

} // namespace

class TestReplyParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void header_data();
    void header();
    void badHeaderIsNeverStored();
    void longestReplyFitsTheBuffer();
    void crc();
    void statusReply_data();
    void statusReply();
    void echo_data();
    void echo();
    void maskedFields_data();
    void maskedFields();
    void unmaskedFieldsAreLeftAlone();
    void textReplies_data();
    void textReplies();
    void otherCommandsLeaveTheRecord();
    void trendRecord_data();
    void trendRecord();
    void alarmRecord_data();
    void alarmRecord();
    void alarmColumns();
    void alarmOtherFirstByteLeavesText();
    void parseStaysInsideThePayload();
};

// LEN is valid from 2, a bare CRC, up to 236 (EC), because four header bytes and 236 more fill the
// 240-byte buffer. LEN 237 would need one byte more.
void TestReplyParser::header_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("shortest reply") << hex("E0 E1 E2 02") << true;
    QTest::newRow("status reply") << hex("E0 E1 E2 04") << true;
    QTest::newRow("longest that fits") << hex("E0 E1 E2 EC") << true;
    QTest::newRow("LEN 237 overruns") << hex("E0 E1 E2 ED") << false;
    QTest::newRow("LEN 255 overruns") << hex("E0 E1 E2 FF") << false;
    QTest::newRow("LEN 1 has no CRC") << hex("E0 E1 E2 01") << false;
    QTest::newRow("LEN 0") << hex("E0 E1 E2 00") << false;
    QTest::newRow("wrong start") << hex("E0 E1 E3 08") << false;
    QTest::newRow("acknowledge out of step") << hex("06 E0 E1 E2") << false;
    QTest::newRow("three bytes only") << hex("E0 E1 E2") << false;
}

void TestReplyParser::header()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, accepted);
    ReplyFrame frame;
    unsigned id = 0;
    QCOMPARE(frame.acceptHeader(reinterpret_cast<const quint8*>(header.constData()),
                                static_cast<int>(header.size()), &id),
             accepted);
    QCOMPARE(id, accepted ? 0u : ReplyFrame::BadHeader);
    // The fourth byte is read only for accepted headers, so the three-byte row is never indexed
    // past its end. The cast to quint8 keeps EC as 236; as a signed char it would be -20.
    QCOMPARE(frame.length(), accepted ? int(quint8(header[3])) : 0);
}

void TestReplyParser::badHeaderIsNeverStored()
{
    ReplyFrame frame;
    unsigned id = 0;
    // A good reply goes in first, so the checks below prove that a refused header also clears what
    // was there before.
    QVERIFY(receive(replyFrame(hex("41 42 43")), &frame, &id));
    const QByteArray bad = hex("E0 E1 E2 F0");
    QVERIFY(!frame.acceptHeader(reinterpret_cast<const quint8*>(bad.constData()), 4, &id));
    // Pins the number itself, where header() compares with the constant BadHeader.
    QCOMPARE(id, 63005u);
    // The earlier reply is gone and nothing of the bad header was taken in.
    for (quint8 b : frame.buffer())
        QCOMPARE(b, quint8(0));
    QCOMPARE(frame.length(), 0);
    QVERIFY(!frame.crcMatches());
    QVERIFY(!frame.isStatusReply());
}

void TestReplyParser::longestReplyFitsTheBuffer()
{
    // 234 payload bytes and two CRC bytes make LEN 236. The last payload byte is the NUL, which
    // leaves 233 characters of text.
    QByteArray payload(234, 'x');
    payload[233] = '\0';
    // BuildFrame refuses requests this long; make the reply by hand.
    QByteArray bytes = hex("E0 E1 E2 EC") + payload;
    quint8 crc[2];
    // The CRC starts at LEN, after the three start bytes, and covers 1 + 234 = 235 bytes.
    FrameCodec::Crc16(reinterpret_cast<const quint8*>(bytes.constData()) + 3, 235, crc);
    bytes.append(static_cast<char>(crc[0]));
    bytes.append(static_cast<char>(crc[1]));
    QCOMPARE(bytes.size(), 240);
    ReplyFrame frame;
    unsigned id = 0;
    QVERIFY(receive(bytes, &frame, &id));
    QVERIFY(frame.crcMatches());
    // The second CRC byte lands on index 239, the last place in the buffer.
    QCOMPARE(frame.buffer()[239], crc[1]);
    frame.clearCrc();
    FunctionRecord record;
    ReplyParser::ParseReply(27, 0, frame.payload(), ReplyFrame::PayloadCapacity, record, "QM8A");
    QCOMPARE(record.TEKST, QString(233, QLatin1Char('x')));
}

void TestReplyParser::crc()
{
    const QByteArray bytes = replyFrame(hex("02 06 00 00 00 01 00"));
    ReplyFrame frame;
    unsigned id = 0;
    QVERIFY(receive(bytes, &frame, &id));
    QVERIFY(frame.crcMatches());
    // Flips the lowest bit of one byte at a time, in the payload as well as in the CRC. With seven
    // payload bytes the frame is 13 bytes long, so indexes 4 to 12 are tried.
    for (int i = 3; i < bytes.size(); ++i) {
        QByteArray broken = bytes;
        broken[i] = static_cast<char>(broken[i] ^ 0x01);
        if (i == 3)
            continue; // another LEN is another frame
        QVERIFY(receive(broken, &frame, &id));
        QVERIFY2(!frame.crcMatches(), qPrintable(QString::number(i)));
    }
    QVERIFY(receive(bytes, &frame, &id));
    // Clearing the CRC makes a good frame fail the check, so crcMatches() has to be asked first.
    frame.clearCrc();
    QVERIFY(!frame.crcMatches());
}

// A status reply has exactly two payload bytes, the second not zero. The code is the first byte,
// taken as signed, times 256 plus the second: FF 02 gives -256 + 2 = -254 and 01 10 gives 256 + 16
// = 272.
void TestReplyParser::statusReply_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("status");
    QTest::addColumn<int>("code");
    QTest::newRow("success") << hex("00 01") << true << 1;
    QTest::newRow("crc error") << hex("00 07") << true << 7;
    QTest::newRow("unknown length") << hex("00 06") << true << 6;
    QTest::newRow("negative first byte") << hex("FF 02") << true << -254;
    QTest::newRow("high code") << hex("01 10") << true << 272;
    QTest::newRow("second byte 0 is data") << hex("00 00") << false << 0;
    QTest::newRow("longer reply is data") << hex("00 01 00") << false << 1;
    QTest::newRow("shorter reply is data") << hex("01") << false << 256;
}

void TestReplyParser::statusReply()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, status);
    QFETCH(int, code);
    ReplyFrame frame;
    unsigned id = 0;
    QVERIFY(receive(replyFrame(payload), &frame, &id));
    QVERIFY(frame.crcMatches());
    QCOMPARE(frame.isStatusReply(), status);
    // The code is compared for every two-byte payload, including 00 00, which is data; for other
    // lengths the code column is not compared.
    if (status || payload.size() == 2)
        QCOMPARE(frame.statusCode(), code);
}

void TestReplyParser::echo_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("differs");
    // Asked for KL:00:01 (group 0, subgroup 0, number 1); byte 1 is the group index, so an
    // echo of group 0 reads as "no echo".
    QTest::newRow("group 0 is not compared") << hex("02 00 00 05 00") << false;
    QTest::newRow("same function") << hex("00 0B 02 05 00") << false;
    QTest::newRow("other subgroup") << hex("00 0B 03 05 00") << true;
    QTest::newRow("other number") << hex("00 0B 02 06 00") << true;
    QTest::newRow("other group") << hex("00 0C 02 05 00") << true;
    // Byte 1 is 7 and not the group asked for, yet this is no difference, because a status reply
    // carries no echo.
    QTest::newRow("status reply") << hex("00 07") << false;
}

void TestReplyParser::echo()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, differs);
    ReplyFrame frame;
    unsigned id = 0;
    QVERIFY(receive(replyFrame(payload), &frame, &id));
    // Group 0B, subgroup 2 and number 5 are held against payload bytes 1, 2 and 3. The "same
    // function" row has 00 in byte 0 where 3 was asked, and still counts as the same.
    const FunctionAddress::Wire asked = {3, 0x0B, 2, 5}; // 03DI:02:05 on a large model
    QCOMPARE(frame.echoDiffers(asked), differs);
}

// Bit 0 of the mask stands for a five-byte echo, and bits 1 to 7 each stand for one NUL-terminated
// text, for the fields OMSCH to KOP_R in order. The payload holds only the parts asked for. With
// mask 0x07 the parser takes five bytes for FUNCTIE, then "Ketel\tT" for OMSCH, then "55" for
// INV_3.
void TestReplyParser::maskedFields_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("fields"); // FUNCTIE .. KOP_R

    // In these rows byte F8 becomes the degree sign on the QM8A, while the QM5B row keeps it as
    // the letter it is in code page 1252.
    const QString deg = QString(QChar(0xB0));
    const QString oslash = QString(QChar(0xF8));
    const QString stale = QStringLiteral("stale");

    QTest::newRow("read INV_3")
        << 2 << 0x04 << "QM8A" << QByteArray("21.5\xf8") + hex("00")
        << QStringList{stale, stale, "21.5" + deg, stale, stale, stale, stale, stale};
    QTest::newRow("echo, description and value")
        << 2 << 0x07 << "QM8A"
        << hex("03 00 00 01 00") + QByteArray("Ketel\tT") + hex("00") + QByteArray("55") +
               hex("00")
        << QStringList{"03KL:00:01", "Ketel" + deg + "T", "55", stale, stale, stale, stale, stale};
    // The address comes out empty, but its five bytes must still be consumed, or the text "1"
    // would be read from the wrong place.
    QTest::newRow("echo with unknown group still skips five bytes")
        << 2 << 0x05 << "QM8A" << hex("00 18 00 01 07") + QByteArray("1") + hex("00")
        << QStringList{"", stale, "1", stale, stale, stale, stale, stale};
    QTest::newRow("echo of a QM5 hole")
        << 2 << 0x05 << "QM5A" << hex("00 0E 00 01 00") + QByteArray("1") + hex("00")
        << QStringList{"", stale, "1", stale, stale, stale, stale, stale};
    // Group index 0 gives SK here, where the QM8A row above gives KL, so the model must reach the
    // echo decoding too.
    QTest::newRow("QM5 echo uses its own table and keeps 0xF8")
        << 2 << 0x05 << "QM5B" << hex("01 00 00 01 00") + QByteArray("7\xf8") + hex("00")
        << QStringList{"01SK:00:01", stale, "7" + oslash, stale, stale, stale, stale, stale};
    // Mask 0x30 picks fields 4 and 5. A TAB becomes a degree sign in the description and in KOP_L,
    // but stays a TAB in the input functions, while F8 is still converted.
    QTest::newRow("input functions keep their TAB")
        << 31 << 0x30 << "QM8A"
        << QByteArray("AI:00:01\t") + hex("00") + QByteArray("DI:01:\xf8") + hex("00")
        << QStringList{stale, stale, stale, stale, "AI:00:01\t", "DI:01:" + deg, stale, stale};
    // The second NUL after "AI:00:03" is an empty text for ING_4. It takes up its place, so
    // "Links" still goes to KOP_L.
    QTest::newRow("all fields")
        << 3 << 0xFF << "QM9B"
        << hex("02 0C 00 03 00") + QByteArray("Temp buiten") + hex("00") + QByteArray("12.5") +
               hex("00") + QByteArray("13") + hex("00") + QByteArray("AI:00:03") + hex("00") +
               hex("00") + QByteArray("Links\t") + hex("00") + QByteArray("Rechts") + hex("00")
        << QStringList{"02AI:00:03", "Temp buiten", "12.5", "13", "AI:00:03", "",
                       "Links" + deg,  "Rechts"};
    // Mask 0x0E asks for three texts and the payload has one. The other two are read from the
    // zeros behind it, so they become empty and do not stay "stale".
    QTest::newRow("short reply gives empty texts")
        << 2 << 0x0E << "QM8A" << QByteArray("9") + hex("00")
        << QStringList{stale, "9", "", "", stale, stale, stale, stale};
    QTest::newRow("text in code page 1252")
        << 2 << 0x02 << "QM7B" << QByteArray("Caf\xe9 \x80") + hex("00")
        << QStringList{stale, QString::fromUtf8("Caf\u00e9 \u20ac"), stale, stale, stale, stale,
                       stale, stale};
}

void TestReplyParser::maskedFields()
{
    QFETCH(int, command);
    QFETCH(int, mask);
    QFETCH(QString, model);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, fields);
    FunctionRecord record = staleRecord();
    parse(command, mask, payload, record, model);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(record.field(i), fields[i]);
    QCOMPARE(record.TEKST, QStringLiteral("stale"));
}

void TestReplyParser::unmaskedFieldsAreLeftAlone()
{
    FunctionRecord record = staleRecord();
    // Mask 0 asks for nothing, so the text in the payload must not end up in a field.
    parse(2, 0, hex("41 42 00"), record, "QM8A");
    for (int i = 0; i < FunctionRecord::FieldCount; ++i)
        QCOMPARE(record.field(i), QStringLiteral("stale"));
}

// For these commands the whole payload is one text for TEKST, ending at the first NUL; the "rest"
// behind it must not appear. Only command 12 turns F8 into a degree sign, and it does so on the
// QM5A too.
void TestReplyParser::textReplies_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("text");
    const QByteArray config("KL15AI08AL04");
    for (int command : {10, 11, 20, 25, 27, 29, 30, 35}) {
        QTest::addRow("command %d", command)
            << command << "QM8A" << config + hex("00") + QByteArray("rest") << "KL15AI08AL04";
    }
    QTest::newRow("text keeps 0xF8") << 10 << "QM8A" << QByteArray("5\xf8") + hex("00")
                                     << QString::fromUtf8("5\u00f8");
    // The literal is split after \xf8 because C is a hex digit and would otherwise be taken into
    // the escape.
    QTest::newRow("current alarm with degree") << 12 << "QM8A"
                                               << QByteArray("T 85\xf8" "C") + hex("00")
                                               << QString::fromUtf8("T 85\u00b0C");
    QTest::newRow("current alarm degree on QM5 too") << 12 << "QM5A" << QByteArray("\xf8")
                                                     << QString::fromUtf8("\u00b0");
    QTest::newRow("empty text") << 27 << "QM8A" << hex("00") << "";
}

void TestReplyParser::textReplies()
{
    QFETCH(int, command);
    QFETCH(QString, model);
    QFETCH(QByteArray, payload);
    QFETCH(QString, text);
    FunctionRecord record = staleRecord();
    // All mask bits are set on purpose: INV_3 staying "stale" shows that text commands do not look
    // at the mask.
    parse(command, 0xFF, payload, record, model);
    QCOMPARE(record.TEKST, text);
    QCOMPARE(record.INV_3, QStringLiteral("stale"));
}

void TestReplyParser::otherCommandsLeaveTheRecord()
{
    // The payload holds readable texts and every mask bit is set, so a command wrongly handled as
    // a field or text reply would change the record.
    for (int command : {0, 1, 4, 14, 15, 16, 23, 39, 52, 58, 200}) {
        FunctionRecord record = staleRecord();
        parse(command, 0xFF, hex("41 42 43 00 44 00"), record, "QM8A");
        for (int i = 0; i < FunctionRecord::FieldCount; ++i)
            QCOMPARE(record.field(i), QStringLiteral("stale"));
    }
}

// The time is written in 11 digits, followed by 16 values with one decimal, each after a space and
// at least four characters wide. Zero thus gives two spaces and "0.0", -3.75 gives "-3.8", and
// 1234.5 is wider but not cut. The largest time must stay unsigned and not turn into -1.
void TestReplyParser::trendRecord_data()
{
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<QString>("text");
    QString zeros;
    for (int i = 0; i < 16; ++i)
        zeros += QStringLiteral("  0.0");
    QTest::newRow("one second, all zero") << 1u << QList<float>(16, 0.0f)
                                          << "00000000001" + zeros;
    QList<float> values(16, 0.0f);
    values[0] = 21.5f;
    values[1] = -3.75f;
    values[2] = 1234.5f;
    values[15] = 0.04f;
    QString text = QStringLiteral("04294967295 21.5 -3.8 1234.5");
    for (int i = 3; i < 15; ++i)
        text += QStringLiteral("  0.0");
    text += QStringLiteral("  0.0");
    QTest::newRow("largest time and values") << 0xFFFFFFFFu << values << text;
}

void TestReplyParser::trendRecord()
{
    QFETCH(quint32, seconds);
    QFETCH(QList<float>, values);
    QFETCH(QString, text);
    // Four bytes of time and 16 floats of four bytes make 68.
    QByteArray payload(68, '\0');
    for (int i = 0; i < 4; ++i)
        payload[i] = static_cast<char>((seconds >> (8 * i)) & 0xFF);
    for (int v = 0; v < 16; ++v) {
        quint32 bits;
        // Takes over the bit pattern of the float. The shifts below then write it low byte first,
        // whatever the byte order of the machine running the test.
        std::memcpy(&bits, &values[v], sizeof bits);
        for (int i = 0; i < 4; ++i)
            payload[4 + 4 * v + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    FunctionRecord record = staleRecord();
    parse(13, 0, payload, record, "QM8A");
    QCOMPARE(record.TEKST, text);
}

void TestReplyParser::alarmRecord_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("text");
    // Every field padded to its column, so that the reader of the record finds it in place.
    QTest::newRow("layout A rising")
        << alarmLayoutA(1, 300, 1700000000, "03KL:00:01", "Storing ketel 1     ")
        << "01700000000 INST000042 03KL:00:01 Storing ketel 1      Opkomend  300";
    // Priority 0x0102 gives 258; with its bytes swapped it would give 513.
    QTest::newRow("layout A falling, short description")
        << alarmLayoutA(0, 0x0102, 5, "12AL:01:02", "Brand")
        << "00000000005 INST000042 12AL:01:02 " + QString("Brand").leftJustified(20) + " Afvallend 258";
    // Edge 7 reads as "Opkomend" just like edge 1, and "Afvallend" is expected for 0. Priority
    // 65535 must stay unsigned.
    QTest::newRow("layout B")
        << alarmLayoutB(7, 65535, 86400, "AL:00:01", "Druk te laag")
        << "00000086400 INST       AL:00:01   " + QString("Druk te laag").leftJustified(20) + " Opkomend  65535";
    QTest::newRow("layout B with one digit at 12")
        << alarmLayoutB(0, 1, 0, "1L:00:01", "")
        << "00000000000 INST       1L:00:01   " + QString(20, ' ') + " Afvallend 1";
    // First byte 0x15 is not an alarm record; its value is written as the decimal number 21.
    QTest::newRow("no alarm") << hex("15 00 00") << "21";
    // Only five bytes arrive. Time, edge and priority come from the zeros behind them, and the
    // missing texts are padded with spaces to their columns.
    QTest::newRow("alarm record cut short") << hex("02") + QByteArray("INST")
                                            << "00000000000 INST       " + QString(10, ' ') + " " + QString(20, ' ')
                                                   + " Afvallend 0";
}

void TestReplyParser::alarmRecord()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, text);
    FunctionRecord record = staleRecord();
    // Mask 5 has bit 0 set, yet FUNCTIE must stay "stale": command 24 does not use this number to
    // pick fields.
    parse(24, 5, payload, record, "QM8A");
    QCOMPARE(record.TEKST, text);
    QCOMPARE(record.FUNCTIE, QStringLiteral("stale"));
}

void TestReplyParser::alarmColumns()
{
    FunctionRecord record;
    parse(24, 5, alarmLayoutA(1, 7, 42, "03KL:00:01", "12345678901234567890"), record, "QM8A");
    const QString& t = record.TEKST;
    // Each column starts one space after the end of the one before: 11 + 1 = 12, then 23, 34, 55
    // and 65.
    QCOMPARE(t.mid(0, 11), QStringLiteral("00000000042"));
    QCOMPARE(t.mid(12, 10), QStringLiteral("INST000042"));
    QCOMPARE(t.mid(23, 10), QStringLiteral("03KL:00:01"));
    QCOMPARE(t.mid(34, 20), QStringLiteral("12345678901234567890"));
    QCOMPARE(t.mid(55, 9), QStringLiteral("Opkomend "));
    QCOMPARE(t.mid(65), QStringLiteral("7"));

    // Texts longer than their fields are cut to 10, 10 and 20 characters.
    QByteArray full(64, 'Z');
    full[0] = 0x02;
    // Two digits at 12, as in the other layout A records. There is no NUL between the texts, so
    // only the field widths can end them.
    full.replace(12, 2, "99");
    full[55] = 0;
    parse(24, 5, full, record, "QM8A");
    // Splitting on single spaces works here because full fields leave no padding between them.
    QCOMPARE(record.TEKST.section(QLatin1Char(' '), 1, 1), QString(10, QLatin1Char('Z')));
    QCOMPARE(record.TEKST.section(QLatin1Char(' '), 2, 2).size(), 10);
    QCOMPARE(record.TEKST.section(QLatin1Char(' '), 3, 3), QString(20, QLatin1Char('Z')));
}

void TestReplyParser::alarmOtherFirstByteLeavesText()
{
    FunctionRecord record = staleRecord();
    // First byte 06 is neither 02 nor 15, so TEKST is not touched.
    parse(24, 5, hex("06 41 42"), record, "QM8A");
    QCOMPARE(record.TEKST, QStringLiteral("stale"));
}

void TestReplyParser::parseStaysInsideThePayload()
{
    // No NUL anywhere: every text ends at the end of what the parser was given.
    QByteArray bytes(16, 'A');
    FunctionRecord record;
    // Called directly and not through parse(), whose zero-filled buffer would end the texts. OMSCH
    // takes all 16 bytes, and the six fields after it find nothing left and become empty.
    ReplyParser::ParseReply(2, 0xFE, reinterpret_cast<quint8*>(bytes.data()), 16, record, "QM8A");
    QCOMPARE(record.OMSCH, QString(16, QLatin1Char('A')));
    QCOMPARE(record.INV_3, QString());
    QCOMPARE(record.KOP_R, QString());
    ReplyParser::ParseReply(24, 5, reinterpret_cast<quint8*>(bytes.data()), 16, record, "QM8A");
    // Only three of the four time bytes are given, so the missing one counts as 0: 0x00414141 is
    // 4276545.
    ReplyParser::ParseReply(13, 0, reinterpret_cast<quint8*>(bytes.data()), 3, record, "QM8A");
    QVERIFY(record.TEKST.startsWith(QStringLiteral("00004276545")));
}

QTEST_GUILESS_MAIN(TestReplyParser)
#include "tst_replyparser.moc"
