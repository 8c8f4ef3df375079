// The numeric edit box as an offscreen widget: values set, texts typed and left, letter keys,
// the number reading and the formats it takes.
#include "monitoring/CNumEdit.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class TestNumEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leaving_data();
    void leaving();
    void setValue_data();
    void setValue();
    void letterKeysRefused();
    void getValue_data();
    void getValue();
    void formats_data();
    void formats();
};

namespace {

// A box in a shown window with a second widget to move the focus to.
struct Window
{
    QWidget window;
    CNumEdit* box = new CNumEdit;
    QLineEdit* other = new QLineEdit;

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
    void type(const QString& text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    }
    void leave()
    {
        other->setFocus();
        QCoreApplication::processEvents();
    }
};

} // namespace

void TestNumEdit::leaving_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("above the range") << 0.0 << 100.0 << "%.1f" << "150" << "100.0";
    QTest::newRow("below the range") << 0.0 << 100.0 << "%.1f" << "-3" << "0.0";
    QTest::newRow("inside, rounded") << 0.0 << 100.0 << "%.1f" << "12.34" << "12.3";
    QTest::newRow("empty: 0 is never clamped") << 5.0 << 10.0 << "%.0f" << "" << "0";
    QTest::newRow("0 itself") << 5.0 << 10.0 << "%.0f" << "0" << "0";
    QTest::newRow("no number") << 5.0 << 10.0 << "%.0f" << "-" << "0";
    QTest::newRow("comma ends the number") << 0.0 << 100.0 << "%.2f" << "7,5" << "7.00";
    QTest::newRow("leading blanks") << 0.0 << 100.0 << "%.0f" << "  42" << "42";
    QTest::newRow("minimum above maximum") << 10.0 << 5.0 << "%.0f" << "7" << "5";
    QTest::newRow("minimum above maximum, low") << 10.0 << 5.0 << "%.0f" << "3" << "10";
}

// Leaving the box reads its text, clamps it (0 excepted) and shows it in the format.
void TestNumEdit::leaving()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Window w;
    QVERIFY(w.box->SetFormat(format));
    w.box->SetRange(minimum, maximum);
    w.type(typed);
    w.leave();
    QCOMPARE(w.box->text(), shown);
}

void TestNumEdit::setValue_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("default format and range") << -2147483648.0 << 2147483647.0 << 12.6 << "13";
    QTest::newRow("above") << 0.0 << 50.0 << 80.0 << "50";
    QTest::newRow("below") << 0.0 << 50.0 << -1.0 << "0";
    QTest::newRow("minimum above maximum, above it") << 10.0 << 5.0 << 7.0 << "5";
    QTest::newRow("minimum above maximum, below the minimum") << 10.0 << 5.0 << 3.0 << "10";
}

void TestNumEdit::setValue()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(QString, shown);
    CNumEdit box;
    QCOMPARE(box.GetMinimum(), -2147483648.0);
    QCOMPARE(box.GetMaximum(), 2147483647.0);
    QCOMPARE(box.GetFormat(), QString("%.0f"));
    if (minimum != box.GetMinimum())
        box.SetRange(minimum, maximum);
    box.SetValue(value);
    QCOMPARE(box.GetText(), shown);
}

// Typing 1, E, 3 leaves 13: the letter keys are refused.
void TestNumEdit::letterKeysRefused()
{
    Window w;
    w.type("1E3");
    QCOMPARE(w.box->text(), QString("13"));
    w.type("-4.5,x");
    QCOMPARE(w.box->text(), QString("-4.5,"));
    CNumEdit& ranged = w.box->SetRange(1, 9);
    QCOMPARE(&ranged, w.box);
    QCOMPARE(w.box->GetMaximum(), 9.0);
}

void TestNumEdit::getValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "7,5" << 7.0;
    QTest::newRow("decimal point") << "7.5" << 7.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("text") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign and blanks") << " -0.25 C" << -0.25;
}

// GetValue reads the text as a number, neither clamped nor checked.
void TestNumEdit::getValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    CNumEdit box;
    box.SetRange(0, 1);
    box.setText(text);
    QCOMPARE(box.GetValue(), value);
}

void TestNumEdit::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("shown"); // SetValue(3.14159) afterwards
    QTest::newRow("no decimals") << "%.0f" << true << "3";
    QTest::newRow("three decimals") << "%.3f" << true << "3.142";
    QTest::newRow("nine decimals") << "%.9f" << true << "3.141590000";
    QTest::newRow("ten decimals") << "%.10f" << false << "3.1";
    QTest::newRow("a string") << "%s" << false << "3.1";
    QTest::newRow("two arguments") << "%.1f%n" << false << "3.1";
    QTest::newRow("text around it") << "x%.1f" << false << "3.1";
    QTest::newRow("empty") << "" << false << "3.1";
}

// Only "%.Nf" is taken; any other format keeps the one before, and no format reaches printf.
void TestNumEdit::formats()
{
    QFETCH(QString, format);
    QFETCH(bool, taken);
    QFETCH(QString, shown);
    CNumEdit box;
    QVERIFY(box.SetFormat("%.1f"));
    box.setText("unchanged");
    QCOMPARE(box.SetFormat(format), taken);
    QCOMPARE(box.text(), QString("unchanged"));
    QCOMPARE(box.GetFormat(), taken ? format : QString("%.1f"));
    box.SetValue(3.14159);
    QCOMPARE(box.text(), shown);
}

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
