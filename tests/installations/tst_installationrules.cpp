/*
 * Checks rules that turn plain values into plain results, without a database or a main window.
 * Most tests are tables: the _data method lists the input with the expected outcome, and the
 * method of the same name runs once for each row. The folder rules build on name cleaning, since a
 * folder name starts with the cleaned installation name. Only the rename test touches the disk,
 * inside a temporary directory that is removed at the end, and its steps follow on from each
 * other.
 */
#include "installations/CleanName.h"
#include "installations/ConnectionFieldStates.h"
#include "installations/InstallationMenu.h"
#include "installations/SchemaFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Lets a list of item numbers be kept in a QVariant, which is how addColumn and QFETCH pass it
// from the table to the test.
Q_DECLARE_METATYPE(QList<unsigned>)

// The rules of the installation window that need no window: name cleaning, the schematic
// folder of an installation, the fields of each connection kind and the context menus.
class TestInstallationRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleaning_data()
    {
        // A letter from a to z in either case, a digit, a space or a round bracket stays; another
        // character becomes one space. "Één Ürk" gives two spaces, n, the space that was there, a
        // space for Ü, and rk. Spaces are neither trimmed nor merged.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("hyphen") << "De Linde-Oost" << "De Linde Oost";
        QTest::newRow("dot, three characters") << "A.B" << "A B";
        QTest::newRow("accent") << "Café" << "Caf ";
        QTest::newRow("accents and umlauts") << "Één Ürk" << "  n  rk";
        QTest::newRow("slash") << "Ab/c" << "Ab c";
        QTest::newRow("punctuation") << "Hal 3, west; 'oud'!" << "Hal 3  west   oud  ";
        QTest::newRow("brackets stay") << "Sporthal (oud) 2" << "Sporthal (oud) 2";
        QTest::newRow("path") << "../../etc\\x" << "      etc x";
        QTest::newRow("control characters") << "A\tB\nC" << "A B C";
        QTest::newRow("empty") << "" << "";
    }
    void cleaning()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(CleanName(typed), stored);
        // One character in, one character out: a replacement that dropped or merged characters
        // would shift which twelve end up in the folder name.
        QCOMPARE(CleanName(typed).size(), typed.size());
    }

    void folderNames_data()
    {
        // The leaf is the first twelve characters of the cleaned name, an underscore and the
        // number filled up with zeros to five digits. "Zwembad De Linde Oost" with 13 is cut after
        // the L: "Zwembad De L_00013". In "../../../etc" the nine dots and slashes become nine
        // spaces, and with etc that makes exactly twelve.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("leaf");
        QTest::newRow("short") << "Ketelhuis" << 12 << "Ketelhuis_00012";
        QTest::newRow("first twelve") << "Zwembad De Linde Oost" << 13 << "Zwembad De L_00013";
        QTest::newRow("separator") << "a/b" << 1 << "a b_00001";
        QTest::newRow("parent folder") << ".." << 7 << "  _00007";
        QTest::newRow("climbing") << "../../../etc" << 32000 << "         etc_32000";
    }
    void folderNames()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, leaf);
        QCOMPARE(SchemaFolder::LeafName(name, number), leaf);
        QCOMPARE(SchemaFolder::RelativePath(name, number), "InstallSchema/" + leaf);
        // Whatever the name, the folder is one level below InstallSchema.
        const QDir base(QStringLiteral("/data/ovelt"));
        // cleanPath() resolves a ".." that is still in the path, so a name that climbed would end
        // up elsewhere and the comparison would fail.
        const QString path = QDir::cleanPath(SchemaFolder::Path(name, number, base));
        QCOMPARE(path, "/data/ovelt/InstallSchema/" + leaf);
    }

    void folderRename()
    {
        QTemporaryDir dir;
        const QDir base(dir.path());
        QVERIFY(base.mkpath("InstallSchema/Ketelhuis_00012"));
        // An empty file will do, as only its name matters: it carries the number in five digits,
        // just as the folder does.
        QFile start(dir.filePath("InstallSchema/Ketelhuis_00012/Begin00012.mdp"));
        QVERIFY(start.open(QIODevice::WriteOnly));
        start.close();
        // Only the number differs, yet two things must be renamed: the folder, and the start page
        // within it. The null pointers show that a caller may leave out the two paths.
        QVERIFY(SchemaFolder::Rename("Ketelhuis", 12, "Ketelhuis", 13, nullptr, nullptr, base));
        QVERIFY(QFileInfo(dir.filePath("InstallSchema/Ketelhuis_00013")).isDir());
        QVERIFY(!QFileInfo::exists(dir.filePath("InstallSchema/Ketelhuis_00012")));
        // The start page follows the number, else the schematic is not found.
        QVERIFY(QFileInfo::exists(dir.filePath("InstallSchema/Ketelhuis_00013/Begin00013.mdp")));
        QVERIFY(!QFileInfo::exists(dir.filePath("InstallSchema/Ketelhuis_00013/Begin00012.mdp")));

        // No folder yet: nothing to do.
        QVERIFY(SchemaFolder::Rename("Nergens", 1, "Ergens", 2, nullptr, nullptr, base));
        // A folder that does not exist counts as success, and the new one is not created either.
        QVERIFY(!QFileInfo::exists(dir.filePath("InstallSchema/Ergens_00002")));

        // A folder of the new name is never replaced.
        QVERIFY(base.mkpath("InstallSchema/Bezet_00014"));
        QString from, to;
        // Ketelhuis has number 13 since the first rename. The refusal hands back both paths
        // relative to the base, ready for a message, and the old folder stays where it was.
        QVERIFY(!SchemaFolder::Rename("Ketelhuis", 13, "Bezet", 14, &from, &to, base));
        QCOMPARE(from, QString("InstallSchema/Ketelhuis_00013"));
        QCOMPARE(to, QString("InstallSchema/Bezet_00014"));
        QVERIFY(QFileInfo(dir.filePath("InstallSchema/Ketelhuis_00013")).isDir());

        // A name that climbs stays inside the tree.
        QVERIFY(SchemaFolder::Rename("Ketelhuis", 13, "../../x", 15, nullptr, nullptr, base));
        // The six characters of "../../" become six spaces, which leaves "      x" as the name and
        // a folder directly below InstallSchema.
        QVERIFY(QFileInfo(dir.filePath("InstallSchema/      x_00015")).isDir());
        // This is where the folder would have landed if the dots had been followed: two levels up
        // from InstallSchema's child is one above the temporary directory.
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("../x_00015")));
    }

    void connectionKinds_data()
    {
        // Kind 0 leaves only the serial field usable, whatever the dialler. With kind 1 the
        // dialler decides the last three fields: Sorvane has them all, Seralo has no port, Geen
        // and Fenlask have none. With kind 2 the dialler does not count, the serial field is off
        // and two labels change. For kinds 1 and 2, ownString decides whether the init field can
        // be used.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dialler");
        QTest::addColumn<bool>("ownString");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<QString>("initLabel");
        // modem number, init label, init field, modem list, serial, dialler type, password,
        // port, version
        QTest::addColumn<QList<bool>>("usable");
        QTest::newRow("direct") << 0 << "Sorvane" << true << "Modemnr." << "Initialisatie"
                                << QList<bool>{false, false, false, false, true, false, false, false, false};
        QTest::newRow("modem, own string, no dialler")
            << 1 << "Geen" << true << "Modemnr." << "Initialisatie"
            << QList<bool>{true, true, true, true, true, true, false, false, false};
        QTest::newRow("modem of the list, Sorvane")
            << 1 << "Sorvane" << false << "Modemnr." << "Initialisatie"
            << QList<bool>{true, true, false, true, true, true, true, true, true};
        QTest::newRow("modem, Seralo") << 1 << "Seralo" << true << "Modemnr." << "Initialisatie"
                                       << QList<bool>{true, true, true, true, true, true, true, false, true};
        QTest::newRow("modem, Fenlask") << 1 << "Fenlask" << true << "Modemnr." << "Initialisatie"
                                        << QList<bool>{true, true, true, true, true, true, false, false, false};
        QTest::newRow("internet, own port") << 2 << "Sorvane" << true << "IP-adres" << "Poortnummer"
                                            << QList<bool>{true, true, true, true, false, false, false, false, false};
        QTest::newRow("internet, modem of the list")
            << 2 << "Geen" << false << "IP-adres" << "Poortnummer"
            << QList<bool>{true, true, false, true, false, false, false, false, false};
    }
    void connectionKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, dialler);
        QFETCH(bool, ownString);
        QFETCH(QString, numberLabel);
        QFETCH(QString, initLabel);
        QFETCH(QList<bool>, usable);
        const auto s = ConnectionFieldStates::For(kind, dialler, ownString);
        // An unknown kind gives an empty result, so this check has to come before the fields are
        // read.
        QVERIFY(s);
        QCOMPARE(s->modemNumberLabel, numberLabel);
        QCOMPARE(s->initLabelText, initLabel);
        // The order must be the same as in the usable column, since the lists are compared by
        // position and a swap would blame the wrong field.
        const QList<bool> got{s->modemNumber, s->initLabel,       s->initField,
                              s->modemList,   s->serial,          s->diallerType,
                              s->diallerPassword, s->diallerPort, s->diallerVersion};
        QCOMPARE(got, usable);
    }
    void unknownKindChangesNothing()
    {
        // The values just outside 0 to 2 give no states at all, which tells the caller to leave
        // the fields as they are.
        QVERIFY(!ConnectionFieldStates::For(3, "Geen", true));
        QVERIFY(!ConnectionFieldStates::For(-1, "Geen", true));
    }

    void contextMenus_data()
    {
        // Page 0 looks at the connection first: with three installations, a connection leaves one
        // item out of three. Without installations a menu with a single item is chosen. Page 1
        // uses another resource, and its popup for an empty list is written with a capital I; the
        // comparison is case-sensitive, so the two texts are not interchangeable.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("count");
        QTest::addColumn<unsigned>("resource");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QList<unsigned>>("items");
        QTest::newRow("data, connected") << 0 << true << 3 << 293u << "Verbinding" << QList<unsigned>{32863};
        QTest::newRow("data") << 0 << false << 3 << 293u << "Installatie" << QList<unsigned>{32797, 32798, 32863};
        QTest::newRow("data, none") << 0 << false << 0 << 293u << "Geen installaties" << QList<unsigned>{32797};
        QTest::newRow("shadow") << 1 << true << 1 << 283u << "Installatie" << QList<unsigned>{32864, 32916};
        QTest::newRow("shadow, none") << 1 << false << 0 << 283u << "Geen Installaties" << QList<unsigned>{32797};
    }
    void contextMenus()
    {
        QFETCH(int, page);
        QFETCH(bool, connected);
        QFETCH(int, count);
        QFETCH(unsigned, resource);
        QFETCH(QString, popup);
        QFETCH(QList<unsigned>, items);
        const auto choice = InstallationMenu::For(page, connected, count);
        QCOMPARE(choice.resource, resource);
        QCOMPARE(choice.popup, popup);
        // The order of the items counts as well, since lists are compared element by element.
        QCOMPARE(choice.items, items);
    }
};

QTEST_MAIN(TestInstallationRules)
#include "tst_installationrules.moc"
