/*
 * Keeps a schematic page up to date by walking its drawing objects, handling at most one tagged
 * object per Step. Step parses the object's tag, reads the function it names through the caller's
 * reader, and compares the raw value with the one remembered for that object. A changed value
 * passes through alarm colouring, scaling and limit checks before the object's properties and text
 * are written. Restart has to be called for a new page, because the remembered values are keyed by
 * object number. Advance moves the walk on and notes when it has come round.
 */
#include "monitoring/schematics/SchemaRefresh.h"

#include "drawing/DrawingControl.h"
#include "link/AlarmClass.h"
#include "link/FieldMask.h"
#include "monitoring/schematics/ObjectTag.h"

#include <QColor>
#include <QStringList>
#include <algorithm>

namespace {

// Object numbers below this count as no object: Advance takes one as the end of the page, Step as
// a page with nothing to refresh.
constexpr int kFirstId = 10;
const QString kFailed = QStringLiteral(" ? ");

bool IsTimeOrDate(const QString& setpointType)
{
    return setpointType == QLatin1String("06") || setpointType == QLatin1String("07");
}

// "RRRGGGBBB"; invalid when the line is not nine digits.
QColor TagColour(const QString& line)
{
    if (line.size() != 9)
        return QColor();
    bool r = false, g = false, b = false;
    const int red = line.mid(0, 3).toInt(&r), green = line.mid(3, 3).toInt(&g),
              blue = line.mid(6, 3).toInt(&b);
    // toInt accepts a sign, so three characters such as "-10" convert without an error; the test
    // on red turns such a colour down.
    if (!r || !g || !b || red < 0)
        return QColor();
    return QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Looks only at the start of the value, except for the short forms "3A", "3B" and "3AB". "12.5 C",
// "3 x" and "-5" pass, while "-" and "5x" do not. A value that fails is shown as text, without
// scaling or limits.
bool IsNumeric(const QString& v)
{
    if (v.size() == 3 && IsDigit(v[0]) && v.mid(1) == QLatin1String("AB"))
        return true;
    if (v.size() == 2 && IsDigit(v[0]) && (v[1] == QLatin1Char('A') || v[1] == QLatin1Char('B')))
        return true;
    if (v.size() >= 2 && IsDigit(v[0]) &&
        (IsDigit(v[1]) || v[1] == QLatin1Char(' ') || v[1] == QLatin1Char('.')))
        return true;
    if (v.size() >= 2 && v[0] == QLatin1Char('-') && IsDigit(v[1]))
        return true;
    return v.size() == 1 && IsDigit(v[0]);
}

QString CaseOf(const QString& text, const QString& rule)
{
    if (rule == QLatin1String("01"))
        return text.toUpper();
    if (rule == QLatin1String("02"))
        return text.toLower();
    // Rule "03" lowers the whole text first, so only its first letter ends up as a capital: "POMP
    // CV" becomes "Pomp cv".
    if (rule == QLatin1String("03")) {
        QString lower = text.toLower();
        if (!lower.isEmpty())
            lower[0] = lower[0].toUpper();
        return lower;
    }
    return text;
}

// Line 34 "a,b,c,d": the angle for v; false when the line asks for none.
bool RotationFor(const QString& line, double v, double* angle)
{
    if (line.isEmpty() || line == QLatin1String("0,0,0,0"))
        return false;
    const QStringList parts = line.split(QLatin1Char(','));
    if (parts.size() < 4)
        return false;
    double n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return false;
    }
    const double a = n[0], b = n[1], c = n[2], d = n[3];
    // Outside c to d the angle stays at an end value. Inside it is interpolated: "0,90,10,20" with
    // v = 15 gives 0 + 90 * 5 / 10 = 45. The division is reached only when c < v < d, so d - c
    // can't be zero there.
    if (v >= d)
        *angle = b;
    else if (v <= c)
        *angle = a;
    else
        *angle = a + (b - a) * (v - c) / (d - c);
    return true;
}

} // namespace

SchemaRefresh::SchemaRefresh(DrawingControl& control) : m_Control(control)
{
}

void SchemaRefresh::Restart()
{
    m_Current = m_Control.firstObject();
    m_FullPass = false;
    m_Shown.clear();
}

void SchemaRefresh::SetPageParameters(int subsystem, int subgroup)
{
    m_Subsystem = subsystem;
    m_Subgroup = subgroup;
}

// Wraps to the first object after the last one and records that a full pass was made. On a page
// without objects m_Current stays below kFirstId, which the next Step checks for.
void SchemaRefresh::Advance()
{
    m_Current = m_Control.nextObject();
    if (m_Current < kFirstId) {
        m_FullPass = true;
        m_Current = m_Control.firstObject();
    }
}

// Every way out except the one for an empty page calls Advance, so an object that can't be read or
// has no usable tag does not hold up the walk. The result is also true for a failed read and for
// an unchanged value.
bool SchemaRefresh::Step(const QString& model, const Reader& read)
{
    // When the current object can't be selected any more, the walk starts over and forgets all
    // shown values, so each object is written again on its next good read.
    if (m_Current < kFirstId || !m_Control.setCurrentObject(m_Current)) {
        Restart();
        if (m_Current < kFirstId)
            return false;
    }
    QString tag = m_Control.tag();
    // Up to two objects without a tag are passed over in the same step; if the third has none
    // either, the step ends without a read. The tag is read straight after Advance, so this relies
    // on firstObject and nextObject also selecting the object in the control.
    for (int skipped = 0; tag.isEmpty() && skipped < 2; ++skipped) {
        Advance();
        tag = m_Control.tag();
    }
    if (tag.isEmpty()) {
        Advance();
        return false;
    }
    ObjectTag::Slots parsed;
    ObjectTag::ParseObjectTag(tag, parsed);
    const QStringList lines(parsed.begin(), parsed.end());
    QString address = lines[ObjectTag::AddressLine];
    int mask = 0;
    // ResolveTagAddress works on address and mask in place, using the page's subsystem and
    // subgroup; what it leaves there is what the reader is asked for.
    if (address.isEmpty() || lines[ObjectTag::FieldTypeLine] == QLatin1String("02") ||
        !ObjectTag::ResolveTagAddress(address, mask, m_Subsystem, m_Subgroup)) {
        Advance();
        return false;
    }
    const QString kindLine = lines[ObjectTag::KindLine];
    const int kind = kindLine.toInt();
    const bool isText = kindLine == QLatin1String("00");
    if (lines[48] == QLatin1String("1") && lines[11].toInt() > 0 && isText)
        mask |= FieldMask::Omsch;

    const int id = m_Current;
    FunctionRecord record;
    record.FUNCTIE = address;
    if (!read(record, quint8(mask))) {
        // Forgetting the value makes the next good read redraw the object even if the value is the
        // same as before; otherwise the " ? " would stay. A text object is made visible first
        // because an earlier limit state may have hidden it. Other kinds keep their last look.
        m_Shown.remove(id);
        if (isText) {
            if (!m_Control.property(ObjectProperty::Visible).toBool())
                m_Control.setProperty(ObjectProperty::Visible, true, Write::Live);
            m_Control.setText(kFailed, Write::Live);
        }
        Advance();
        return true;
    }

    QString value;
    if ((mask & FieldMask::Inv3) && (mask & FieldMask::Inv4))
        value = record.INV_3 + lines[8] + record.INV_4;
    else if (mask & FieldMask::Inv4)
        value = record.INV_4;
    else
        value = record.INV_3;
    value = value.trimmed();

    const auto shown = m_Shown.constFind(id);
    // The comparison uses the trimmed raw value, before scaling or replacement texts. It has to
    // stay ahead of the code below, which rewrites value.
    if (shown != m_Shown.constEnd() && *shown == value) {
        Advance();
        return true;
    }
    m_Shown.insert(id, value);
    // An empty value blanks a text object but leaves colours, visibility and rotation as they
    // were.
    if (value.isEmpty()) {
        if (isText)
            m_Control.setText(QStringLiteral(" "), Write::Live);
        Advance();
        return true;
    }

    const bool timeOrDate = IsTimeOrDate(lines[ObjectTag::SetpointTypeLine]);
    bool alarmColouring = false;
    bool alarmApplied = false;
    if (!timeOrDate) {
        const bool alarmLine = lines[31] == QLatin1String("1");
        const bool blockedLine = lines[32] == QLatin1String("1");
        alarmColouring = alarmLine || blockedLine;
        if (alarmColouring) {
            // ClassifyAlarm gets a pointer to the text, so it is handed a copy; the code below
            // still needs value with its "A", "B" or "AB" ending.
            QString copy = value;
            const int cls = AlarmClass::ClassifyAlarm(&copy, address, mask, model);
            QColor colour;
            if (cls == AlarmClass::A && alarmLine)
                colour = QColor(255, 0, 0);
            else if (cls == AlarmClass::B && blockedLine)
                colour = QColor(255, 255, 0);
            else if (cls == AlarmClass::AB)
                colour = alarmLine && blockedLine ? QColor(0, 255, 0)
                         : alarmLine              ? QColor(255, 0, 0)
                                                  : QColor(255, 255, 0);
            else if (cls == AlarmClass::None)
                m_Control.setProperty(ObjectProperty::BackgroundOpaque, false, Write::Live);
            if (colour.isValid()) {
                // Remembered so that the later steps do not make an alarm background transparent
                // again.
                alarmApplied = true;
                if (kind == 1) {
                    m_Control.setProperty(ObjectProperty::LineColor, colour, Write::Live);
                } else if (kind == 2 || kind == 3) {
                    m_Control.setProperty(ObjectProperty::FillStyle, 0, Write::Live);
                    m_Control.setProperty(ObjectProperty::FillColor, colour, Write::Live);
                } else {
                    m_Control.setProperty(ObjectProperty::BackgroundColor, colour, Write::Live);
                    m_Control.setProperty(ObjectProperty::BackgroundOpaque, true, Write::Live);
                }
            }
        }
    }

    enum class State { Normal, Upper, Lower };
    State state = State::Normal;
    if (IsNumeric(value)) {
        double v = 0;
        if (!timeOrDate) {
            // "AB" is tested before the single letters, or "3AB" would lose only its "B" and keep
            // an "A" as suffix.
            if (value.endsWith(QLatin1String("AB")))
                value.chop(2);
            else if (value.endsWith(QLatin1Char('B')) || value.endsWith(QLatin1Char('A')))
                value.chop(1);
            value = value.trimmed();
            const QString unitType = lines[14];
            if (unitType == QLatin1String("00") || unitType == QLatin1String("02")) {
                int last = int(value.size()) - 1;
                while (last >= 0 && !IsDigit(value[last]))
                    --last;
                value.truncate(last + 1);
                if (unitType == QLatin1String("02"))
                    value += QLatin1Char(' ') + lines[13];
            }
            // Splits the leading number from its suffix so that only the number is scaled. "215
            // bar" with factor 0.1 and one decimal gives v = 21.5 and the text "21.5 bar". A
            // factor that isn't a number counts as 1, and an unreadable decimals line as 0.
            int end = 0;
            while (end < value.size() &&
                   (IsDigit(value[end]) || value[end] == QLatin1Char('.') || value[end] == QLatin1Char('-')))
                ++end;
            const QString suffix = value.mid(end);
            bool factorOk = false;
            double factor = lines[16].toDouble(&factorOk);
            if (!factorOk)
                factor = 1;
            v = value.left(end).toDouble() * factor;
            bool decimalsOk = false;
            const int decimals = std::clamp(lines[15].toInt(&decimalsOk), 0, 9);
            value = (QString::number(v, 'f', decimalsOk ? decimals : 0) + suffix).trimmed();
            double angle = 0;
            if (RotationFor(lines[34], v, &angle))
                m_Control.setProperty(ObjectProperty::Rotation, float(angle), Write::Live);
        }
        // Swaps one character for another throughout the text, unit included: ".," turns "21.5"
        // into "21,5". It follows the number conversion, which needs the point.
        if (lines[17].size() >= 2)
            value.replace(lines[17][0], lines[17][1]);
        if (!timeOrDate) {
            bool ok = false;
            const double upper = lines[18].toDouble(&ok);
            // The limits are compared with the scaled v, and each counts only if both its colour
            // lines have nine characters. The upper limit is inclusive, the lower is not: with 80
            // and 20, a value of 80 is Upper, 20 is Normal and 19.9 is Lower. The upper one is
            // tested first and wins.
            if (ok && lines[19].size() == 9 && lines[20].size() == 9 && v >= upper) {
                state = State::Upper;
            } else {
                const double lower = lines[23].toDouble(&ok);
                if (ok && lines[24].size() == 9 && lines[25].size() == 9 && v < lower)
                    state = State::Lower;
            }
        }
    }

    const auto hide = [this] {
        m_Control.setProperty(ObjectProperty::Visible, false, Write::Live);
        m_Control.setProperty(ObjectProperty::MousePointer, 0, Write::Live);
    };
    // The pointer is set only for field types other than "00"; for "00" it is left alone.
    const auto show = [this, &lines] {
        m_Control.setProperty(ObjectProperty::Visible, true, Write::Live);
        if (lines[ObjectTag::FieldTypeLine] != QLatin1String("00"))
            m_Control.setProperty(ObjectProperty::MousePointer, 7, Write::Live);
    };
    const auto transparent = [this] {
        m_Control.setProperty(ObjectProperty::BackgroundOpaque, false, Write::Live);
    };

    if (state != State::Normal) {
        const bool up = state == State::Upper;
        const QString& present = lines[up ? 22 : 27];
        const QColor colour = TagColour(lines[up ? 19 : 24]);
        const QColor background = TagColour(lines[up ? 20 : 25]);
        const bool seeThrough = lines[up ? 21 : 26] == QLatin1String("1");
        const QString& text = lines[up ? 44 : 45];
        if (present == QLatin1String("0")) {
            hide();
        } else {
            show();
            if (!alarmColouring && kind == 1) {
                m_Control.setProperty(ObjectProperty::LineColor, colour, Write::Live);
            } else if (!alarmColouring && (kind == 2 || kind == 3)) {
                m_Control.setProperty(ObjectProperty::FillStyle, 0, Write::Live);
                m_Control.setProperty(ObjectProperty::FillColor, colour, Write::Live);
            } else {
                if (!text.isEmpty())
                    value = text;
                if (colour.isValid())
                    m_Control.setProperty(ObjectProperty::TextColor, colour, Write::Live);
                // The limit background is used only without alarm colouring. With it, the
                // background is cleared unless an alarm colour was really applied.
                if (!alarmColouring) {
                    if (!seeThrough && background.isValid()) {
                        m_Control.setProperty(ObjectProperty::BackgroundColor, background,
                                              Write::Live);
                        m_Control.setProperty(ObjectProperty::BackgroundOpaque, true, Write::Live);
                    } else {
                        transparent();
                    }
                } else if (!alarmApplied) {
                    transparent();
                }
            }
        }
    } else if (lines[30] == QLatin1String("0")) {
        hide();
    } else {
        show();
        if (isText && !lines[43].isEmpty())
            value = lines[43];
        const QColor colour = TagColour(lines[ObjectTag::NormalColourLine]);
        if (colour.isValid()) {
            if (kind == 1) {
                m_Control.setProperty(ObjectProperty::LineColor, colour, Write::Live);
            } else if (kind == 2 || kind == 3) {
                bool ok = false;
                const int fill = lines[29].toInt(&ok);
                // Fill styles outside 0 to 8, or not a number, fall back to 0.
                m_Control.setProperty(ObjectProperty::FillStyle, ok && fill >= 0 && fill <= 8 ? fill : 0,
                                      Write::Live);
                m_Control.setProperty(ObjectProperty::FillColor, colour, Write::Live);
            } else if (isText) {
                m_Control.setProperty(ObjectProperty::TextColor, colour, Write::Live);
            }
        }
        if (!alarmApplied)
            transparent();
    }

    if (isText) {
        const int place = lines[11].toInt();
        QString description = record.OMSCH;
        if (place > 0 && !lines[ObjectTag::DescriptionLine].isEmpty())
            description = CaseOf(lines[48] == QLatin1String("1") ? record.OMSCH
                                                                 : lines[ObjectTag::DescriptionLine],
                                 lines[12]);
        description = description.trimmed();
        // Both callers pass the description alone when value is empty, so the layout is then set
        // to one line to match.
        const auto twoLines = [this, &value](const QString& text) {
            m_Control.setProperty(ObjectProperty::TextLayout, value.isEmpty() ? kTextOneLine : kTextTwoLines,
                                  Write::Live);
            m_Control.setText(text, Write::Live);
        };
        switch (place) {
        case 0:
            m_Control.setText(value, Write::Live);
            break;
        case 1:
            m_Control.setProperty(ObjectProperty::TextLayout, kTextOneLine, Write::Live);
            m_Control.setText(description + QLatin1Char(' ') + value, Write::Live);
            break;
        case 2:
            twoLines(value.isEmpty() ? description : value + QLatin1Char('\n') + description);
            break;
        case 3:
            m_Control.setProperty(ObjectProperty::TextLayout, kTextOneLine, Write::Live);
            m_Control.setText(value + QLatin1Char(' ') + description, Write::Live);
            break;
        case 4:
            twoLines(value.isEmpty() ? description : description + QLatin1Char('\n') + value);
            break;
        default:
            break;
        }
    }
    // This has to come last, because the property and text writes above go to the object that is
    // current in the control.
    Advance();
    return true;
}
