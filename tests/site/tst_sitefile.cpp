// Site files for brixor-sim: what a good text puts in the controller's store, the message a bad
// one gives, and a site controller on a TCP line answering the program's link: values that move
// with time, a written value that stops moving, a missing function and the requests of the
// later screens.
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FunctionRecord.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "simulator/ClockScale.h"
#include "simulator/ControllerSim.h"
#include "simulator/Simulator.h"
#include "simulator/SiteController.h"
#include "simulator/SiteFile.h"
#include "support/SiteLine.h"

#include <QTemporaryDir>
#include <QTest>

using sim::SiteDescription;
using sim::SiteFile;

namespace {

// Only a label: no file of this name is opened. The parser puts it before its messages, which is
// why the expected ones begin with "site.txt:" and a line number.
const QString kName = QStringLiteral("site.txt");

// The controller's store after the site's first controller was installed in it.
struct Installed
{
    // Declared before the controller, which is constructed with it; members are initialised in
    // this order and destroyed in reverse.
    sim::FunctionStore store;
    sim::ControllerSim controller{store};
    std::shared_ptr<sim::SiteController> site;
};

std::unique_ptr<Installed> install(const SiteDescription::Controller& c)
{
    // Made on the heap and handed on by pointer, so the store given to the controller keeps its
    // address.
    auto i = std::make_unique<Installed>();
    i->site = std::make_shared<sim::SiteController>(c, platform::Clock::now());
    i->site->install(i->controller);
    return i;
}

QStringList fields(const sim::SimFunction& f)
{
    return {f.description, f.value3, f.value4, f.input3, f.input4, f.headerLeft, f.headerRight};
}

// A controller of the site on a TCP line and the program's link to it.
struct Line
{
    // Has to stand before link, which is a reference obtained from it.
    SiteLine line;
    comm& link = line.link();
    QString model;
    QString firmware;

    // Parses the text, takes its first controller only and opens a line to it. Model and firmware
    // are kept because each request passes them to the link.
    static std::unique_ptr<Line> open(const QString& text)
    {
        SiteDescription site;
        QString error;
        // This helper returns a value, so QVERIFY, which leaves a function with a plain return,
        // cannot be used; qFatal ends the whole run with the message instead.
        if (!SiteFile::parse(text, kName, &site, &error, platform::Clock::now()))
            qFatal("site: %s", qPrintable(error));
        const SiteDescription::Controller& c = site.controllers.first();
        auto l = std::make_unique<Line>();
        l->model = c.model;
        l->firmware = c.firmware;
        if (!l->line.open(c, platform::Clock::now(), &error))
            qFatal("simulator: %s", qPrintable(error));
        return l;
    }

    // A request of the program, the id it ends with; the record as the reply left it.
    unsigned request(quint8 command, quint8 mask, FunctionRecord* r)
    {
        // Stays 0 if the link stores no id, so a test expecting 1 or an error number fails then.
        unsigned id = 0;
        link.Transact(command, mask, r, firmware, model, 0, 3, true, &id);
        return id;
    }
    QString read(const QString& address, unsigned* id = nullptr)
    {
        FunctionRecord r;
        r.FUNCTIE = address;
        const unsigned got = request(OUTP_M_RET, FieldMask::Inv3 | FieldMask::Inv4, &r);
        if (id)
            *id = got;
        return r.INV_3 + QLatin1Char('|') + r.INV_4;
    }
};

// Shifts the program's and the simulator's "now" for the lifetime of the object.
class TimeShift
{
public:
    // Remembers the offset found at the start and returns to it even when a failed check leaves
    // the test early.
    TimeShift() : m_previous(platform::Clock::offsetSeconds()) {}
    ~TimeShift() { platform::Clock::setOffsetSeconds(m_previous); }
    // Counts from the remembered offset, not from the last call: to(100) followed by to(250)
    // stands at 250 seconds, not at 350.
    void to(qint64 seconds) { platform::Clock::setOffsetSeconds(m_previous + seconds); }

private:
    qint64 m_previous;
};

// The values the time tests count on: the ramp climbs from 0 to 100 in 1000 seconds, the cycle
// shows each text for 100 seconds, the wave swings 10 around 50 in 400 seconds, and the last
// function stands still. Changing a number here changes the expected texts in those tests.
const char* kMoving = "[controller Ketel]\n"
                      "model = QM8A\n"
                      "firmware = 5.00\n"
                      "[subsystem 1]\n"
                      "[subgroup KE:01]\n"
                      "01 | RAMP      | @ramp 0 100 1000 0 | @cycle 100 Aan Uit Auto\n"
                      "02 | GOLF      | @wave 50 10 400 0\n"
                      "03 | VAST      | 12.5\n";

} // namespace

// Qt Test runs each private slot, with the slot of the same name ending in _data giving the rows.
// The goodText and badText tests, with the two that read files, stop at the parsed description or
// the filled store; the others send requests through the program's link to a running simulator.
class TestSiteFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goodText_data();
    void goodText();
    void badText_data();
    void badText();
    void readsAFile();
    void exampleSite();
    void valuesMoveOverTime();
    void writtenValueStopsMoving();
    void missingFunction_data();
    void missingFunction();
    void trendLogger();
    void failingReads_data();
    void failingReads();
    void refusedFunctionAndCountForm();
    void laterScreensRequests_data();
    void laterScreensRequests();
};

void TestSiteFile::goodText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address"); // store address after install
    QTest::addColumn<QStringList>("fields");

    // Has no subsystem of its own, so rows can end here to see what a controller's store holds
    // without one, or add further controller keys first.
    const QString head = QStringLiteral("[controller Ketel]\nmodel = QM8A\nfirmware = 5.00\n");
    QTest::newRow("every field of a function")
        << head + "[subsystem 1]\n[subgroup KE:01]\n"
                  "01 | AANVOER | 71.5 | 75.0 | AI:01:01 | DI:01:02 | Gemeten | Gewenst\n"
        << "00KE:01:01"
        << QStringList{"AANVOER", "71.5", "75.0", "AI:01:01", "DI:01:02", "Gemeten", "Gewenst"};
    // The bare "02" has to be accepted too: a line with only its number is a whole function.
    QTest::newRow("fields left out stay empty")
        << head + "[subsystem 1]\n[subgroup KE:01]\n01 | AANVOER\n02\n"
        << "00KE:01:01" << QStringList{"AANVOER", "", "", "", "", "", ""};
    QTest::newRow("function 00 from the subgroup's keys")
        << head + "[subsystem 1]\n[subgroup KE:01]\ndescription = Ketel 1\nmodule = KETL 2.10\n"
        << "00KE:01:00" << QStringList{"Ketel 1", "KETL", "2.10", "", "", "", ""};
    QTest::newRow("function 00 of its own keeps its texts")
        << head + "[subsystem 1]\n[subgroup KE:01]\nmodule = KETL 2.10\n00 | KETEL | X\n"
        << "00KE:01:00" << QStringList{"KETEL", "X", "2.10", "", "", "", ""};
    // Without a "connected" key the first subsystem is stored as 00, so the second one is found
    // under its own number.
    QTest::newRow("another subsystem under its number")
        << head + "[subsystem 1]\n[subsystem 2]\n[subgroup ZO:01]\n01 | ZONE | 20.0\n"
        << "02ZO:01:01" << QStringList{"ZONE", "20.0", "", "", "", "", ""};
    // Here subsystem 2 takes the place of 00, although it is not the first one in the text.
    QTest::newRow("the connected subsystem as 00")
        << head + "connected = 2\n[subsystem 1]\n[subsystem 2]\n[subgroup ZO:01]\n01 | ZONE\n"
        << "00ZO:01:01" << QStringList{"ZONE", "", "", "", "", "", ""};
    // Section names, keys and the group code may be written in either case; the store has the
    // group in capitals. Blanks around a field are dropped, so "  A  " is stored as "A".
    QTest::newRow("comments, blanks and case")
        << "# a site\n\n  ; another comment\n[Controller Ketel]\n  MODEL = qm8a  \n"
           "[SUBSYSTEM 1]\n[subgroup ke:01]\n   01|  A  |  B  \n"
        << "00KE:01:01" << QStringList{"A", "B", "", "", "", "", ""};
    QTest::newRow("@@ is a plain @")
        << head + "[subsystem 1]\n[subgroup KE:01]\n01 | MAIL | @@home\n"
        << "00KE:01:01" << QStringList{"MAIL", "@home", "", "", "", "", ""};
    // The text has no subsystem and no SE subgroup, so this function can only come from the
    // controller's key.
    QTest::newRow("the key level function from keylevel")
        << head + "keylevel = 7\n"
        << "00SE:00:03" << QStringList{"SLEUTELNIVEAU", "", "7", "", "", "", ""};
    QTest::newRow("no alarm on a controller without one")
        << head << "00AL:00:00" << QStringList{"ALARM", "Geen", "", "", "", "", ""};
    QTest::newRow("LAN addresses below firmware 4.50")
        << "[controller Oud]\nfirmware = 4.40\n[subsystem 2]\n[subsystem 5]\n"
        << "00SE:00:17" << QStringList{"HOOGSTE LAN ADRES", "Hoogste", "5", "", "", "", ""};
}

void TestSiteFile::goodText()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    QFETCH(QStringList, fields);
    SiteDescription site;
    QString error;
    // On failure prints the parser's message, which names the line of the text.
    QVERIFY2(SiteFile::parse(text, kName, &site, &error, platform::Clock::now()),
             qPrintable(error));
    QCOMPARE(site.controllers.size(), 1);
    const auto installed = install(site.controllers.first());
    const auto f = installed->store.get(address);
    // A missing address prints all that the store holds, which shows at once whether the subsystem
    // prefix or the function is wrong.
    QVERIFY2(f, qPrintable(installed->store.addresses().join(QLatin1Char(' '))));
    // The double colon is needed: QFETCH made a local variable named fields that hides the
    // function.
    QCOMPARE(::fields(*f), fields);
}

void TestSiteFile::badText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // The number in each message counts lines of the complete text, so it depends on the prefix:
    // after c the next line is 2, after g it is 4. Adding a line to either one shifts the expected
    // numbers of its rows.
    const QString c = QStringLiteral("[controller Ketel]\n");
    const QString g = c + QStringLiteral("[subsystem 1]\n[subgroup KE:01]\n");
    QTest::newRow("empty") << ""
                           << "site.txt:1: no [controller NAME] in the site";
    QTest::newRow("key before a controller")
        << "# x\nmodel = QM8A\n"
        << "site.txt:2: \"model\" stands before the first [controller NAME]";
    QTest::newRow("unknown section") << c + "[panel 1]\n"
                                     << "site.txt:2: unknown section [panel 1]";
    QTest::newRow("unclosed header") << "[controller Ketel\n"
                                     << "site.txt:1: a section header ends with \"]\"";
    QTest::newRow("nameless controller") << "[controller]\n"
                                         << "site.txt:1: a controller needs a name";
    // The names differ only in case and still count as the same.
    QTest::newRow("two controllers of one name")
        << c + "[controller ketel]\n"
        << "site.txt:2: a second controller named \"ketel\"";
    QTest::newRow("unknown controller key") << c + "colour = red\n"
                                            << "site.txt:2: unknown controller key \"colour\"";
    QTest::newRow("no key and no function") << c + "just words\n"
                                            << "site.txt:2: expected \"name = value\"";
    QTest::newRow("bad firmware") << c + "firmware = 5\n"
                                  << "site.txt:2: firmware is a version such as 5.00";
    QTest::newRow("port out of range") << c + "tcp = 70000\n"
                                       << "site.txt:2: tcp is a port number 0 to 65535";
    QTest::newRow("key level out of range") << c + "keylevel = 16\n"
                                            << "site.txt:2: keylevel is 0 to 15";
    QTest::newRow("access code with letters") << c + "accesscode = 10 40a0\n"
                                              << "site.txt:2: accesscode is a level 0 to 15";
    // The text has 15 characters, 4 blanks and 4 digits, one short of the 24 needed. With one
    // blank more it would be valid.
    QTest::newRow("network status of 23 characters")
        << c + "netstatus = Netwerk in orde    0000\n"
        << "site.txt:2: netstatus is 20 characters of description and 4 of value";
    // Eleven characters, the shortest password that is too long.
    QTest::newRow("password too long") << c + "password = 12345678901\n"
                                       << "site.txt:2: a password has at most 10 characters";
    QTest::newRow("subsystem 0") << c + "[subsystem 0]\n"
                                 << "site.txt:2: a subsystem number is 1 to 96";
    QTest::newRow("subsystem twice") << c + "[subsystem 2]\n[subsystem 2]\n"
                                     << "site.txt:3: a second subsystem 2";
    QTest::newRow("baud rate with letters") << c + "[subsystem 1]\nbaudrate = 96k\n"
                                            << "site.txt:3: baudrate is a number of up to six digits";
    QTest::newRow("subgroup outside a subsystem")
        << c + "[subgroup KL:00]\n"
        << "site.txt:2: [subgroup] stands outside a [subsystem N]";
    QTest::newRow("bad subgroup code")
        << c + "[subsystem 1]\n[subgroup KL0]\n"
        << "site.txt:3: a subgroup is a group and a two-digit number";
    QTest::newRow("group the model lacks") << c + "[subsystem 1]\n\n[subgroup XX:01]\n"
                                           << "site.txt:4: a QM8A has no group XX";
    QTest::newRow("function outside a subgroup") << c + "[subsystem 1]\n01 | A\n"
                                                 << "site.txt:3: a function line stands outside";
    QTest::newRow("one-digit function number")
        << g + "1 | A\n"
        << "site.txt:4: a function line starts with its two-digit number";
    QTest::newRow("function twice") << g + "01 | A\n01 | B\n"
                                    << "site.txt:5: a second function KE:01:01";
    // The function number counts as a field: 01 and the letters a to h make nine.
    QTest::newRow("too many fields") << g + "01|a|b|c|d|e|f|g|h\n"
                                     << "site.txt:4: a function has at most 8 fields";
    QTest::newRow("unknown moving value") << g + "01 | A | @jump 1 2\n"
                                          << "site.txt:4: unknown moving value \"@jump\"";
    QTest::newRow("wave without a period") << g + "01 | A | @wave 20 1\n"
                                           << "site.txt:4: @wave needs: middle amplitude period";
    QTest::newRow("ramp of no time") << g + "01 | A | @ramp 0 1 0\n"
                                     << "site.txt:4: the period must be more than 0 seconds";
    // 1e-20 is more than 0 and passes the check of the row before; only the lower limit of a
    // millisecond stops it.
    QTest::newRow("cycle shorter than a millisecond")
        << g + "01 | A | @cycle 1e-20 Aan Uit\n"
        << "site.txt:4: the period must be at least 0.001 seconds";
    // Just below the limit, so a comparison with a rounded period would show up here.
    QTest::newRow("wave shorter than a millisecond")
        << g + "01 | A | @wave 20 1 0.0009\n"
        << "site.txt:4: the period must be at least 0.001 seconds";
    // The moving value itself is well formed; it is its place in the description field that is
    // refused.
    QTest::newRow("a description cannot move")
        << g + "01 | @cycle 5 a b\n"
        << "site.txt:4: only the values of lines 3 and 4 can move";
    QTest::newRow("bad module") << g + "module = KETL\n"
                                << "site.txt:4: module is a code and a version";
    QTest::newRow("fails without a count") << g + "fails = 01\n"
                                           << "site.txt:4: fails is a two-digit function number";
    QTest::newRow("fails of a bad function") << g + "fails = 1 3\n"
                                             << "site.txt:4: fails is a two-digit function number";
    QTest::newRow("fails no read") << g + "fails = 01 0\n"
                                   << "site.txt:4: fails is a two-digit function number";
    QTest::newRow("trend outside an RP subgroup")
        << g + "trend = 10 5\n"
        << "site.txt:4: trend records belong to an RP subgroup";
    QTest::newRow("trend without minutes")
        << c + "[subsystem 1]\n[subgroup RP:01]\ntrend = 10\n"
        << "site.txt:4: trend is a number of records (1 to 10000)";
    // Reported at the header itself, before the subgroup has any content.
    QTest::newRow("large family logger numbered 00")
        << c + "[subsystem 1]\n[subgroup RP:00]\n"
        << "site.txt:3: a QM8A numbers the subgroups of RP from 01";
    QTest::newRow("trend of no records")
        << c + "[subsystem 1]\n[subgroup RP:01]\ntrend = 0 15\n"
        << "site.txt:4: trend is a number of records (1 to 10000)";
    QTest::newRow("refused without a number")
        << g + "refused = 5\n"
        << "site.txt:4: refused is a two-digit function number";
    QTest::newRow("unknown configuration form")
        << c + "[subsystem 1]\nconfigform = bitmap\n"
        << "site.txt:3: configform is bits or counts";
    QTest::newRow("connected to a missing subsystem")
        << "\n[controller Ketel]\nconnected = 4\n[subsystem 1]\n"
        << "site.txt:2: controller \"Ketel\" is connected to subsystem 4";
    QTest::newRow("small family with two subsystems")
        << c + "model = QM7B\n[subsystem 1]\n[subsystem 2]\n"
        << "site.txt:4: a QM7B has one subsystem";
    QTest::newRow("seralo before a controller") << "[seralo]\n"
                                                << "site.txt:1: [seralo] stands before the first";
    QTest::newRow("seralo twice") << c + "[seralo]\n[seralo]\n" << "site.txt:3: a second [seralo]";
    QTest::newRow("seralo group 09") << c + "[seralo]\n09:01 | A | 1\n"
                                     << "site.txt:3: a Seralo function is";
    QTest::newRow("seralo function 99") << c + "[seralo]\n00:99 | A | 1\n"
                                        << "site.txt:3: a Seralo function is";
    QTest::newRow("seralo function twice") << c + "[seralo]\n00:01 | A\n00:01 | B\n"
                                           << "site.txt:4: a second Seralo function MK:00:01";
    QTest::newRow("unknown seralo key") << c + "[seralo]\nmodel = X\n"
                                        << "site.txt:3: unknown seralo key \"model\"";
    QTest::newRow("two controllers on one port")
        << "[controller A]\ntcp = 5020\n[controller B]\ntcp = 5020\n"
        << "site.txt:3: a second controller on tcp port 5020";
}

void TestSiteFile::badText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    SiteDescription site;
    // One controller is put in beforehand, so that a parser clearing the description or adding to
    // it before it fails changes the count checked at the end.
    site.controllers << SiteDescription::Controller{};
    QString error;
    QVERIFY(!SiteFile::parse(text, kName, &site, &error, platform::Clock::now()));
    // The rows give only the beginning of a message; what follows may be reworded without changing
    // them.
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // A bad text leaves the description as it was.
    QCOMPARE(site.controllers.size(), 1);
}

void TestSiteFile::readsAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.site"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[controller A]\n\nfirmware = x\n");
    // Closing writes out the buffered text; without it the reader could find an empty file.
    file.close();
    SiteDescription site;
    QString error;
    QVERIFY(!SiteFile::read(path, &site, &error, platform::Clock::now()));
    QCOMPARE(error, path + QStringLiteral(":3: firmware is a version such as 5.00"));
    QVERIFY(!SiteFile::read(dir.filePath(QStringLiteral("none.site")), &site, &error,
                            platform::Clock::now()));
    // A file that cannot be opened has no line to name: the path is followed directly by the
    // reason, whose wording is left open here.
    QVERIFY2(error.startsWith(dir.filePath(QStringLiteral("none.site")) + QStringLiteral(": ")),
             qPrintable(error));
}

// The shipped example: a large-family LAN of three subsystems, a large-family controller below
// firmware 5.00 and a small-family controller.
void TestSiteFile::exampleSite()
{
    // EXAMPLE_SITE is a macro that must expand to a string literal, as QStringLiteral accepts
    // nothing else.
    SiteDescription site;
    QString error;
    QVERIFY2(SiteFile::read(QStringLiteral(EXAMPLE_SITE), &site, &error, platform::Clock::now()),
             qPrintable(error));
    QCOMPARE(site.controllers.size(), 3);
    const SiteDescription::Controller& large = site.controllers.at(0);
    QCOMPARE(large.model, QStringLiteral("QM8A"));
    QCOMPARE(large.subsystems.size(), 3);
    // A controller without a port gives 0 here and fails the comparison instead of reading an
    // empty optional.
    QCOMPARE(large.tcpPort.value_or(0), quint16(5020));
    // Subsystem 3 tells its configuration in counts.
    QVERIFY(large.subsystem(3)->countForm);
    QVERIFY(!large.subsystem(1)->countForm);
    // The large family below 5.00, with lamps, an alarm and a function it refuses.
    const SiteDescription::Controller& lamps = site.controllers.at(1);
    QCOMPARE(lamps.model, QStringLiteral("QM9B"));
    QCOMPARE(lamps.firmware, QStringLiteral("4.40"));
    QCOMPARE(lamps.subsystems.size(), 2);
    QCOMPARE(lamps.tcpPort.value_or(0), quint16(5022));
    // Goes by position: the refusing subgroup must stay the fourth of subsystem 1 in the example.
    QCOMPARE(lamps.subsystem(1)->subgroups.at(3).refused, QList<int>{5});
    const SiteDescription::Controller& small = site.controllers.at(2);
    QCOMPARE(small.model, QStringLiteral("QM7B"));
    QCOMPARE(small.subsystems.size(), 1);
    QCOMPARE(small.tcpPort.value_or(0), quint16(5021));
    // Trend loggers in subsystems 1 and 2.
    for (int n : {1, 2}) {
        const auto& groups = large.subsystem(n)->subgroups;
        const auto logger = std::find_if(groups.begin(), groups.end(), [](const auto& g) {
            return g.code == QLatin1String("RP:01");
        });
        // Has to come before the next line, which must not read through the end iterator.
        QVERIFY(logger != groups.end());
        QVERIFY(logger->trendRecords > 0);
    }
    // A Seralo stands in front of the large controller only.
    QVERIFY(large.seralo.present);
    QVERIFY(!small.seralo.present);
    // The second function in the order of the file, stored with its full address before its texts.
    QCOMPARE(large.seralo.functions.at(1),
             (QStringList{QStringLiteral("MK:00:01"), QStringLiteral("BUITENTEMPERATUUR"), QStringLiteral("7.5")}));
    for (const auto& c : site.controllers) {
        // Ovelt can raise the key level and set it back with the codes the site gives.
        QVERIFY(c.accessCodes.contains(10));
        // keyLevel is the level the controller starts with; without a code for it the program
        // could go up to level 10 but not back.
        QVERIFY(c.accessCodes.contains(c.keyLevel));
    }
}

// A function the controller refuses to show, a subsystem that tells its subgroups in counts,
// and an alarm function that says "Alarm" without standing in the alarm list.
void TestSiteFile::refusedFunctionAndCountForm()
{
    auto l = Line::open(QStringLiteral("[controller Ketel]\nmodel = QM8A\nfirmware = 5.00\n"
                                       "[subsystem 1]\nconfigform = counts\n"
                                       "[subgroup AL:00]\n00 | ALARM | Alarm\n"
                                       "[subgroup ZO:01]\nrefused = 02\n01 | A | 1\n02 | B | 2\n"
                                       "[subgroup ZO:02]\n01 | C | 3\n"));
    unsigned id = 0;
    QCOMPARE(l->read(QStringLiteral("ZO:01:01"), &id), QStringLiteral("1|"));
    l->read(QStringLiteral("ZO:01:02"), &id);
    // A refused function has its own number and is not reported as missing, which in frames would
    // be 60990.
    QCOMPARE(id, 63054u);
    FunctionRecord r;
    QCOMPARE(l->request(LEES_CNF_M_RET, 1, &r), 1u);
    // Status 01, then a count per group: AL (index 4) one, ZO (index 1) two.
    QCOMPARE(r.TEKST.mid(2, 2), QStringLiteral("01"));
    // Two digits for each of the group indexes 0 to 4: 00, 02, 00, 00, 01.
    QCOMPARE(r.TEKST.mid(4, 10), QStringLiteral("0002000001"));
    FunctionRecord alarm;
    QCOMPARE(l->request(DISP_AL_M_RET, 0, &alarm), 1u);
    // The first entry is already the alarm function that closes the list, so no other function was
    // reported in alarm.
    QVERIFY2(alarm.TEKST.startsWith(QStringLiteral("00AL:00:00")), qPrintable(alarm.TEKST));
}

void TestSiteFile::valuesMoveOverTime()
{
    // Made before the line, so that it is destroyed after it: the clock goes back only when the
    // simulator is gone.
    TimeShift time;
    auto l = Line::open(QString::fromLatin1(kMoving));
    // The site was opened at this same offset, so no time has passed: the ramp is at its start,
    // the cycle at its first text and the wave at its middle.
    QCOMPARE(l->read(QStringLiteral("KE:01:01")), QStringLiteral("0|Aan"));
    QCOMPARE(l->read(QStringLiteral("KE:01:02")), QStringLiteral("50|"));
    // A tenth of the ramp gives 10, one full step of the cycle gives the second text, and a
    // quarter of the wave's 400 seconds is its top, 50 + 10 = 60.
    time.to(100);
    QCOMPARE(l->read(QStringLiteral("KE:01:01")), QStringLiteral("10|Uit"));
    QCOMPARE(l->read(QStringLiteral("KE:01:02")), QStringLiteral("60|"));
    // A quarter of the ramp is 25; 250 / 100 is two whole steps, so the third text shows.
    time.to(250);
    QCOMPARE(l->read(QStringLiteral("KE:01:01")), QStringLiteral("25|Auto"));
    QCOMPARE(l->read(QStringLiteral("KE:01:03")), QStringLiteral("12.5|"));
    // For the ramp 1300 - 1000 leaves 300 seconds, which is 30. The cycle has made 13 steps, and
    // 13 modulo 3 is 1, the second text.
    time.to(1300);
    // The ramp starts over after its period; the cycle keeps stepping through its texts.
    QCOMPARE(l->read(QStringLiteral("KE:01:01")), QStringLiteral("30|Uit"));
    // The clock the connect compares with the PC's.
    const QString clock = l->read(QStringLiteral("KL:00:00"));
    const QString now = platform::Clock::now().toString(QStringLiteral("HH:mm"));
    QVERIFY2(clock == now + QLatin1Char('|') ||
                 clock ==
                     platform::Clock::now().addSecs(-60).toString(QStringLiteral("HH:mm")) + '|',
             qPrintable(clock));
    QCOMPARE(l->read(QStringLiteral("KL:00:01")),
             platform::Clock::now().toString(QStringLiteral("dd:MM|yyyy")));
}

void TestSiteFile::writtenValueStopsMoving()
{
    TimeShift time;
    auto l = Line::open(QString::fromLatin1(kMoving));
    FunctionRecord w;
    w.FUNCTIE = QStringLiteral("KE:01:01");
    w.INV_3 = QStringLiteral("55");
    QCOMPARE(l->request(INP_M_RET, FieldMask::Inv3, &w), 1u);
    time.to(250);
    // The written line stays; the other line of the function goes on moving.
    QCOMPARE(l->read(QStringLiteral("KE:01:01")), QStringLiteral("55|Auto"));
}

void TestSiteFile::missingFunction_data()
{
    // Each row leaves out a different part of the address, the function, the subgroup or the
    // subsystem, and the last one repeats the first as a write.
    QTest::addColumn<quint8>("command");
    QTest::addColumn<QString>("address");
    QTest::newRow("read of a missing function") << quint8(OUTP_M_RET) << "KE:01:09";
    QTest::newRow("read of a missing subgroup") << quint8(OUTP_M_RET) << "ZO:05:01";
    QTest::newRow("read in a missing subsystem") << quint8(OUTP_M_RET) << "07KE:01:01";
    QTest::newRow("write of a missing function") << quint8(INP_M_RET) << "KE:01:09";
}

void TestSiteFile::missingFunction()
{
    QFETCH(quint8, command);
    QFETCH(QString, address);
    auto l = Line::open(QString::fromLatin1(kMoving));
    FunctionRecord r;
    r.FUNCTIE = address;
    // Only the row that writes needs a value; for the reads it is a leftover that does not matter.
    r.INV_3 = QStringLiteral("1");
    QCOMPARE(l->request(command, FieldMask::Inv3, &r), 60990u);
}

// "fails": the first reads of a function are answered as if it were missing, then it answers;
// in frames and on the small family's console alike.
void TestSiteFile::failingReads_data()
{
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("subgroup");
    QTest::addColumn<int>("attempts");     // the link's tries of one read
    QTest::addColumn<unsigned>("missing"); // the program's message for a missing function
    QTest::addColumn<unsigned>("good");
    // A missing function in frames is final; on the console the link tries again.
    QTest::newRow("frames") << "model = QM8A\nfirmware = 5.00\n" << "ZO:01" << 1 << 60990u << 1u;
    QTest::newRow("console") << "model = QM7B\nfirmware = 4.40\n" << "CR:01" << 3 << 63054u << 0u;
}

void TestSiteFile::failingReads()
{
    QFETCH(QString, controller);
    QFETCH(QString, subgroup);
    QFETCH(int, attempts);
    QFETCH(unsigned, missing);
    QFETCH(unsigned, good);
    // Two reads' worth of failures.
    auto l = Line::open("[controller Ketel]\n" + controller + "[subsystem 1]\n[subgroup " + subgroup +
                        "]\nfails = 01 " + QString::number(2 * attempts) + "\nfails = 02 always\n"
                        "01 | AANVOER | 20.5\n02 | POMP | Aan\n");
    QList<unsigned> first;
    QList<unsigned> second;
    // The two functions are read in turn, which shows that failures are counted for each function
    // apart: reads of 02 use up none of those of 01.
    for (int i = 0; i < 3; ++i) {
        FunctionRecord r;
        r.FUNCTIE = subgroup + QStringLiteral(":01");
        first << l->request(OUTP_M_RET, FieldMask::Inv3, &r);
        // Only the third read has a value to compare; blanks around it are ignored.
        if (i == 2)
            QCOMPARE(r.INV_3.trimmed(), QStringLiteral("20.5"));
        r.FUNCTIE = subgroup + QStringLiteral(":02");
        second << l->request(OUTP_M_RET, FieldMask::Inv3, &r);
    }
    // Comparing whole lists shows the order: two failures and then the answer, not just one
    // success somewhere.
    QCOMPARE(first, (QList<unsigned>{missing, missing, good}));
    QCOMPARE(second, (QList<unsigned>{missing, missing, missing}));
}

// An RP subgroup with trend records: request 25 sets the pointer to the oldest, request 13
// gives the records in order, the newest at the start, then -2150 (60850); a subsystem without
// records ends at once.
void TestSiteFile::trendLogger()
{
    // Three records, 15 minutes apart. The subgroup also has a function line, so records and
    // functions are seen to go together.
    auto l = Line::open(QStringLiteral("[controller Ketel]\nmodel = QM8A\nfirmware = 5.00\n"
                                       "[subsystem 1]\n[subgroup RP:01]\ntrend = 3 15\n"
                                       "02 | KANAAL 1/9 | | | 01AI:00:01 | ?\n"));
    FunctionRecord r;
    QCOMPARE(l->request(RESET_RP_PNTR_M_RET, 1, &r), 1u);
    QList<qint64> seconds;
    for (int i = 0; i < 3; ++i) {
        // The record takes the reply as well as the request, so FUNCTIE is set again before each
        // read of a trend record.
        r.FUNCTIE = QString(QChar(3));
        QCOMPARE(l->request(RAM_PLOT_M_RET, 1, &r), 1u);
        const QStringList fields = r.TEKST.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The seconds and the sixteen values of one record.
        QCOMPARE(fields.size(), 17);
        seconds << fields.first().toLongLong();
    }
    // 15 minutes are 900 seconds; the positive difference also shows that the older record comes
    // first.
    QCOMPARE(seconds[1] - seconds[0], 900);
    QCOMPARE(seconds[2] - seconds[1], 900);
    r.FUNCTIE = QString(QChar(3));
    // The fourth read of three records: the pointer is past the newest, and the end is an answer
    // of its own, not a lost line.
    QCOMPARE(l->request(RAM_PLOT_M_RET, 1, &r), 60850u);
    QCOMPARE(l->request(RESET_RP_PNTR_M_RET, 1, &r), 1u);
    r.FUNCTIE = QString(QChar(3));
    QCOMPARE(l->request(RAM_PLOT_M_RET, 1, &r), 1u);
    // After the reset the first record comes again, so reading does not use records up. The first
    // 11 characters hold the seconds, and toLongLong ignores blanks around the number.
    QCOMPARE(r.TEKST.left(11).toLongLong(), seconds[0]);
    r.FUNCTIE = QString(QChar(3));
    // The other mask has no records, although the logger of mask 1 still has two to give.
    QCOMPARE(l->request(RAM_PLOT_M_RET, 2, &r), 60850u);
}

void TestSiteFile::laterScreensRequests_data()
{
    // All rows run against the kMoving site, which has no alarm, no trend records and only the
    // subgroup KE:01; the expected answers follow from that.
    QTest::addColumn<quint8>("command");
    QTest::addColumn<quint8>("mask");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("next historical alarm") << quint8(PR_AL_LIST_M_RET) << quint8(0) << 60865u << "";
    QTest::newRow("first historical alarm")
        << quint8(SET_PTR_AL_LIST_M_RET) << quint8(1) << 60865u << "";
    // No function in alarm: the current list is the end entry, the alarm function AL:00:00.
    QTest::newRow("current alarm list")
        << quint8(DISP_AL_M_RET) << quint8(0) << 1u
        << QString("00AL:00:00  ALARM               Geen").leftJustified(58) + "01";
    // With no records the very first read ends, while the reset in the next row still succeeds.
    QTest::newRow("trend record") << quint8(RAM_PLOT_M_RET) << quint8(1) << 60850u << "";
    QTest::newRow("trend pointer reset") << quint8(RESET_RP_PNTR_M_RET) << quint8(1) << 1u << "";
    // Twenty characters of description, filled up with blanks, and four of value. The site sets no
    // netstatus, so this is the text used without one.
    QTest::newRow("network status")
        << quint8(LEES_NETSTAT) << quint8(0) << 1u << "Netwerk in orde     0000";
    QTest::newRow("summary") << quint8(GET_CNF) << quint8(0) << 1u << "KE01";
}

void TestSiteFile::laterScreensRequests()
{
    QFETCH(quint8, command);
    QFETCH(quint8, mask);
    QFETCH(unsigned, id);
    QFETCH(QString, text);
    auto l = Line::open(QString::fromLatin1(kMoving));
    FunctionRecord r;
    QCOMPARE(l->request(command, mask, &r), id);
    // The text is compared in full for the error rows too: there it has to be empty.
    QCOMPARE(r.TEKST, text);
}

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code of the test class, which is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSiteFile)
#include "tst_sitefile.moc"
