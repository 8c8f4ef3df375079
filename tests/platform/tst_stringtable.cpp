#include "platform/StringTable.h"

#include <QTest>

using platform::StringTable;

class TestStringTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every table compiled into the program must load without a bad line or a clash.
    void compiledTablesAreClean()
    {
        QVERIFY2(StringTable::instance().problems().isEmpty(),
                 qPrintable(StringTable::instance().problems().join('\n')));
        QVERIFY(StringTable::instance().size() > 0);
    }
    void unknownIdIsEmpty()
    {
        QVERIFY(platform::LoadString(1).isEmpty());
        QVERIFY(!StringTable::instance().contains(1));
    }
};

QTEST_APPLESS_MAIN(TestStringTable)
#include "tst_stringtable.moc"
