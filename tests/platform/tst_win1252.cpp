/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions, including
 * characters the code page lacks.
 */
#include "platform/Win1252.h"

#include <QTest>

class TestWin1252 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        // This includes bytes to which the code page assigns no character, such as 0x81; they too
        // must come back unchanged.
        QCOMPARE(platform::toWin1252(platform::fromWin1252(all)), all);
    }
    void knownCharacters()
    {
        QCOMPARE(platform::fromWin1252(QByteArray("\x80\xE9\x93", 3)), QString::fromUtf8("€é“"));
        QCOMPARE(platform::toWin1252(QString::fromUtf8("€ë")), QByteArray("\x80\xEB", 2));
    }
    void unrepresentableBecomesQuestionMark()
    {
        QCOMPARE(platform::toWin1252(QString::fromUtf8("a→b")), QByteArray("a?b"));
    }
};

QTEST_APPLESS_MAIN(TestWin1252)
#include "tst_win1252.moc"
