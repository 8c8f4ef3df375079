/*
 * Exercises PrivateProfile on real files in a temporary folder. Most tests put exact bytes in an
 * ini file, work on it through a profile for that path, and compare either the values read or the
 * raw bytes left on disk. Comparing bytes also pins down line endings, blank lines and the code
 * page, which the reading methods would hide.
 */
#include "platform/PrivateProfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::PrivateProfile;

class TestPrivateProfile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each call overwrites the same test.ini, so nothing of an earlier test remains. The file is
    // closed when f goes out of scope, so the contents are on disk before the caller uses the
    // path.
    QString write(const QByteArray& contents)
    {
        const QString path = m_dir.filePath(QStringLiteral("test.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contents);
        return path;
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private Q_SLOTS:
    void readRules()
    {
        const PrivateProfile ini(write("; comment\r\n[Modems]\r\n  Hayes = AT&F \r\nhayes=second\r\n"
                                       "Quoted=\"  spaced \"\r\nNoValue\r\n[other]\r\nKey=1\r\n"));
        // Section and key match in any case, blanks around the value are dropped, and the first of
        // two equal keys wins: AT&F, not second.
        QCOMPARE(ini.readString("modems", "HAYES", "x"), QString("AT&F"));
        // The quotes are removed, but the blanks between them are kept.
        QCOMPARE(ini.readString("Modems", "Quoted", "x"), QString("  spaced "));
        QCOMPARE(ini.readString("Modems", "Missing", "fallback"), QString("fallback"));
        QCOMPARE(ini.readString("Nowhere", "Hayes", "fallback"), QString("fallback"));
        QCOMPARE(ini.sectionNames(), QStringList({"Modems", "other"}));
        // Both spellings of the duplicate key are listed, while NoValue, having no equals sign, is
        // not a key.
        QCOMPARE(ini.keyNames("MODEMS"), QStringList({"Hayes", "hayes", "Quoted"}));
        // Here the line without an equals sign does appear, quotes stay, and only the blanks
        // around key and value are gone.
        QCOMPARE(ini.sectionLines("Modems"), QStringList({"Hayes=AT&F", "hayes=second", "Quoted=\"  spaced \"", "NoValue"}));
    }
    void readInt_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QByteArray("42") << 42;
        QTest::newRow("trailing text") << QByteArray("12abc") << 12;
        QTest::newRow("negative") << QByteArray("-7") << -7;
        // A key that exists but holds no number gives 0; the default of 99 is only for a key that
        // is missing.
        QTest::newRow("no digits") << QByteArray("abc") << 0;
    }
    void readInt()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const PrivateProfile ini(write("[S]\r\nN=" + value + "\r\n"));
        QCOMPARE(ini.readInt("S", "N", 99), expected);
        QCOMPARE(ini.readInt("S", "Other", 99), 99);
    }
    void writeKeepsOtherLines()
    {
        const QString path = write("; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
        const PrivateProfile ini(path);
        QVERIFY(ini.writeString("a", "X", "10"));
        QVERIFY(ini.writeString("A", "z", "3"));
        QVERIFY(ini.writeString("C", "w", "4"));
        // Writing X replaces the line x=1 and takes over the new spelling. The new key z goes
        // after the last key of its section, before the blank line, and the new section C goes at
        // the end after a blank line of its own.
        QCOMPARE(read(path), QByteArray("; keep me\r\n[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n"));
        QVERIFY(ini.removeKey("A", "z"));
        QVERIFY(ini.removeSection("B"));
        // Removing B also takes the blank line that followed it, so one blank line remains between
        // A and C.
        QCOMPARE(read(path), QByteArray("; keep me\r\n[A]\r\nX=10\r\n\r\n[C]\r\nw=4\r\n"));
    }
    void writeCreatesFileAndKeepsCodePage()
    {
        const PrivateProfile ini(m_dir.filePath("new.ini"));
        QVERIFY(!ini.exists());
        QVERIFY(ini.writeString("Café", "naam", QString::fromUtf8("Zoë")));
        // The file holds one byte for é (E9) and one for ë (EB), as in Windows-1252, where UTF-8
        // would need two each.
        QCOMPARE(read(ini.path()), QByteArray("[Caf\xE9]\r\nnaam=Zo\xEB\r\n"));
        QCOMPARE(ini.readString(QString::fromUtf8("café"), "NAAM", ""), QString::fromUtf8("Zoë"));
    }
    void unwritableFolderFails()
    {
        // The parent folders do not exist and are not created by writing, so the call has to
        // report failure.
        const PrivateProfile ini(m_dir.filePath("missing/folder/x.ini"));
        QVERIFY(!ini.writeString("A", "b", "c"));
    }
};

QTEST_APPLESS_MAIN(TestPrivateProfile)
#include "tst_privateprofile.moc"
