/*
 * Turns the terminal settings into archive bytes and back, and loads, creates and replaces the
 * file that holds them. Encode and Decode both run through items(), so the order of writing and
 * the order of reading cannot drift apart. Decode starts from Defaults() and overwrites only what
 * it could read, which lets a short file still give a usable record.
 */
#include "panels/UlvoStp.h"

#include "platform/MfcArchive.h"
#include "platform/OwnerOnlyFile.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

using platform::MfcArchiveReader;
using platform::MfcArchiveWriter;

TerminalSettings UlvoStp::Defaults()
{
    TerminalSettings s;
    s.BaudRate = 2400;
    s.Port = QStringLiteral("COM1");
    s.InitString = QStringLiteral("E0Q0V1L2&D2\\N1");
    s.DialMode = QStringLiteral("Toon");
    // Height -13 is 13 pixels, or 10 points at 96 dpi; 400 is normal weight and 49 means fixed
    // pitch with the typewriter family.
    s.LogFont = {-13, 0, 0, 0, 400, 0, 0, 0, 0, 3, 2, 1, 49};
    s.FaceName = QStringLiteral("Courier New");
    s.StopBits = 1;
    s.DataBits = 8;
    s.Parity = QStringLiteral("Geen");
    s.Dtr = 1;
    s.Rts = 1;
    s.FirstWait = 3;
    s.NextWait = 3;
    s.Retries = 3;
    s.PhoneNumber = QStringLiteral("0,");
    s.DetectOnOpen = 0;
    s.WindowX = 10;
    s.WindowY = 35;
    s.WindowWidth = 610;
    s.WindowHeight = 350;
    s.UseTcp = 0;
    return s;
}

namespace {

// One pass over the items in file order, for writing and for reading alike.
template <class Int, class Text> void items(TerminalSettings& s, Int integer, Text text)
{
    // The order of these calls is the file format. An item added or moved in the middle would make
    // existing files read wrongly from there on. Note that it differs from the order in
    // Defaults(): Retries precedes the waits, and Rts precedes Dtr.
    integer(s.BaudRate);
    text(s.Port);
    text(s.InitString);
    text(s.DialMode);
    text(s.ControllerType);
    text(s.SoftwareVersion);
    for (int& n : s.LogFont)
        integer(n);
    text(s.FaceName);
    integer(s.StopBits);
    integer(s.DataBits);
    text(s.Parity);
    integer(s.Retries);
    integer(s.FirstWait);
    integer(s.NextWait);
    integer(s.Rts);
    integer(s.Dtr);
    text(s.PhoneNumber);
    integer(s.DetectOnOpen);
    integer(s.WindowX);
    integer(s.WindowY);
    integer(s.WindowWidth);
    integer(s.WindowHeight);
    integer(s.UseTcp);
    text(s.IpAddress);
    text(s.TcpPort);
}

} // namespace

QByteArray UlvoStp::Encode(const TerminalSettings& record)
{
    // items() takes a changeable record because reading needs one, so writing works on a copy.
    TerminalSettings s = record;
    MfcArchiveWriter w;
    items(s, [&](int& n) { w.writeInt32(n); }, [&](QString& t) { w.writeString(t); });
    return w.data();
}

TerminalSettings UlvoStp::Decode(const QByteArray& bytes, const TerminalSettings& record, bool* complete)
{
    TerminalSettings s = Defaults();
    // These two are the last items of the file, so one that ends after UseTcp leaves the caller's
    // values in place.
    s.IpAddress = record.IpAddress;
    s.TcpPort = record.TcpPort;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    MfcArchiveReader r(buffer);
    // The reader stops at the first short or damaged item; the rest keep their values above.
    items(s, [&](int& n) {
        // Reading into a local first keeps the default intact when the item fails.
        qint32 v = 0;
        if (r.readInt32(v))
            n = v;
    }, [&](QString& t) {
        QString v;
        if (r.readString(v))
            t = v;
    });
    if (complete)
        *complete = !r.failed();
    return s;
}

UlvoStp::LoadResult UlvoStp::LoadOrCreate(TerminalSettings& record, const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // A damaged file also counts as Read, since completeness is not asked for here.
        record = Decode(file.readAll(), record);
        return LoadResult::Read;
    }
    const TerminalSettings defaults = Defaults();
    QFile created(path);
    const QByteArray bytes = Encode(defaults);
    // Set before the file is tried, so the caller has working settings even when creation fails.
    // The two TCP texts are replaced as well here.
    record = defaults;
    // A file that exists but could not be opened for reading is left alone and not overwritten
    // with defaults.
    if (file.exists() || !platform::OwnerOnlyFile::open(created, QIODevice::WriteOnly)
        || created.write(bytes) != bytes.size()) {
        created.close();
        return LoadResult::CreateFailed;
    }
    created.close();
    return LoadResult::Created;
}

bool UlvoStp::Save(const TerminalSettings& record, const QString& path)
{
    if (!QFile::exists(path))
        return false;
    // QSaveFile writes to a temporary file and replaces the old one only in commit(), so a failure
    // before that leaves the old settings whole.
    QSaveFile file(path);
    if (!platform::OwnerOnlyFile::open(file))
        return false;
    const QByteArray bytes = Encode(record);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
