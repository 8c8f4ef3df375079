// Arbitrary bytes as each of the archive settings files: "Ovelt.stp", "Vorozi.stp" and
// "Ulvo.stp". Each is read as its program reads it, written back and read again: the second
// read gives the same record and the second write the same bytes. The terminal's font numbers
// go through the font as the terminal window makes it.

#include "FuzzSupport.h"

#include "panels/UlvoFont.h"
#include "panels/UlvoStp.h"
#include "platform/MfcArchive.h"
#include "scheduler/AgdSetupRecord.h"
#include "shell/SetupRecord.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>

namespace {

template <class Record> Record readRecord(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    platform::MfcArchiveReader archive(buffer);
    Record record;
    record.Read(archive);
    return record;
}

template <class Record> QByteArray writeRecord(const Record& record)
{
    platform::MfcArchiveWriter archive;
    record.Write(archive);
    return archive.data();
}

template <class Record> void roundTrip(const QByteArray& bytes, const char* what)
{
    const Record first = readRecord<Record>(bytes);
    const QByteArray written = writeRecord(first);
    const Record second = readRecord<Record>(written);
    fuzzRequire(second == first, what);
    fuzzRequire(writeRecord(second) == written, what);
}

void terminal(const QByteArray& bytes)
{
    TerminalSettings record;
    record.IpAddress = QStringLiteral("127.0.0.1");
    record.TcpPort = QStringLiteral("4001");
    bool complete = false;
    const TerminalSettings first = UlvoStp::Decode(bytes, record, &complete);
    const QByteArray written = UlvoStp::Encode(first);
    bool again = false;
    const TerminalSettings second = UlvoStp::Decode(written, record, &again);
    fuzzRequire(again, "Ulvo.stp: a written file reads in full");
    fuzzRequire(UlvoStp::Encode(second) == written, "Ulvo.stp: read, write, read gives the same");

    const QFont font = UlvoFont::ToFont(first.LogFont, first.FaceName);
    fuzzRequire(font.pixelSize() <= 683, "Ulvo.stp: the font within the dialog's sizes");
    UlvoFont::Numbers numbers = first.LogFont;
    QString face;
    UlvoFont::FromFont(font, numbers, face);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    startOffscreen<QGuiApplication>((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip<SetupRecord>(bytes, "Ovelt.stp: read, write, read gives the same");
    roundTrip<AgdSetupRecord>(bytes, "Vorozi.stp: read, write, read gives the same");
    terminal(bytes);
    return 0;
}
