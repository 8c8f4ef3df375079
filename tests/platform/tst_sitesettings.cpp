/*
 * Checks how SiteSettings treats Site.ini in a given folder: the defaults it writes when there is
 * none, the values it reads from one that exists, and the translation of port names into devices.
 * Each test, and each row of the port table, has a temporary folder of its own, so no settings
 * carry over.
 */
#include "platform/SiteSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::SiteSettings;

class TestSiteSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingFileGetsDefaultsOwnerOnly()
    {
        QTemporaryDir dir;
        const SiteSettings site(dir.path());
        QVERIFY(site.ensureExists());
        QFile file(dir.filePath("Site.ini"));
        QVERIFY(file.exists());
        // Site.ini can hold access codes, so group and others may neither read nor write it. The
        // mask leaves the owner's bits out of the comparison.
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                       | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        const auto db = site.database();
        QCOMPARE(db.driver, QString("sqlite"));
        QCOMPARE(db.file, QString("BrixorV230.sqlite"));
        QCOMPARE(db.dsn, QString("BrixorV230"));
        // A code that is not set is an empty optional, which differs from a code that is an empty
        // text.
        QVERIFY(!site.accessCode(3).has_value());
    }
    void existingFileIsLeftAlone()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("Site.ini"));
        f.open(QIODevice::WriteOnly);
        f.write("[Database]\r\nDriver=PostgreSQL\r\nHost=/tmp\r\nPort=55432\r\n[AccessCodes]\r\nLevel3=1234\r\n");
        // Closing writes out the buffered bytes; SiteSettings reads the file by its path and needs
        // them there.
        f.close();
        const SiteSettings site(dir.path());
        QVERIFY(site.ensureExists());
        // The driver name comes back in lower case whatever the spelling in the file.
        QCOMPARE(site.database().driver, QString("postgresql"));
        QCOMPARE(site.database().port, 55432);
        QCOMPARE(site.accessCode(3).value_or(""), QString("1234"));
        QVERIFY(!site.accessCode(16).has_value());
    }
    void portDevice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::newRow("mapped") << "COM1" << "/dev/ttyUSB0";
        QTest::newRow("mapped any case") << "com1" << "/dev/ttyUSB0";
        // Without a mapping, COM ports count from 1 and the serial devices from 0, so COM3 becomes
        // /dev/ttyS2.
        QTest::newRow("unmapped") << "COM3" << "/dev/ttyS2";
        QTest::newRow("path") << "/dev/pts/7" << "/dev/pts/7";
        // A name that is not of the COM form is passed on unchanged.
        QTest::newRow("other name") << "ttyACM0" << "ttyACM0";
    }
    void portDevice()
    {
        QFETCH(QString, name);
        QFETCH(QString, device);
        QTemporaryDir dir;
        QFile f(dir.filePath("Site.ini"));
        f.open(QIODevice::WriteOnly);
        f.write("[Ports]\r\nCOM1=/dev/ttyUSB0\r\n");
        f.close();
        QCOMPARE(SiteSettings(dir.path()).portDevice(name), device);
    }
};

QTEST_APPLESS_MAIN(TestSiteSettings)
#include "tst_sitesettings.moc"
