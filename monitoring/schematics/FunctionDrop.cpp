#include "monitoring/schematics/FunctionDrop.h"

#include "link/FunctionRecord.h"

#include <QStringList>

namespace {

constexpr int kPointerHand = 7;

bool IsDigitAt(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() && text.at(at).isDigit();
}

bool IsLargeOrQM5Type(const QString& model)
{
    static const QStringList types{QStringLiteral("QM8A"), QStringLiteral("QM9A"), QStringLiteral("QM8C"),
                                   QStringLiteral("QM9B"), QStringLiteral("QM5A"), QStringLiteral("QM5B")};
    return types.contains(model);
}

// A last status letter and the blanks before it go.
void DropLetter(QString& value, QChar letter)
{
    if (value.endsWith(letter)) {
        value.chop(1);
        while (!value.isEmpty() && value.back() == QLatin1Char(' '))
            value.chop(1);
    }
}

} // namespace

FunctionDrop::Result FunctionDrop::Classify(const FunctionRecord& record, const QString& model,
                                            const QString& versionStamp)
{
    Result result;
    QString header, value, input;
    const bool has3 = !record.INV_3.isEmpty();
    const bool has4 = !record.INV_4.isEmpty();
    if (has3 && !has4) {
        header = record.KOP_L;
        value = record.INV_3;
        input = record.ING_3;
    } else if (has4 && !has3) {
        header = record.KOP_R;
        value = record.INV_4;
        input = record.ING_4;
    }
    if (!IsLargeOrQM5Type(model)) {
        while (!value.isEmpty() && value.front().isSpace())
            value.remove(0, 1);
        if (record.FUNCTIE.contains(QLatin1String("KL:")) && value.size() > 2 && value.at(2) == QLatin1Char(':') &&
            (record.FUNCTIE.contains(QLatin1String("KL:00:00")) || !record.FUNCTIE.contains(QLatin1String("KL:00"))))
            header = QStringLiteral("Begin");
    }

    QString fieldType = QStringLiteral("00");
    int setpointType = 1;
    QString range;
    bool decimals = false;
    // A drop that is not classified carries no unit.
    bool unit = false;
    if (!header.isEmpty() && !value.isEmpty()) {
        value = value.trimmed();
        if (value.endsWith(QLatin1Char('B')) || value.endsWith(QLatin1Char('A'))) {
            DropLetter(value, value.back());
            DropLetter(value, QLatin1Char('A'));
        }
        for (qsizetype i = value.indexOf(QLatin1Char('.')); i >= 0; i = value.indexOf(QLatin1Char('.'), i + 1)) {
            if (IsDigitAt(value, i + 1)) {
                decimals = true;
                break;
            }
        }
        unit = true;
        const bool editable = input == QLatin1String("?") || input == QLatin1String("***");
        const qsizetype n = value.size();
        const auto setpoint = [&](int type) {
            fieldType = QStringLiteral("01");
            setpointType = type;
            result.pointer = kPointerHand;
        };
        if (header == QLatin1String("Gewenst") || header == QLatin1String("Maximum") ||
            header == QLatin1String("Minimum")) {
            const bool percentage = n >= 3 && value.at(n - 1) == QLatin1Char('%') &&
                                    value.at(n - 2) == QLatin1Char(' ') && IsDigitAt(value, n - 3);
            const bool temperature = n >= 5 && value.at(n - 1) == QLatin1Char('C') && IsDigitAt(value, n - 3) &&
                                     value.at(n - 4) == QLatin1Char('.') && IsDigitAt(value, n - 5);
            if (percentage) {
                if (editable) {
                    setpoint(0);
                    range = value.startsWith(QLatin1Char('-')) ? QStringLiteral("-100,100") : QStringLiteral("0,100");
                }
            } else if (temperature) {
                if (editable) {
                    setpoint(0);
                    range = QStringLiteral("-25,103");
                }
            } else if (n >= 6 && value.at(2) == QLatin1Char('h') && value.at(5) == QLatin1Char('m')) {
                setpoint(6);
                unit = false;
            } else {
                setpoint(3);
            }
        } else if (header == QLatin1String("Begin") || header == QLatin1String("Einde")) {
            setpoint(3);
            if (n >= 5 && IsDigitAt(value, 0) && IsDigitAt(value, 1) && value.at(2) == QLatin1Char(':') &&
                IsDigitAt(value, 3) && IsDigitAt(value, 4)) {
                setpointType = 6;
                unit = false;
                decimals = true;
            }
        } else if ((header == QLatin1String("Uit/aan") || header == QLatin1String("Aan/uit")) &&
                   (value == QLatin1String("Uit") || value == QLatin1String("Aan"))) {
            if (editable) {
                setpoint(5);
                range = QStringLiteral("Aan,Uit");
                unit = false;
            }
        } else if (header == QLatin1String("Stand") &&
                   (value == QLatin1String("Dag") || value == QLatin1String("Nacht"))) {
            if (editable) {
                setpoint(5);
                range = QStringLiteral("Dag,Nacht");
                unit = false;
            }
        }
    }

    QString address = record.FUNCTIE;
    if (has3 && has4) {
        if (address.size() >= 3)
            address[address.size() - 3] = QLatin1Char('*');
        result.text = record.INV_3 + QLatin1Char(' ') + record.INV_4;
    } else if (has4) {
        if (address.size() >= 3)
            address[address.size() - 3] = QLatin1Char('-');
        result.text = record.INV_4;
    } else {
        result.text = record.INV_3;
    }

    ObjectTag::Slots& t = result.tag;
    const char* const fixed[ObjectTag::kWrittenLines] = {
        "",  "00", "",  "",  "",  "",   "",   "",   "",   "0",  // 00-09
        "",  "01", "03", "", "",  "",   "1",  "",   "105", " ", // 10-19
        " ", "0",  "0", "0", " ", " ",  "0",  "0",  " ",  "00", // 20-29
        "1", "1",  "1", " ", "",  "1",  "1",  "00", "00", "00", // 30-39
        "00", "00", "00", "", "", "",   "00", "0",  "0"};       // 40-48
    for (int line = 0; line < ObjectTag::kWrittenLines; ++line)
        t[std::size_t(line)] = QString::fromLatin1(fixed[line]);
    t[ObjectTag::VersionLine] = versionStamp;
    t[ObjectTag::FieldTypeLine] = fieldType;
    t[ObjectTag::SetpointTypeLine] = QString::asprintf("%02d", setpointType);
    t[ObjectTag::NameLine] = record.FUNCTIE;
    t[ObjectTag::RangeLine] = range;
    t[ObjectTag::AddressLine] = address;
    t[ObjectTag::DescriptionLine] = record.OMSCH;
    t[13] = unit ? QStringLiteral("\u00b0C") : QString();
    t[14] = unit ? QStringLiteral("01") : QStringLiteral("00");
    t[15] = QString::number(decimals ? 1 : 0);
    return result;
}
