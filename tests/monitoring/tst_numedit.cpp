// The numeric edit box as an offscreen widget: values set, texts typed and left, letter keys,
// the editing shortcuts and pasting, the number reading and the formats it takes.
#include "monitoring/CNumEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Checks the numeric box at two levels. The value, reading and format tests set up a bare CNumEdit
// in code, while the tests of leaving, keys, shortcuts and pasting put it in a shown Window and
// drive it with focus, key and menu events. Qt Test runs a test once for each row its _data
// function adds, and every row builds a new box, so range, format and undo history never carry
// over. The application's clipboard is shared, so the tests that read it set or clear it first.
class TestNumEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leaving_data();
    void leaving();
    void setValue_data();
    void setValue();
    void letterKeysRefused();
    void lettersWithModifiers_data();
    void lettersWithModifiers();
    void editingShortcuts();
    void paste_data();
    void paste();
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
        // The layout hands both widgets to the window as children, so the window member deletes
        // them when it is destroyed and no delete is needed here.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        // Keyboard focus follows the active window, and leave() and key() both depend on focus
        // really moving.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
    // Goes through key events, so the box can refuse characters; setText would bypass that. The
    // focus stays in the box, which leave() needs in order to take it away.
    void type(const QString& text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    }
    void leave()
    {
        other->setFocus();
        // Handles events still pending from the focus change before the caller reads the text.
        QCoreApplication::processEvents();
    }
    // A key typed to the box while it has the focus, as the keyboard gives it.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // When the box already has the focus this changes nothing, so cursor and selection survive
        // from one key() call to the next.
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // The box's context menu, opened as a right click opens it, and its item clicked.
    bool chooseFromMenu(const QString& text)
    {
        // The event is sent directly, and the lookup below needs the menu to be still open when
        // sendEvent returns. False means no menu, no such item or a disabled item.
        const QPoint at = box->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QAction* item = nullptr;
        // Menu texts can carry their shortcut after a tab, so only the part before it is compared.
        for (QAction* a : menu->actions())
            if (a->text().section('\t', 0, 0) == text)
                item = a;
        if (!item || !item->isEnabled()) {
            // An open popup would keep taking the input meant for the box.
            menu->close();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return true;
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
    // With bounds 10 and 5, the value 7 breaks both and the maximum wins, giving 5; 3 breaks only
    // the minimum and becomes 10. These two rows pin the order of the checks: testing the minimum
    // first would turn 7 into 10.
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
    // The first row keeps the range the box starts with, so that default is tested too. Only the
    // minimum is compared: a row with the default minimum must also use the default maximum.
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
    // The comma is accepted as a key although reading stops at it; only the x is dropped.
    QCOMPARE(w.box->text(), QString("-4.5,"));
    // SetRange returns the box itself, so calls can be chained.
    CNumEdit& ranged = w.box->SetRange(1, 9);
    QCOMPARE(&ranged, w.box);
    QCOMPARE(w.box->GetMaximum(), 9.0);
}

void TestNumEdit::lettersWithModifiers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("a") << int(Qt::Key_A) << Qt::KeyboardModifiers{};
    QTest::newRow("Shift+E") << int(Qt::Key_E) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Alt+X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Ctrl+B, no shortcut") << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// No letter gets into the box, whatever is held with it.
void TestNumEdit::lettersWithModifiers()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Window w;
    w.type("12");
    w.key(Qt::Key(key), modifiers);
    QCOMPARE(w.box->text(), QString("12"));
}

// Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+Z do in the box what they do in every edit box.
void TestNumEdit::editingShortcuts()
{
    Window w;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    w.box->SetFormat("%.1f");
    w.box->SetValue(20);
    w.box->setFocus();
    // Starts without a selection, so the one checked next can only come from Ctrl+A.
    w.box->deselect();
    w.key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w.box->selectedText(), QString("20.0"));
    w.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QString("20.0"));
    QCOMPARE(w.box->text(), QString("20.0"));

    // End drops the selection and puts the cursor behind the last 0; Shift+Left then selects just
    // that 0 for the cut.
    w.key(Qt::Key_End);
    w.key(Qt::Key_Left, Qt::ShiftModifier);
    w.key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w.box->text(), QString("20."));
    QCOMPARE(clipboard->text(), QString("0"));
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.box->text(), QString("20.0"));
    QCOMPARE(w.box->selectedText(), QString("0")); // the cut text comes back selected

    // Without this the 5 would replace the selected 0 and give 20.5 instead of 20.05.
    w.key(Qt::Key_End);
    QTest::keyClicks(w.box, "5");
    QCOMPARE(w.box->text(), QString("20.05"));
    w.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.box->text(), QString("20.0"));
}

void TestNumEdit::paste_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown"); // the box held "20" selected
    const struct
    {
        const char* name;
        const char* clipboard;
        const char* shown;
    } texts[] = {
        {"a number", "12.5", "12.5"},
        {"a negative number", "-3", "-3"},
        {"a cell with its line end", " 21\n", "21"},
        {"a text", "twintig", "20"},
        {"a number with letters", "12abc", "20"},
        {"an exponent", "1e3", "20"},
        {"a decimal comma", "7,5", "20"},
        {"a sign alone", "-", "20"},
        {"nothing", "", "20"},
    };
    // Crosses three ways of pasting with nine texts, 27 rows in all.
    for (const char* way : {"Ctrl+V", "Shift+Insert", "menu"})
        for (const auto& t : texts)
            QTest::addRow("%s, %s", way, t.name) << way << t.clipboard << t.shown;
}

// A pasted number goes in as typed; a text that is no number is refused, as a typed letter is.
void TestNumEdit::paste()
{
    QFETCH(QString, way);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    Window w;
    QGuiApplication::clipboard()->setText(clipboard);
    w.type("20");
    // An accepted paste replaces the whole text, and a refused one must leave 20 standing.
    w.box->selectAll();
    if (way == "Ctrl+V")
        w.key(Qt::Key_V, Qt::ControlModifier);
    else if (way == "Shift+Insert")
        w.key(Qt::Key_Insert, Qt::ShiftModifier);
    else if (!w.chooseFromMenu(QLineEdit::tr("&Paste")))
        QVERIFY(clipboard.isEmpty()); // nothing to paste: the item is off
    QCOMPARE(w.box->text(), shown);
    // Any other text means the paste was accepted, and a single undo must then restore 20. An
    // accepted row must therefore not expect 20 itself.
    if (shown != "20") {
        w.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.box->text(), QString("20"));
    }
}

void TestNumEdit::getValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "7,5" << 7.0;
    QTest::newRow("decimal point") << "7.5" << 7.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // Reading takes the longest start that forms a number, so the unfinished exponent is left off.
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
    // Most rows lie outside this range on purpose: 1000 and -0.25 must come back unclamped.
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
    // The precision is a single digit, so 9 is the most decimals taken. Refused rows show 3.1
    // because the earlier "%.1f" still applies.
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
    // Not a number, so any reformatting by SetFormat would show; a new format takes effect only at
    // the next SetValue.
    box.setText("unchanged");
    QCOMPARE(box.SetFormat(format), taken);
    QCOMPARE(box.text(), QString("unchanged"));
    QCOMPARE(box.GetFormat(), taken ? format : QString("%.1f"));
    box.SetValue(3.14159);
    QCOMPARE(box.text(), shown);
}

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
