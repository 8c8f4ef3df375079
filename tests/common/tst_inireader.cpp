/*
 * Checks CIniReader against real ini files: each test writes bytes into a temporary directory,
 * points a reader at the path and compares what comes back. The table-driven test flattens the
 * key/value list to one string, so a row can state keys, values and order together. The other
 * tests cover absent files, single lookups, writing, a size limit and how long returned pointers
 * stay usable. Getters hand out pointers to containers that the reader refills, so the order of
 * calls matters wherever a pointer is kept.
 */
#include "common/CIniReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Joins pairs as key|value with semicolons. An empty list gives an empty string, while one pair
// with empty key and value gives "|", so the two cases stay distinct.
QString pairsOf(const std::vector<CIniKeyValue>& pairs)
{
    QStringList out;
    for (const CIniKeyValue& pair : pairs)
        out << pair.GetKey() + QLatin1Char('|') + pair.GetValue();
    return out.join(QLatin1Char(';'));
}

} // namespace

class TestIniReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path, or an empty string if the file cannot be opened. Calls using the default
    // name overwrite the same file, so a reader must be finished with it before the next call.
    QString write(const QByteArray& contents, const QString& name = QStringLiteral("Modem.ini"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(contents);
        return path;
    }

private Q_SLOTS:
    // Qt Test runs keyValues once per row; the column names and types here must match its QFETCH
    // lines.
    void keyValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("pairs"); // key|value;key|value
        QTest::newRow("file order, empty value")
            << QByteArray("[Modems]\r\nHayes=ATZ\r\nAnders=\r\n") << "Modems" << "Hayes|ATZ;Anders|";
        // A line without an equals sign still yields a pair, with both key and value empty.
        QTest::newRow("line without =")
            << QByteArray("[Modems]\r\nHayes=ATZ\r\nlos\r\n") << "Modems" << "Hayes|ATZ;|";
        // Keys are listed as spelled, but each value is looked up by name without regard to case,
        // so the third pair "usr" shows AT&F1 from the first line, not its own AT&F2.
        QTest::newRow("duplicate key gives the first value")
            << QByteArray("[Modems]\r\nUSR=AT&F1\r\nZyxel=ATZ\r\nusr=AT&F2\r\n") << "Modems"
            << "USR|AT&F1;Zyxel|ATZ;usr|AT&F1";
        QTest::newRow("section case")
            << QByteArray("[MODEMS]\r\nHayes=ATZ\r\n") << "modems" << "Hayes|ATZ";
        QTest::newRow("only its own section")
            << QByteArray("[Other]\r\nA=1\r\n[Modems]\r\nHayes=ATZ\r\n[Last]\r\nB=2\r\n") << "Modems"
            << "Hayes|ATZ";
        QTest::newRow("blanks, comments and quotes")
            << QByteArray("[Modems]\r\n; list\r\n\r\n  Hayes  =  ATZ  \r\nQ=\"AT X\"\r\n") << "Modems"
            << "Hayes|ATZ;Q|AT X";
        // The literal is split before "com" because the c would otherwise be read as another hex
        // digit of the \xe9 escape.
        QTest::newRow("code page 1252")
            << QByteArray("[Modems]\r\nT\xe9l\xe9" "com=AT\xa7\r\n") << "Modems"
            << QString::fromUtf8("Télécom|AT§");
        QTest::newRow("value cut to 254")
            << QByteArray("[Modems]\r\nLong=") + QByteArray(300, 'x') + "\r\n" << "Modems"
            << "Long|" + QString(254, 'x');
        QTest::newRow("missing section") << QByteArray("[Other]\r\nA=1\r\n") << "Modems" << "";
        QTest::newRow("unix line ends") << QByteArray("[Modems]\nHayes=ATZ\n") << "Modems" << "Hayes|ATZ";
    }
    void keyValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, pairs);
        CIniReader reader(write(file));
        const std::vector<CIniKeyValue>* result = reader.getSectionKeyValues(section);
        QVERIFY(result);
        QCOMPARE(pairsOf(*result), pairs);
    }

    void missingFile()
    {
        CIniReader reader(m_dir.filePath("absent.ini"));
        QVERIFY(reader.getSectionKeyValues("Modems")->empty());
        QVERIFY(reader.getSectionNames()->isEmpty());
        QCOMPARE(reader.getKeyValue("Hayes", "Modems"), QString());
        QVERIFY(!reader.sectionExists("Modems"));
    }

    void singleValuesAndSections()
    {
        // [a] repeats [A] in another case: lookups stop at the first, giving "v" rather than
        // "later", yet both names are listed. A section without keys does not count as existing,
        // while [b] does, although its only value is empty.
        CIniReader reader(write("[A]\r\nk=v\r\n[Empty]\r\n[b]\r\nx=\r\n[a]\r\nk=later\r\n"));
        QCOMPARE(reader.getKeyValue("K", "a"), QString("v"));
        QCOMPARE(reader.getKeyValue("none", "A"), QString());
        QVERIFY(reader.sectionExists("a"));
        QVERIFY(reader.sectionExists("B"));
        QVERIFY(!reader.sectionExists("Empty"));
        QVERIFY(!reader.sectionExists("c"));
        QCOMPARE(*reader.getSectionNames(), QStringList({"A", "Empty", "b", "a"}));
        QCOMPARE(*reader.getSectionData("A"), QStringList({"k=v"}));
    }

    void writesKeys()
    {
        const QString path = write("[Modems]\r\nHayes=ATZ\r\n");
        CIniReader reader;
        reader.setINIFileName(path);
        // The arguments run value, key, section, and a nonzero result means success.
        QVERIFY(reader.setKey("AT&F", "USR", "Modems") != 0);
        // Matches the existing Hayes entry despite the different case, so its value is replaced in
        // place and the section ends with two pairs, not three.
        QVERIFY(reader.setKey("ATZ0", "hayes", "MODEMS") != 0);
        QVERIFY(reader.setKey("1", "Key", "New") != 0);
        const auto* pairs = reader.getSectionKeyValues("Modems");
        QCOMPARE(pairs->size(), std::size_t(2));
        QCOMPARE(pairs->at(0).GetValue(), QString("ATZ0"));
        QCOMPARE(pairs->at(1).GetKey() + "=" + pairs->at(1).GetValue(), QString("USR=AT&F"));
        QCOMPARE(reader.getKeyValue("key", "new"), QString("1"));
        // The parent folder does not exist, so the write has to fail and return 0.
        CIniReader readOnly(m_dir.filePath("no/such/folder/x.ini"));
        QCOMPARE(readOnly.setKey("v", "k", "s"), 0L);
    }

    void sectionCutAtBuffer()
    {
        // 30 lines of 99 characters ("Kxx=" and 95 more) with their zeros: 19 fit whole in 2000.
        QByteArray file("[Big]\r\n");
        for (int i = 0; i < 30; ++i)
            file += "K" + QByteArray::number(10 + i) + "=" + QByteArray(95, 'v') + "\r\n";
        CIniReader reader(write(file));
        const QStringList* lines = reader.getSectionData("Big");
        // Each line takes 100 characters with its zero, so 19 use 1900. A twentieth would fill all
        // 2000 and is expected to be dropped whole, leaving K10 to K28.
        QCOMPARE(lines->size(), 19);
        QVERIFY(lines->last().startsWith("K28="));
        QCOMPARE(lines->last().size(), 99);
        QCOMPARE(reader.getSectionKeyValues("Big")->size(), std::size_t(19));
    }

    void containersAreRefilledAndOwnedPerReader()
    {
        CIniReader reader(write("[A]\r\na=1\r\nb=2\r\n[B]\r\nc=3\r\n"));
        const QStringList* lines = reader.getSectionData("A");
        QCOMPARE(*lines, QStringList({"a=1", "b=2"}));
        CIniReader copy(reader);
        // The same address comes back with new contents, so a kept pointer shows the latest
        // section asked for, not the one it was obtained for.
        QCOMPARE(reader.getSectionData("B"), lines);
        QCOMPARE(*lines, QStringList({"c=3"}));
        // The copy has its own container: its empty result must leave the list of the first reader
        // untouched.
        QVERIFY(copy.getSectionData("Missing")->isEmpty());
        QCOMPARE(*lines, QStringList({"c=3"}));
        const auto* pairs = reader.getSectionKeyValues("A");
        QCOMPARE(pairs->size(), std::size_t(2));
        // Called only for its effect: the refill empties the vector that pairs still points to.
        reader.getSectionKeyValues("Missing");
        QVERIFY(pairs->empty());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file
// rather than in a header.
QTEST_MAIN(TestIniReader)
#include "tst_inireader.moc"
