/*
 * Draws the library pages in code and writes them as page files. WriteAll goes through Names and
 * has Build draw each page; Build picks the drawing functions by file name, and these add objects
 * through one PageBuilder. Pipes and pumps on the schematics are plain objects, while values,
 * setpoints and zoom fields are texts with an ObjectTag. Positions are fixed page coordinates, so
 * the functions must keep clear of each other's areas.
 */
#include "resources/schemalib/LibraryPages.h"

#include "drawing/PageFile.h"
#include "resources/schemalib/PageBuilder.h"

#include <functional>

namespace {

// Red marks supply and blue return, on the schematics and in the symbols alike.
const QColor kPipeHot(200, 40, 40);
const QColor kPipeCold(40, 80, 200);
const QColor kMetal(190, 190, 190);
const QColor kButton(225, 235, 245);

// Filled by brace lists in field order, so moving a field would shift the lists below. The
// decimals are text because they go into the tag as they stand.
struct Value
{
    QString description;
    QString address;
    QString unit; // empty: the controller's own text, no unit
    QString decimals;
};

// Has no unit or decimals of its own: setpointSlots gives °C and one decimal.
struct Setpoint
{
    QString description;
    QString address;
    QString range;
};

ObjectTag::Slots valueSlots(const QString& stamp, const Value& value)
{
    ObjectTag::Slots tagLines = ObjectTag::DefaultSlots(stamp, QStringLiteral("00"));
    tagLines[ObjectTag::NameLine] = value.description;
    tagLines[ObjectTag::AddressLine] = value.address;
    tagLines[ObjectTag::DescriptionLine] = value.description;
    tagLines[12] = QStringLiteral("00");
    tagLines[13] = value.unit;
    tagLines[14] = value.unit.isEmpty() ? QStringLiteral("00") : QStringLiteral("02");
    tagLines[15] = value.decimals;
    return tagLines;
}

ObjectTag::Slots setpointSlots(const QString& stamp, const Setpoint& setpoint)
{
    ObjectTag::Slots tagLines = valueSlots(stamp, {setpoint.description, setpoint.address,
                                                   QStringLiteral("\u00b0C"), QStringLiteral("1")});
    tagLines[ObjectTag::FieldTypeLine] = QStringLiteral("01");
    tagLines[ObjectTag::SetpointTypeLine] = QStringLiteral("00");
    tagLines[ObjectTag::RangeLine] = setpoint.range;
    return tagLines;
}

// Title, sixteen zoom fields in four rows; what lies below them is the caller's.
void drawStartPage(PageBuilder& b, const QString& stamp, const QString& heading)
{
    b.text({300, 150, 9400, 600}, heading, 9, false, TextAlignment::Left);
    ObjectTag::Slots title = ObjectTag::DefaultSlots(stamp, QStringLiteral("00"));
    title[ObjectTag::SetpointTypeLine] = QStringLiteral("00");
    title[ObjectTag::NameLine] = QStringLiteral("Titel");
    title[ObjectTag::DescriptionLine] = QStringLiteral("Installatie");
    const int titleId = b.taggedText({300, 300, 9400, 650}, title, 18);
    // The call to taggedText passes no weight or alignment, so these are set afterwards through
    // the id it returned.
    b.object(titleId)->setProperty(ObjectProperty::Bold, true, Write::Saved);
    b.object(titleId)->setProperty(ObjectProperty::Alignment, int(TextAlignment::Centre),
                                   Write::Saved);
    b.line({300, 1050}, {9700, 1050}, 2);

    for (int k = 0; k < LibraryPages::kZoomFields; ++k) {
        // Columns 2375 apart with fields 2175 wide leave gaps of 200. Field k = 5 is in column 1,
        // row 1, at x 2675, y 2000; the last, k = 15, starts at y 3500 and ends at 4100, above
        // what the callers add.
        const QRectF rect(300 + (k % 4) * 2375, 1250 + (k / 4) * 750, 2175, 600);
        b.rectangle(rect, kButton, ObjectKind::RoundRectangle);
        ObjectTag::Slots zoom = ObjectTag::DefaultSlots(stamp, QStringLiteral("00"));
        zoom[ObjectTag::FieldTypeLine] = QStringLiteral("02");
        zoom[ObjectTag::SetpointTypeLine] = QStringLiteral("00");
        zoom[ObjectTag::NameLine] = QStringLiteral("Inzoom");
        zoom[ObjectTag::DescriptionLine] = QStringLiteral("Inzoom");
        // The text lies 60 inside the button on each side. Tag and hand pointer belong to this
        // text; the button behind it has neither.
        const int id = b.taggedText(rect.adjusted(60, 60, -60, -60), zoom, 10);
        b.object(id)->setProperty(ObjectProperty::Alignment, int(TextAlignment::Centre),
                                  Write::Saved);
        b.object(id)->setProperty(ObjectProperty::MousePointer, int(MousePointer::Hand),
                                  Write::Saved);
    }
}

// Stacks the values and then the setpoints in one column from the origin down. Rows are 330 high
// and 400 apart: with two values from y 4500, the first setpoint lands at 5300. An empty list
// takes no room, so callers may pass {} for either.
void drawValues(PageBuilder& b, const QString& stamp, const QPointF& origin,
                const QList<Value>& values, const QList<Setpoint>& setpoints)
{
    double y = origin.y();
    for (const Value& value : values) {
        b.taggedText({origin.x(), y, 3600, 330}, valueSlots(stamp, value));
        y += 400;
    }
    for (const Setpoint& setpoint : setpoints) {
        const int id = b.taggedText({origin.x(), y, 3600, 330}, setpointSlots(stamp, setpoint));
        b.object(id)->setProperty(ObjectProperty::TextColor, QColor(0, 0, 160), Write::Saved);
        b.object(id)->setProperty(ObjectProperty::Underline, true, Write::Saved);
        y += 400;
    }
}

// Expects one of the four subtypes that Build lets through. It looks only at the front, where 330
// adds zone 2, and at the last letter, where M gives a modulating burner and anything else a
// second stage. The addresses are complete, without the question marks of the group pages.
void drawSmallFamilyStart(PageBuilder& b, const QString& stamp, const QString& subtype)
{
    drawStartPage(b, stamp, QStringLiteral("QM7B ") + subtype);
    QList<Value> values{
        {"Buitentemperatuur", "BU:00:01", "\u00b0C", "1"},
        {"Ruimtetemperatuur zone 1", "ZO:01:01", "\u00b0C", "1"},
        {"Aanvoertemperatuur zone 1", "ZO:01:02", "\u00b0C", "1"},
        {"Keteltemperatuur", "KE:01:01", "\u00b0C", "1"},
    };
    if (subtype.startsWith(QLatin1String("330"))) {
        values.append({"Ruimtetemperatuur zone 2", "ZO:02:01", "\u00b0C", "1"});
        values.append({"Aanvoertemperatuur zone 2", "ZO:02:02", "\u00b0C", "1"});
    }
    if (subtype.endsWith(QLatin1Char('M')))
        values.append({"Modulatie brander", "KE:01:03", "%", "0"});
    else
        values.append({"Brander trap 2", "KE:01-04", "", "0"});
    // Two columns under the zoom fields.
    const int half = int(values.size() + 1) / 2;
    // The half is rounded up, so the left column takes the odd value: 330M has 7 values, split 4
    // and 3; 320T has 5, split 3 and 2.
    drawValues(b, stamp, {300, 4350}, values.mid(0, half), {});
    drawValues(b, stamp, {5200, 4350}, values.mid(half), {});
}

void drawLargeFamilyStart(PageBuilder& b, const QString& stamp)
{
    drawStartPage(b, stamp, QStringLiteral("Brixor"));
    b.text({300, 4400, 9400, 400}, QStringLiteral("Kies een groep om het schema te openen."), 10);
}

// A heated group: supply from the left, the consumer in the middle, return below.
void drawCircuit(PageBuilder& b, const QString& consumer)
{
    // Supply runs at y 2000 and return at 4200, and the other parts are placed by these heights:
    // the pump circle starts at 1750 and is 500 high, so its centre is on the supply line.
    b.line({1000, 2000}, {8500, 2000}, 4, kPipeHot);
    b.line({1000, 4200}, {8500, 4200}, 4, kPipeCold);
    b.ellipse({2400, 1750, 500, 500}, kMetal); // pump
    b.polygon({{2500, 1850}, {2500, 2150}, {2800, 2000}}, Qt::white);
    b.polygon({{4200, 1800}, {4200, 2200}, {4600, 2000}}, kMetal); // valve
    b.polygon({{5000, 1800}, {5000, 2200}, {4600, 2000}}, kMetal);
    const QRectF body(6400, 2300, 1600, 1600);
    b.rectangle(body, kMetal);
    for (int x = 6600; x < 8000; x += 250)
        b.line({double(x), 2400}, {double(x), 3800}, 1);
    // x 8000 is the right edge of the body; short pipes join its top and bottom to the two lines.
    b.line({8000, 2000}, {8000, 2300}, 4, kPipeHot);
    b.line({8000, 3900}, {8000, 4200}, 4, kPipeCold);
    b.text({6400, 3950, 1600, 220}, consumer, 8, false, TextAlignment::Centre);
}

// Serves the Ketel pages and the Boiler page; hotWater changes only the fill of the body, and the
// flame is drawn for both. The pump sits on the return line at y 4000. The body ends at 4400, just
// above the values that drawGroupPage puts at 4500.
void drawBoiler(PageBuilder& b, bool hotWater)
{
    const QRectF body(6200, 1600, 1800, 2800);
    b.rectangle(body, hotWater ? QColor(230, 230, 240) : QColor(250, 210, 160),
                ObjectKind::RoundRectangle);
    b.polygon({{6800, 3900}, {7100, 3000}, {7400, 3900}}, QColor(255, 140, 0)); // flame
    b.line({1000, 2000}, {6200, 2000}, 4, kPipeHot);
    b.line({1000, 4000}, {6200, 4000}, 4, kPipeCold);
    b.ellipse({2400, 3750, 500, 500}, kMetal);
    b.polygon({{2500, 3850}, {2500, 4150}, {2800, 4000}}, Qt::white);
}

QString address(const QString& group, int number, QChar separator = QLatin1Char(':'))
{
    return QStringLiteral("??%1:??%2%3").arg(group, separator).arg(number, 2, 10, QLatin1Char('0'));
}

// The first three values go left, the rest right with the setpoint below them. Radgroep has five,
// so its setpoint is third in the right column, at y 5300; Boiler has three, so its setpoint
// stands there alone at 4500. The picture above comes from drawCircuit or drawBoiler.
void drawGroupPage(PageBuilder& b, const QString& stamp, const QString& heading,
                   const QString& group, const QList<Value>& values, const Setpoint& setpoint)
{
    b.text({300, 150, 9400, 600}, heading, 18, true, TextAlignment::Centre);
    Q_UNUSED(group);
    drawValues(b, stamp, {1000, 4500}, values.mid(0, 3), {});
    drawValues(b, stamp, {5200, 4500}, values.mid(3), {setpoint});
}

// Each symbol draws itself in a box of 800 by 800 from the given origin and returns the ids of its
// objects, which are then grouped so that one tag covers the whole symbol. The drawing functions
// hold b by reference and are used only within this call.
void drawSymbols(PageBuilder& b, const QString& stamp)
{
    b.text({300, 150, 9400, 600}, QStringLiteral("Symbolen"), 18, true, TextAlignment::Centre);
    const ObjectTag::Slots symbolTag = ObjectTag::DefaultSlots(stamp, QStringLiteral("03"));
    struct Symbol
    {
        QString name;
        std::function<QList<int>(const QPointF&)> draw;
    };
    const QList<Symbol> symbols{
        {"Pomp",
         [&](const QPointF& o) {
             return QList<int>{
                 b.ellipse({o.x(), o.y(), 800, 800}, kMetal),
                 b.polygon({o + QPointF(200, 150), o + QPointF(200, 650), o + QPointF(650, 400)},
                           Qt::white)};
         }},
        {"Klep",
         [&](const QPointF& o) {
             return QList<int>{
                 b.polygon({o + QPointF(0, 100), o + QPointF(0, 700), o + QPointF(400, 400)},
                           kMetal),
                 b.polygon({o + QPointF(800, 100), o + QPointF(800, 700), o + QPointF(400, 400)},
                           kMetal)};
         }},
        {"Radiator",
         [&](const QPointF& o) {
             QList<int> ids{b.rectangle({o.x(), o.y(), 800, 800}, kMetal)};
             for (int x = 100; x < 800; x += 150)
                 ids.append(b.line(o + QPointF(x, 80), o + QPointF(x, 720), 1));
             return ids;
         }},
        {"Ketel",
         [&](const QPointF& o) {
             return QList<int>{
                 b.rectangle({o.x(), o.y(), 800, 800}, QColor(250, 210, 160),
                             ObjectKind::RoundRectangle),
                 b.polygon({o + QPointF(250, 700), o + QPointF(400, 250), o + QPointF(550, 700)},
                           QColor(255, 140, 0))};
         }},
        {"Boiler",
         [&](const QPointF& o) {
             return QList<int>{b.rectangle({o.x() + 150, o.y(), 500, 800}, QColor(230, 230, 240),
                                           ObjectKind::RoundRectangle),
                               b.line(o + QPointF(150, 250), o + QPointF(650, 250), 1, kPipeHot),
                               b.line(o + QPointF(150, 550), o + QPointF(650, 550), 1, kPipeCold)};
         }},
        {"Ventilator",
         [&](const QPointF& o) {
             return QList<int>{b.ellipse({o.x(), o.y(), 800, 800}, Qt::white),
                               b.line(o + QPointF(400, 50), o + QPointF(400, 750), 2),
                               b.line(o + QPointF(50, 400), o + QPointF(750, 400), 2)};
         }},
        {"Voeler",
         [&](const QPointF& o) {
             return QList<int>{b.ellipse({o.x() + 250, o.y() + 100, 300, 300}, Qt::white),
                               b.line(o + QPointF(400, 400), o + QPointF(400, 800), 2)};
         }},
        {"Warmtewisselaar",
         [&](const QPointF& o) {
             return QList<int>{
                 b.rectangle({o.x(), o.y(), 800, 800}, Qt::white),
                 b.polygon({o + QPointF(0, 0), o + QPointF(800, 800), o + QPointF(800, 0)},
                           QColor(250, 200, 200))};
         }},
        {"Leiding aanvoer",
         [&](const QPointF& o) {
             return QList<int>{
                 b.line(o + QPointF(0, 400), o + QPointF(800, 400), 4, kPipeHot),
                 b.polygon({o + QPointF(550, 250), o + QPointF(550, 550), o + QPointF(750, 400)},
                           kPipeHot)};
         }},
        {"Leiding retour",
         [&](const QPointF& o) {
             return QList<int>{
                 b.line(o + QPointF(0, 400), o + QPointF(800, 400), 4, kPipeCold),
                 b.polygon({o + QPointF(250, 250), o + QPointF(250, 550), o + QPointF(50, 400)},
                           kPipeCold)};
         }},
    };
    for (int i = 0; i < symbols.size(); ++i) {
        // Five to a row: symbol 7 is in column 2, row 1, at x 4300, y 3400. The caption starts 300
        // left of the symbol and is 1400 wide, so both have their middle at 400 from the origin;
        // it is not part of the group.
        const QPointF origin(700 + (i % 5) * 1800, 1200 + (i / 5) * 2200);
        b.group(symbols[i].draw(origin), symbolTag);
        b.text({origin.x() - 300, origin.y() + 900, 1400, 300}, symbols[i].name, 9, false,
               TextAlignment::Centre);
    }
}

} // namespace

// Each name needs a branch in Build with the same spelling, bibiliotheek included, as WriteAll
// does not look at what Build returns.
QStringList LibraryPages::Names()
{
    return {"InstalQM7B_320M.mdp", "InstalQM7B_320T.mdp", "InstalQM7B_330M.mdp",
            "InstalQM7B_330T.mdp", "BrixorQM8A.mdp",      "Luchtgroep.mdp",
            "Radgroep.mdp",        "KetelAanUit.mdp",     "KetelTweeTraps.mdp",
            "KetelModulerend.mdp", "Boiler.mdp",          "bibiliotheek.mdp"};
}

// The old content of page is dropped first, so page changes even when the result is false. The
// ending may be left out: "Boiler" and "Boiler.mdp" give the same page. Upper and lower case must
// match.
bool LibraryPages::Build(const QString& fileName, const QString& stamp, DrawingPage& page)
{
    page = DrawingPage();
    PageBuilder b(page);
    const QString name = fileName.chopped(fileName.endsWith(QLatin1String(".mdp")) ? 4 : 0);
    const QString degrees = QStringLiteral("\u00b0C");
    if (name.startsWith(QLatin1String("InstalQM7B_"))) {
        // The prefix has 11 characters, so "InstalQM7B_320M" leaves "320M". The exact check
        // matters because drawSmallFamilyStart would draw a page for any subtype.
        const QString subtype = name.mid(11);
        if (!QStringList{"320M", "320T", "330M", "330T"}.contains(subtype))
            return false;
        drawSmallFamilyStart(b, stamp, subtype);
    } else if (name == QLatin1String("BrixorQM8A")) {
        drawLargeFamilyStart(b, stamp);
    } else if (name == QLatin1String("Radgroep") || name == QLatin1String("Luchtgroep")) {
        // The two pages share the circuit, group ZO and item numbers 1 to 5 and 10; air changes
        // the texts and the setpoint range.
        const bool air = name == QLatin1String("Luchtgroep");
        drawCircuit(b, air ? QStringLiteral("Luchtbehandeling") : QStringLiteral("Radiatoren"));
        const QString group = QStringLiteral("ZO");
        const QList<Value> values =
            air ? QList<Value>{{"Toevoerluchttemperatuur", address(group, 1), degrees, "1"},
                               {"Afvoerluchttemperatuur", address(group, 2), degrees, "1"},
                               {"Buitenluchttemperatuur", address(group, 3), degrees, "1"},
                               {"Ventilator", address(group, 4, QLatin1Char('-')), "", "0"},
                               {"Klepstand", address(group, 5), "%", "0"}}
                : QList<Value>{{"Aanvoertemperatuur", address(group, 1), degrees, "1"},
                               {"Retourtemperatuur", address(group, 2), degrees, "1"},
                               {"Ruimtetemperatuur", address(group, 3), degrees, "1"},
                               {"Pomp", address(group, 4, QLatin1Char('-')), "", "0"},
                               {"Klepstand", address(group, 5), "%", "0"}};
        const Setpoint setpoint =
            air ? Setpoint{"Gewenste toevoerluchttemperatuur", address(group, 10), "10,40"}
                : Setpoint{"Gewenste ruimtetemperatuur", address(group, 10), "5,30"};
        drawGroupPage(b, stamp,
                      air ? QStringLiteral("Luchtgroep") : QStringLiteral("Radiatorgroep"), group,
                      values, setpoint);
    } else if (name.startsWith(QLatin1String("Ketel"))) {
        drawBoiler(b, false);
        const QString group = QStringLiteral("KE");
        // These three are common to the Ketel pages and fill the left column; what the branches
        // append goes to the right one.
        QList<Value> values{{"Keteltemperatuur", address(group, 1), degrees, "1"},
                            {"Retourtemperatuur", address(group, 2), degrees, "1"},
                            {"Storing", address(group, 3, QLatin1Char('-')), "", "0"}};
        QString heading;
        if (name == QLatin1String("KetelAanUit")) {
            heading = QStringLiteral("Ketel aan/uit");
            values.append({"Brander", address(group, 4, QLatin1Char('-')), "", "0"});
        } else if (name == QLatin1String("KetelTweeTraps")) {
            heading = QStringLiteral("Ketel twee traps");
            values.append({"Brander trap 1", address(group, 4, QLatin1Char('-')), "", "0"});
            values.append({"Brander trap 2", address(group, 5, QLatin1Char('-')), "", "0"});
        } else if (name == QLatin1String("KetelModulerend")) {
            heading = QStringLiteral("Ketel modulerend");
            values.append({"Brander", address(group, 4, QLatin1Char('-')), "", "0"});
            values.append({"Modulatie", address(group, 6), "%", "0"});
        } else {
            return false;
        }
        drawGroupPage(b, stamp, heading, group, values,
                      {"Gewenste keteltemperatuur", address(group, 10), "20,90"});
    } else if (name == QLatin1String("Boiler")) {
        drawBoiler(b, true);
        const QString group = QStringLiteral("BO");
        drawGroupPage(b, stamp, QStringLiteral("Boiler"), group,
                      {{"Boilertemperatuur", address(group, 1), degrees, "1"},
                       {"Laadpomp", address(group, 2, QLatin1Char('-')), "", "0"},
                       {"Circulatiepomp", address(group, 3, QLatin1Char('-')), "", "0"}},
                      {"Gewenste boilertemperatuur", address(group, 10), "40,70"});
    } else if (name == QLatin1String("bibiliotheek")) {
        drawSymbols(b, stamp);
    } else {
        return false;
    }
    return true;
}

// Makes the folder with its parents and accepts one that exists. Stops at the first page that
// cannot be written and leaves the files written before it in place.
bool LibraryPages::WriteAll(const QDir& folder, const QString& stamp, QString* error)
{
    if (!folder.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(folder.path());
        return false;
    }
    for (const QString& name : Names()) {
        DrawingPage page;
        Build(name, stamp, page);
        if (!PageFile::Write(folder.filePath(name), page, error))
            return false;
    }
    return true;
}
