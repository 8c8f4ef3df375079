/*
 * Converts function addresses between their text and the four wire bytes. EncodeAddress checks the
 * shape with IsReadable and then reads the digits at fixed offsets. GroupTable supplies the group
 * byte for the given model, so one text can give different bytes on different models.
 */
#include "link/FunctionAddress.h"

#include "link/GroupTable.h"
#include "link/TextNumber.h"

bool FunctionAddress::IsReadable(const QString& address)
{
    // Ten characters mean a subsystem in front, which shifts each later position by 2. For any
    // other length start is 0, and only 8 characters pass.
    const qsizetype start = address.size() == 10 ? 2 : 0;
    if (address.size() != 8 + start)
        return false;
    if (start == 2 && !(TextNumber::isDigit(address, 0) && TextNumber::isDigit(address, 1)))
        return false;
    const auto digit = [&](qsizetype i) { return TextNumber::isDigit(address, start + i); };
    const auto colon = [&](qsizetype i) { return address.at(start + i) == QLatin1Char(':'); };
    return TextNumber::isLetter(address, start) &&
           (TextNumber::isLetter(address, start + 1) || digit(1)) && colon(2) && digit(3) &&
           digit(4) && colon(5) && digit(6) && digit(7);
}

bool FunctionAddress::EncodeAddress(const QString& address, Wire* out, const QString& model)
{
    if (!IsReadable(address))
        return false;
    QStringView rest(address);
    int subsystem = 0;
    if (address.size() > 8) {
        subsystem = TextNumber::decimalAt(address, 0, 2);
        rest = rest.mid(2);
    }
    // Only the two group characters go in, because GroupIndex matches a mnemonic anywhere in its
    // text. On a model outside the QM5 family "03KL:01:12" becomes 3, 0, 1, 12; on a QM5 model the
    // second byte is 19.
    const int group = GroupTable::GroupIndex(model, rest.left(2).toString());
    if (group < 0)
        return false;
    *out = {static_cast<quint8>(subsystem), static_cast<quint8>(group),
            static_cast<quint8>(TextNumber::decimalAt(rest, 3, 2)),
            static_cast<quint8>(TextNumber::decimalAt(rest, 6, 2))};
    return true;
}

bool FunctionAddress::DecodeAddress(const Wire& in, QString* out, const QString& model)
{
    const QString group = GroupTable::GroupCode(model, in[1]);
    if (group.isEmpty())
        return false;
    *out = QString::asprintf("%02d%s:%02d:%02d", in[0], qPrintable(group), in[2], in[3]);
    return true;
}

QString FunctionAddress::withSubsystem(const QString& address)
{
    // Looks at the first two characters only, not at the whole shape: "KL:00:07" becomes
    // "00KL:00:07".
    if (TextNumber::isDigit(address, 0) && TextNumber::isDigit(address, 1))
        return address.left(10);
    return QStringLiteral("00") + address.left(8);
}

int FunctionAddress::subsystemOf(const QString& address)
{
    if (TextNumber::isDigit(address, 0) && TextNumber::isDigit(address, 1))
        return TextNumber::decimalAt(address, 0, 2);
    return 0;
}
