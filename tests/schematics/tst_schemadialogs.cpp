// The value entry dialog, the object settings dialog and what a dropped function becomes, on
// their own: their entry rules, control rules and the tags they write.
#include "drawing/DrawingControl.h"
#include "link/FunctionRecord.h"
#include "monitoring/CNumEdit.h"
#include "monitoring/schematics/FunctionDrop.h"
#include "monitoring/schematics/MakeSetpoint.h"
#include "monitoring/schematics/ObjectTag.h"
#include "monitoring/schematics/Setpoint.h"
#include "common/CLabel.h"
#include "platform/MessageBox.h"
#include "support/RealInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>
#include <limits>

using Lines = QMap<int, QString>;

namespace {

const QString kStamp = QStringLiteral(" V02.10.00");

// Lays the given lines over the default slots, so a row states just the lines it cares about and
// every other written line keeps its default. A key in lines is the line number in the tag; kind
// goes to DefaultSlots() and defaults to "00".
QString tagOf(const Lines& lines, const QString& kind = QStringLiteral("00"))
{
    ObjectTag::Slots tag = ObjectTag::DefaultSlots(QStringLiteral(" V01.00.00"), kind);
    for (auto it = lines.begin(); it != lines.end(); ++it)
        tag[it.key()] = it.value();
    return ObjectTag::FormatObjectTag(tag, ObjectTag::kWrittenLines);
}

// The way back from tagOf(): splits a written tag into slots that are read by line number. Tests
// compare slots instead of whole tags, so a failure can name the line that differs.
ObjectTag::Slots slotsOf(const QString& tag)
{
    ObjectTag::Slots lines;
    ObjectTag::ParseObjectTag(tag, lines);
    return lines;
}

// A text object on a page, current, with a font.
struct Page
{
    // The settings dialog gets a pointer to this control and writes font properties into it on OK.
    // A test therefore declares its Page before the dialog: locals are destroyed in reverse order,
    // so the control outlives the dialog.
    DrawingControl control;
    Page(ObjectKind kind = ObjectKind::Text)
    {
        control.newPage();
        control.createObject(kind, 100, 100, 2000, 400);
        // Text and font are set for a text object alone. Lines and rectangles stay as created, and
        // tests that need another font overwrite the property afterwards.
        if (kind == ObjectKind::Text) {
            control.setText(QStringLiteral("Eigen tekst"));
            control.setProperty(ObjectProperty::FontName, QStringLiteral("Arial"));
            control.setProperty(ObjectProperty::FontSize, 9.0);
        }
    }
};

// A connected number entry with a spin control's range and step, before it is shown.
void numberSetpoint(Setpoint& d, double minimum, double maximum, double step, const QString& format, double number)
{
    // Must run before OnInitDialog() or show(), because the dialog fills its controls from these
    // members. m_SpinShown is left to the caller; tests that use the spin control set it to 1
    // themselves.
    d.m_Kind = Setpoint::Spin;
    d.m_Connected = 1;
    d.m_Minimum = minimum;
    d.m_Maximum = maximum;
    d.m_Step = step;
    d.m_NumberFormat = format;
    d.m_Number = number;
}

// One way a person steps a number: a key typed in the box, the wheel turned over the spin
// control or a click on one of its arrows; "type N" first types N over the box's text.
bool stepBy(CNumEdit* box, QScrollBar* spin, const QString& gesture)
{
    // The names are those used in the rows of steps_data() and must match them letter for letter.
    // A key goes to the number box, while wheel and arrow gestures go to the spin control beside
    // it.
    static const QMap<QString, Qt::Key> keys{{"Up", Qt::Key_Up},
                                             {"Down", Qt::Key_Down},
                                             {"Page Up", Qt::Key_PageUp},
                                             {"Page Down", Qt::Key_PageDown}};
    if (keys.contains(gesture))
        return realinput::type(box, keys.value(gesture));
    // Only the exact text "wheel up" turns the wheel up; whatever else starts with "wheel " turns
    // it down.
    if (gesture.startsWith("wheel "))
        return realinput::wheel(spin, spin->rect().center(), gesture == "wheel up" ? 1 : -1);
    if (gesture.endsWith(" arrow")) {
        // The click lands 2 pixels below the top edge for the upper arrow and 3 pixels above the
        // full height for the lower one, halfway across the width, so it hits an arrow whatever
        // the height of the control.
        const int y = gesture == "upper arrow" ? 2 : spin->height() - 3;
        realinput::click(spin, QPoint(spin->width() / 2, y));
        return true;
    }
    if (gesture.startsWith("type ")) {
        // Ctrl+A selects what is in the box, so the characters that follow replace it. Without the
        // selection "type 25" over "20" would mix the two numbers.
        if (!realinput::type(box, Qt::Key_A, Qt::ControlModifier))
            return false;
        // "type " is five characters long, so mid(5) leaves the number: "type 25" types "25".
        QTest::keyClicks(box, gesture.mid(5));
        return true;
    }
    // An unknown gesture counts as a failure, so a misspelt name in a row stops the test in
    // QVERIFY2 instead of passing as a step that did nothing.
    return false;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for the slot of the same name without that ending, which then runs once for each
// row with a new dialog. The temporary folder is the one piece of state the tests share; it is
// removed with the object.
class TestSchemaDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    // ---- Setpoint ----

    void placement_data()
    {
        QTest::addColumn<QRect>("object");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1024, 768);
        // The dialog is 288 by 90 and goes directly under the object with the left edges aligned:
        // y = 100 + 20 = 120.
        QTest::newRow("below") << QRect(100, 100, 50, 20) << QPoint(100, 120);
        // Under the object it would end at 700 + 20 + 90 = 810, past the screen height of 768, so
        // it goes above: 700 - 90 = 610.
        QTest::newRow("above near the bottom") << QRect(100, 700, 50, 20) << QPoint(100, 610);
        // Starting at x = 900 it would end at 1188, past 1024, so it moves left until its right
        // edge meets the screen edge.
        QTest::newRow("flush right") << QRect(900, 100, 50, 20) << QPoint(1024 - 288, 120);
        // Both corrections apply independently here: x becomes 1024 - 288 = 736 and y becomes 740
        // - 90 = 650.
        QTest::newRow("bottom right corner") << QRect(1000, 740, 20, 20) << QPoint(1024 - 288, 650);
    }
    void placement()
    {
        QFETCH(QRect, object);
        QFETCH(QPoint, expected);
        QCOMPARE(Setpoint::Placement(object, QSize(288, 90), QRect(0, 0, 1024, 768)), expected);
    }

    void choices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("plain") << "Aan,Uit" << QStringList{"Aan", "Uit"};
        // An empty part between two commas is kept as an empty string. The lists of the entry
        // dialog depend on it, because they end at that part.
        QTest::newRow("empty part") << "Aan,Uit,,Auto" << QStringList{"Aan", "Uit", "", "Auto"};
        // A comma at the end closes the last part and does not start an empty one.
        QTest::newRow("last comma") << "Aan,Uit," << QStringList{"Aan", "Uit"};
        // Empty text gives an empty list, not a list holding one empty string.
        QTest::newRow("nothing") << "" << QStringList{};
    }
    void choices()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QCOMPARE(Setpoint::SplitChoices(text), parts);
    }

    void spinPositions_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("position");
        // The position is the value counted in steps: -25.0 / 0.1 = -250. The spin control holds
        // whole numbers, so decimals exist only through the step.
        QTest::newRow("minimum") << -25.0 << 0.1 << -250;
        QTest::newRow("maximum") << 105.0 << 0.1 << 1050;
        // 1.239 / 0.01 is about 123.9, and the fraction is dropped instead of rounded, which gives
        // 123.
        QTest::newRow("truncated") << 1.239 << 0.01 << 123;
        // -123.9 becomes -123. Rounding down would give -124, so this row tells truncation from
        // flooring.
        QTest::newRow("negative truncated toward zero") << -1.239 << 0.01 << -123;
        // The quotient is about 214748364700, far beyond int. It has to be limited before the
        // conversion, since converting a double that does not fit an int is undefined behaviour.
        QTest::newRow("oversized maximum") << 2147483647.0 << 0.01 << 2147483647;
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // its negation would have a wider type. A row value must have exactly the type of its
        // column.
        QTest::newRow("oversized minimum") << -2147483648.0 << 0.01 << int(-2147483647 - 1);
    }
    void spinPositions()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        QFETCH(int, position);
        QCOMPARE(Setpoint::SpinPosition(value, step), position);
    }

    void numberEntry()
    {
        Setpoint d;
        numberSetpoint(d, -25, 105, 0.1, "%.1f", 21.5);
        d.m_SpinShown = 1;
        d.m_Unit = "°C";
        d.OnInitDialog();
        // The spin control works in steps of 0.1: -25 gives -250, 105 gives 1050 and the number
        // 21.5 gives 215.
        QCOMPARE(d.spin()->minimum(), -250);
        QCOMPARE(d.spin()->maximum(), 1050);
        QCOMPARE(d.spin()->value(), 215);
        QCOMPARE(d.numberBox()->text(), QStringLiteral("21.5"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Waarde invoer"));
        // isHidden() is asked instead of isVisible() because the dialog itself is never shown
        // here: isVisible() would be false for each child, whereas isHidden() tells which ones
        // were hidden explicitly.
        QVERIFY(!d.spin()->isHidden());
        QVERIFY(d.textBox()->isHidden());
        QVERIFY(d.timePicker()->isHidden());
        QVERIFY(d.blockButton()->isHidden());
        // Moving the spin control rewrites the box through the number format: 230 * 0.1 printed
        // with "%.1f" gives "23.0". OnOK() then takes that number over into m_Number.
        d.spin()->setValue(230);
        QCOMPARE(d.numberBox()->text(), QStringLiteral("23.0"));
        d.OnOK();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.m_Number, 23.0);
    }

    void wideRanges_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        // Counted in hundredths these limits are a hundred times beyond int, yet 12.5 must still
        // map to position 1250.
        QTest::newRow("the int range in hundredths")
            << -2147483648.0 << 2147483647.0 << 0.01 << "%.2f" << 12.5 << 1250 << "12.50";
        // The limits themselves fit an int, but 25000000 / 0.01 = 2500000000 does not.
        QTest::newRow("beyond the int limits in hundredths")
            << -25000000.0 << 25000000.0 << 0.01 << "%.2f" << 12.5 << 1250 << "12.50";
        // Both ends fit an int, but the distance between them is 4294967295, which overflows it.
        QTest::newRow("the int range in whole numbers")
            << -2147483648.0 << 2147483647.0 << 1.0 << "%.0f" << 12.0 << 12 << "12";
        // The distance is exactly the largest int, so it fits by itself and overflows once a page
        // step of 1 or more is added.
        QTest::newRow("from zero to the top")
            << 0.0 << 2147483647.0 << 1.0 << "%.0f" << 12.0 << 12 << "12";
    }
    // A range reaching the int limits is shown and painted; the spin control keeps to a range
    // it can compute with, and the number box to the whole range.
    void wideRanges()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, step);
        QFETCH(QString, format);
        QFETCH(double, number);
        QFETCH(int, position);
        QFETCH(QString, shown);
        Setpoint wide;
        numberSetpoint(wide, minimum, maximum, step, format, number);
        wide.m_SpinShown = 1;
        // OnInitDialog() is not called here, so this path relies on show() to fill the controls.
        // grab() then forces a real paint, which exercises the scroll bar's drawing arithmetic
        // with these ranges.
        wide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wide));
        QVERIFY(!wide.grab().isNull());
        QScrollBar* spin = wide.spin();
        QVERIFY(spin->isVisible());
        // The first operand is widened to qint64 so that the sum is done in 64 bits; in int the
        // check would overflow on the very ranges it has to judge.
        QVERIFY(qint64(spin->maximum()) - spin->minimum() + spin->pageStep() <=
                std::numeric_limits<int>::max());
        QVERIFY(spin->minimum() <= position && position <= spin->maximum());
        QCOMPARE(spin->value(), position);
        QCOMPARE(wide.numberBox()->text(), shown);
        wide.numberBox()->setFocus();
        wide.numberBox()->selectAll();
        // 99999999999 lies above the maximum of each row. Return still accepts the dialog, and the
        // number comes back limited to the setpoint's own maximum, not to the narrower range of
        // the spin control.
        QTest::keyClicks(wide.numberBox(), "99999999999");
        QTest::keyClick(wide.numberBox(), Qt::Key_Return);
        QCOMPARE(wide.result(), int(QDialog::Accepted));
        QCOMPARE(wide.m_Number, maximum);
    }

    void lists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("result");
        // The current text is looked up in the list: "Uit" is the second entry, so index 1 is
        // selected, and OK returns the same text.
        QTest::newRow("choice") << int(Setpoint::ChoiceList) << "Uit" << QStringList{"Aan", "Uit"} << 1 << "Uit";
        // Nothing chosen: OK is refused with a message and the dialog stays.
        QTest::newRow("choice not among them") << int(Setpoint::ChoiceList) << "Auto" << QStringList{"Aan", "Uit"}
                                               << -1 << "";
        // An editable list accepts text that is not among its entries, so "Auto" passes. The index
        // in this row is not compared; that check is made for the choice list alone.
        QTest::newRow("editable") << int(Setpoint::EditableList) << "Auto" << QStringList{"Aan", "Uit"} << -1
                                  << "Auto";
    }
    void lists()
    {
        QFETCH(int, kind);
        QFETCH(QString, current);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(QString, result);
        Setpoint d;
        d.m_Kind = kind;
        d.m_Connected = 1;
        // The list stops at the empty part, so it shows "Aan" and "Uit" while "Auto" behind the
        // double comma is left out. That is why "Auto" counts as not among the choices.
        d.m_ObjectText = "Aan,Uit,,Auto";
        // Each kind of list has its own text member. Both get the same value, so one test body
        // serves both kinds and the result is read from the member that belongs to the kind.
        d.m_ChoiceListText = current;
        d.m_EditableListText = current;
        d.OnInitDialog();
        QComboBox* list = kind == Setpoint::ChoiceList ? d.choiceList() : d.editableList();
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QCOMPARE(shown, items);
        QVERIFY(!list->isHidden());
        QCOMPARE(d.windowTitle(), QStringLiteral("Waarde invoer"));
        if (kind == Setpoint::ChoiceList)
            QCOMPARE(list->currentIndex(), selected);
        // Has to exist before the click on OK, because it gathers the texts of the boxes which
        // that click brings up.
        platform::MessageBoxScript boxes;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        // An empty result in the row stands for a refused OK. result() is 0 before a dialog closes
        // as well as after a reject, so isVisible() is what shows that the dialog stayed open.
        if (result.isEmpty()) {
            QCOMPARE(boxes.texts(), QStringList{"Kies een waarde uit de lijst."});
            QVERIFY(d.isVisible());
            QCOMPARE(d.result(), 0);
            return;
        }
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(kind == Setpoint::ChoiceList ? d.m_ChoiceListText : d.m_EditableListText, result);
    }

    void blockButtonKeepsOpenedValues()
    {
        Setpoint d;
        numberSetpoint(d, 0, 100, 1, "%.0f", 20);
        d.m_Hour = 7;
        d.m_Minute = 30;
        d.m_BlockRequest = Setpoint::OfferUnblock;
        d.OnInitDialog();
        QCOMPARE(d.blockButton()->text(), QStringLiteral("Deblokkeren"));
        QVERIFY(d.blockButton()->isEnabled());
        // The controls are changed but OnOK() is not called. The block button accepts the dialog
        // without reading them, so the number stays 20 and the time 07:30.
        d.numberBox()->setText("55");
        d.timePicker()->setTime(QTime(9, 0));
        d.OnBlockButton();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.m_BlockRequest, int(Setpoint::OfferUnblock));
        QCOMPARE(d.m_Number, 20.0);
        // The members are shorts and QCOMPARE needs the same type on both sides, hence the casts.
        QCOMPARE(d.m_Hour, short(7));
        QCOMPARE(d.m_Minute, short(30));
    }

    void notConnected()
    {
        Setpoint d;
        // m_Connected is not set, and the dialog then counts as not connected: OK and the block
        // button are disabled, though the latter remains in view with its caption.
        d.m_Kind = Setpoint::Text;
        d.m_BlockRequest = Setpoint::OfferBlock;
        d.m_TextValue = "abc";
        d.OnInitDialog();
        QVERIFY(!d.okButton()->isEnabled());
        QVERIFY(!d.blockButton()->isHidden());
        QVERIFY(!d.blockButton()->isEnabled());
        QCOMPARE(d.blockButton()->text(), QStringLiteral("Blokkeren"));
        // The slot is called directly, past the disabled button. It must refuse by itself as well,
        // leaving the dialog unaccepted and the block request as it was.
        d.OnOK();
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.m_BlockRequest, int(Setpoint::OfferBlock));
    }

    void timeAndDate_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("secondsUsed");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("time") << int(Setpoint::Time) << 0 << "HH:mm" << "Tijd invoer" << "12:30";
        QTest::newRow("time with seconds") << int(Setpoint::Time) << 1 << "HH:mm:ss" << "Tijd invoer" << "12:30:45";
        QTest::newRow("date") << int(Setpoint::Date) << 0 << "dd-MM" << "Datum invoer" << "24-12";
        // The date used for this row is 31 February, which exists in no year. The picker then
        // falls back to today's date.
        QTest::newRow("invalid date") << int(Setpoint::Date) << 0 << "dd-MM" << "Datum invoer"
                                      << QDate::currentDate().toString("dd-MM");
    }
    void timeAndDate()
    {
        QFETCH(int, kind);
        QFETCH(int, secondsUsed);
        QFETCH(QString, format);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        Setpoint d;
        d.m_Kind = kind;
        d.m_Connected = 1;
        d.m_Hour = 12;
        d.m_Minute = 30;
        d.m_Seconds = 45;
        d.m_SecondsUsed = secondsUsed;
        d.m_Year = 2025;
        // Comparing with a QLatin1String compares the characters; two plain C strings would be
        // compared by address.
        d.m_Month = QTest::currentDataTag() == QLatin1String("invalid date") ? 2 : 12;
        d.m_Day = QTest::currentDataTag() == QLatin1String("invalid date") ? 31 : 24;
        // A unit is given on purpose: for times and dates its label has to stay hidden even though
        // there is text to show.
        d.m_Unit = "x";
        d.OnInitDialog();
        // The two branches have different classes, so both are cast to their common base; the
        // conditional operator could not settle on a type otherwise. The checks below need no more
        // than that base.
        QDateTimeEdit* picker = kind == Setpoint::Time ? static_cast<QDateTimeEdit*>(d.timePicker())
                                                        : static_cast<QDateTimeEdit*>(d.datePicker());
        QVERIFY(!picker->isHidden());
        QCOMPARE(picker->displayFormat(), format);
        QCOMPARE(picker->text(), shown);
        QCOMPARE(d.windowTitle(), caption);
        QVERIFY(d.unitLabel()->isHidden());
        QVERIFY(d.numberBox()->isHidden());
    }

    // ---- what a dropped function becomes ----

    void drop_data()
    {
        QTest::addColumn<QStringList>("record"); // FUNCTIE, OMSCH, INV_3, INV_4, ING_3, ING_4, KOP_L, KOP_R
        QTest::addColumn<QString>("model");
        QTest::addColumn<Lines>("expected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pointer");
        // The value with its degree sign decides the class: "21.5°C" gives type 00, range
        // "-25,103" and unit "°C". Field type 01 goes together with pointer 7, and field type 00
        // with pointer 0, throughout this table.
        QTest::newRow("temperature setpoint")
            << QStringList{"ZO:01:01", "Aanvoer", "21.5\u00b0C", "", "***", "", "Gewenst", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "00"}, {5, "-25,103"}, {6, "ZO:01:01"}, {13, "\u00b0C"}, {14, "01"}, {15, "1"},
                     {4, "ZO:01:01"}, {10, "Aanvoer"}}
            << "21.5\u00b0C" << 7;
        // One blank before the degree sign is enough to make it no temperature: the setpoint type
        // becomes 03. The text keeps the blank.
        QTest::newRow("blank before the degree sign")
            << QStringList{"ZO:01:01", "", "21.5 \u00b0C", "", "***", "", "Gewenst", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "03"}, {15, "1"}} << "21.5 \u00b0C" << 7;
        QTest::newRow("whole number")
            << QStringList{"ZO:01:01", "", "1234", "", "?", "", "Gewenst", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "03"}, {15, "0"}} << "1234" << 7;
        QTest::newRow("decimal number")
            << QStringList{"ZO:01:01", "", "1234.5", "", "?", "", "Maximum", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "03"}, {15, "1"}} << "1234.5" << 7;
        // A percentage gets type 00 like a temperature but its own range, "-100,100".
        QTest::newRow("percentage")
            << QStringList{"ZO:01:01", "", "-5 %", "", "?", "", "Minimum", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "00"}, {5, "-100,100"}} << "-5 %" << 7;
        QTest::newRow("percentage not editable")
            << QStringList{"ZO:01:01", "", "50 %", "", "AI:00:01", "", "Gewenst", ""} << "QM8A"
            << Lines{{2, "00"}, {3, "01"}, {13, "\u00b0C"}, {14, "01"}} << "50 %" << 0;
        QTest::newRow("hours and minutes")
            << QStringList{"ZO:01:01", "", "02h30m", "", "?", "", "Gewenst", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "06"}, {13, ""}, {14, "00"}} << "02h30m" << 7;
        // A begin time of a KL function is editable even with an empty input field, unlike the ZO
        // rows, which have "?" or "***" there.
        QTest::newRow("begin time")
            << QStringList{"KL:01:01", "", "07:30", "", "", "", "Begin", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "06"}, {13, ""}, {14, "00"}, {15, "1"}} << "07:30" << 7;
        QTest::newRow("on/off editable")
            << QStringList{"ZO:01:02", "", "Aan", "", "?", "", "Uit/aan", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "05"}, {5, "Aan,Uit"}, {13, ""}, {14, "00"}} << "Aan" << 7;
        QTest::newRow("on/off not editable keeps the unit lines")
            << QStringList{"ZO:01:02", "", "Aan", "", "DI:00:01", "", "Uit/aan", ""} << "QM8A"
            << Lines{{2, "00"}, {3, "01"}, {13, "\u00b0C"}, {14, "01"}} << "Aan" << 0;
        // The range lists both words of the pair in a fixed order, "Dag,Nacht", whichever of them
        // is the current value.
        QTest::newRow("day and night")
            << QStringList{"ZO:01:02", "", "Nacht", "", "***", "", "Stand", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "05"}, {5, "Dag,Nacht"}} << "Nacht" << 7;
        // The letters behind the value do not affect its class, which equals that of the plain
        // temperature, but they do remain in the text placed on the page.
        QTest::newRow("status letters dropped")
            << QStringList{"ZO:01:01", "", "21.5\u00b0C AB", "", "***", "", "Gewenst", ""} << "QM8A"
            << Lines{{2, "01"}, {3, "00"}, {5, "-25,103"}} << "21.5\u00b0C AB" << 7;
        QTest::newRow("line 4 only")
            << QStringList{"ZO:01:01", "", "", "Aan", "", "?", "", "Aan/uit"} << "QM8A"
            << Lines{{2, "01"}, {3, "05"}, {6, "ZO:01-01"}} << "Aan" << 7;
        // Two filled lines are joined with a blank, "11 21", and marked by an asterisk in the
        // reference. The result is display only, with range and unit cleared.
        QTest::newRow("both lines")
            << QStringList{"ZO:01:01", "", "11", "21", "", "", "Links", "Rechts"} << "QM8A"
            << Lines{{2, "00"}, {3, "01"}, {5, ""}, {6, "ZO:01*01"}, {13, ""}, {14, "00"}}
            << "11 21" << 0;
        // A "?" alone does not make a value editable: the header has to be a known one too, and
        // "Links" is not.
        QTest::newRow("other header")
            << QStringList{"ZO:01:01", "", "11", "", "?", "", "Links", ""} << "QM8A"
            << Lines{{2, "00"}, {3, "01"}, {13, "\u00b0C"}, {14, "01"}} << "11" << 0;
        // With model QM7A the function KL:00:00 is taken as a begin time although its header says
        // "Tijd". Leading blanks in the value do not disturb this and stay in the text. KL:00:03
        // in the next row has the same header and is not editable.
        QTest::newRow("small family clock named begin")
            << QStringList{"KL:00:00", "", "  07:00", "", "?", "", "Tijd", ""} << "QM7A"
            << Lines{{2, "01"}, {3, "06"}} << "  07:00" << 7;
        QTest::newRow("small family other clock")
            << QStringList{"KL:00:03", "", "07:00", "", "?", "", "Tijd", ""} << "QM7A"
            << Lines{{2, "00"}, {3, "01"}} << "07:00" << 0;
    }
    void drop()
    {
        QFETCH(QStringList, record);
        QFETCH(QString, model);
        QFETCH(Lines, expected);
        QFETCH(QString, text);
        QFETCH(int, pointer);
        FunctionRecord r;
        // The order of the strings in a row is the order of the fields in the record.
        // QStringList::value() gives an empty string for an index past the end instead of
        // asserting.
        for (int i = 0; i < 8; ++i)
            r.field(i) = record.value(i);
        const FunctionDrop::Result result = FunctionDrop::Classify(r, model, kStamp);
        // These four lines are the same for each row, whatever the function becomes. The loop
        // after them compares just the lines a row names, so a line that is not listed goes
        // unchecked.
        QCOMPARE(result.tag[0], kStamp);
        QCOMPARE(result.tag[1], QStringLiteral("00"));
        QCOMPARE(result.tag[18], QStringLiteral("105"));
        QCOMPARE(result.tag[16], QStringLiteral("1"));
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(result.tag[it.key()] == it.value(),
                     qPrintable(QStringLiteral("line %1: %2").arg(it.key()).arg(result.tag[it.key()])));
        QCOMPARE(result.text, text);
        QCOMPARE(result.pointer, pointer);
    }

    // ---- MakeSetpoint ----

    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("setpoint")
            << "00"
            << Lines{{2, "01"}, {3, "04"}, {4, "Gewenst"}, {5, "Aan,Uit"}, {6, "ZO:01*01"}, {7, "ZO:01:02"},
                     {8, ";"}, {9, "1"}, {10, "Aanvoer"}, {11, "03"}, {12, "02"}, {13, "K"}, {14, "02"},
                     {15, "2"}, {16, "10"}, {17, ".,"}, {18, "80"}, {19, "255000000"}, {20, "000000255"},
                     {21, "1"}, {22, "1"}, {23, "-5"}, {24, "000255000"}, {25, "001002003"}, {26, "0"},
                     {27, "1"}, {28, "010020030"}, {29, "00"}, {30, "1"}, {31, "0"}, {32, "1"},
                     {33, "Ket01KE01.mdp"}, {34, "10,350,-100,100"}, {35, "3"}, {36, "4"}, {43, "OK"},
                     {44, "Hoog"}, {45, "Laag"}, {47, "1"}, {48, "0"}};
        // A figure goes with a rectangle instead of a text object, and its values are mostly
        // zeros, so zeros have to survive as written: "000000000" must not come back as "0" or
        // empty.
        QTest::newRow("figure")
            << "02" << Lines{{2, "00"}, {3, "01"}, {29, "05"}, {18, "100"}, {23, "0"}, {19, "000000000"},
                             {20, "000000000"}, {24, "000000000"}, {25, "000000000"}, {28, "000000000"},
                             {34, "0,0,0,0"}, {11, "00"}, {12, "00"}, {14, "00"}};
    }
    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(Lines, lines);
        Page page(kind == "00" ? ObjectKind::Text : ObjectKind::Rectangle);
        // mkpath() also succeeds when the folder is already there, which matters because both rows
        // use the shared temporary folder.
        QVERIFY(QDir(m_folder.path()).mkpath("Ketelhuis_00007"));
        const QString folder = m_folder.filePath("Ketelhuis_00007");
        // Written once by the dialog, then reopened: only line 00 changes.
        MakeSetpoint first(tagOf(lines, kind), kStamp, folder, "Begin00007.mdp", &page.control);
        first.OnInitDialog();
        first.OnOK();
        QCOMPARE(first.result(), int(QDialog::Accepted));
        const QString written = first.m_Tag;
        MakeSetpoint second(written, " V09.90.00", folder, "Begin00007.mdp", &page.control);
        second.OnInitDialog();
        second.OnOK();
        ObjectTag::Slots a = slotsOf(written), b = slotsOf(second.m_Tag);
        QCOMPARE(b[0], QStringLiteral(" V09.90.00"));
        a[0] = b[0];
        for (int line = 0; line < ObjectTag::kWrittenLines; ++line)
            QVERIFY2(a[line] == b[line], qPrintable(QStringLiteral("line %1: %2 / %3").arg(line).arg(a[line], b[line])));
        // Each written line ends in CR LF, the last one included, so the number of line ends
        // equals the number of lines.
        QCOMPARE(second.m_Tag.count("\r\n"), ObjectTag::kWrittenLines);
        // The tag's own values came through the first pass.
        const ObjectTag::Slots input = slotsOf(tagOf(lines, kind));
        for (auto it = lines.begin(); it != lines.end(); ++it)
            QVERIFY2(a[it.key()] == input[it.key()] || it.key() == 10,
                     qPrintable(QStringLiteral("line %1: %2").arg(it.key()).arg(a[it.key()])));
    }

    void timeTypeFixedLines()
    {
        Page page;
        MakeSetpoint d(tagOf({{2, "01"}, {3, "06"}, {4, "Tijd"}, {5, "1,2"}, {6, "KL:00:01"}, {7, "x"},
                              {13, "K"}, {16, "3"}, {17, "ab"}}),
                       kStamp, m_folder.path(), "Begin.mdp", &page.control);
        d.OnInitDialog();
        QVERIFY(!d.range()->isEnabled());
        QVERIFY(!d.factor()->isEnabled());
        QVERIFY(d.alarm()->isHidden());
        d.OnOK();
        const ObjectTag::Slots t = slotsOf(d.m_Tag);
        const Lines fixed{{5, ""},           {7, ""},           {13, ""},  {14, ""},  {15, ""},
                          {16, ""},          {17, ""},          {18, "100"}, {19, "225000000"},
                          {20, "000000000"}, {21, "1"},         {22, "1"}, {23, "0"}, {24, "225000000"},
                          {25, "000000000"}, {26, "1"},         {27, "1"}, {29, "00"}, {31, "0"}, {32, "0"}};
        for (auto it = fixed.begin(); it != fixed.end(); ++it)
            QVERIFY2(t[it.key()] == it.value(), qPrintable(QStringLiteral("line %1: %2").arg(it.key()).arg(t[it.key()])));
    }

    void validation_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("box"); // "" closes
        // Font, function and name are all wrong here, yet one message appears: the font is checked
        // first. The next rows mend one thing at a time and show the order, with the function
        // before the name.
        QTest::newRow("short function, no font")
            << Lines{{2, "01"}, {6, "KL:00"}, {4, ""}} << "" << "Voer een lettertype in.";
        QTest::newRow("short function")
            << Lines{{2, "01"}, {6, "KL:00"}, {4, "N"}} << "Arial"
            << "Er is geen of een onvolledige functie ingevoerd.\n\rVoer een geldige functie in.";
        QTest::newRow("no name") << Lines{{2, "01"}, {6, "KL:00:01"}, {4, ""}} << "Arial" << "Voer een naam in.";
        // Field type 00 needs neither a function nor a name, so the dialog closes without a
        // message.
        QTest::newRow("value field without function or name") << Lines{{2, "00"}, {6, ""}, {4, ""}} << "Arial" << "";
    }
    void validation()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, font);
        QFETCH(QString, box);
        Page page;
        // Replaces the "Arial" that Page has set; an empty string leaves the object without a
        // font.
        page.control.setProperty(ObjectProperty::FontName, font);
        platform::MessageBoxScript boxes;
        MakeSetpoint d(tagOf(lines), kStamp, m_folder.path(), "Begin.mdp", &page.control);
        d.OnInitDialog();
        d.OnOK();
        // Comparing the whole list also proves that a refused OK shows one message and not a
        // series of them.
        QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList{} : QStringList{box});
        QCOMPARE(d.result(), box.isEmpty() ? int(QDialog::Accepted) : 0);
    }

    void controlRules_data()
    {
        QTest::addColumn<int>("fieldType");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("setpointType");
        // shown: setpoint type, zoom target, function, blockable, function 2, range, parameters
        QTest::addColumn<QString>("shown");
        // on: place, range, fill, font, factor, unit type, character replacement, rotation
        QTest::addColumn<QString>("on");
        QTest::newRow("text value") << 0 << "00" << 1 << "0010000" << "11011111";
        // Each digit stands for one widget in the order given above the column. "1011010" shows
        // setpoint type, function, blockable and range, and hides zoom target, function 2 and
        // parameters.
        QTest::newRow("text setpoint") << 1 << "00" << 0 << "1011010" << "11011111";
        // Shown and enabled are separate: the range of a time setpoint is in view, third digit
        // from the right in no case but sixth of seven, yet disabled by the second digit of
        // "10010000".
        QTest::newRow("text time setpoint") << 1 << "00" << 6 << "1011010" << "10010000";
        // For a zoom field the range is the reverse case: enabled by the second digit of
        // "01010000", but hidden.
        QTest::newRow("text zoom") << 2 << "00" << 1 << "0100001" << "01010000";
        QTest::newRow("line value") << 0 << "01" << 1 << "0010000" << "01001001";
        QTest::newRow("figure value") << 0 << "02" << 1 << "0010000" << "01101001";
        QTest::newRow("figure setpoint") << 1 << "02" << 2 << "1011010" << "01101101";
        QTest::newRow("field type 03") << 3 << "00" << 3 << "1011110" << "11011111";
    }
    void controlRules()
    {
        QFETCH(int, fieldType);
        QFETCH(QString, kind);
        QFETCH(int, setpointType);
        QFETCH(QString, shown);
        QFETCH(QString, on);
        Page page(kind == "00" ? ObjectKind::Text : kind == "01" ? ObjectKind::Line : ObjectKind::Rectangle);
        // Field and setpoint type are two-digit strings in the tag, so 1 has to be written as
        // "01".
        MakeSetpoint d(tagOf({{2, QString::asprintf("%02d", fieldType)}, {3, QString::asprintf("%02d", setpointType)},
                              {6, "KL:00:01"}, {4, "N"}},
                             kind),
                       kStamp, m_folder.path(), "Begin.mdp", &page.control);
        d.OnInitDialog();
        QVERIFY(!d.extended());
        QVERIFY(d.extendedPart()->isHidden());
        QCOMPARE(d.extendedButton()->text(), QStringLiteral("Uitgebreid >>"));
        const QList<QWidget*> shownWidgets{d.setpointType(), d.zoomTarget(), d.function(), d.blockable(),
                                           d.function2(), d.range(), d.pageParameters()};
        QString gotShown;
        // The dialog has not been shown yet, so the explicit hidden flag is read; isVisible()
        // would give zeros throughout.
        for (QWidget* w : shownWidgets)
            gotShown += w->isHidden() ? '0' : '1';
        QCOMPARE(gotShown, shown);
        const QList<QWidget*> onWidgets{d.place(), d.range(), d.fill(), d.fontGroup(), d.factor(),
                                        d.unitType(), d.replaceFrom(), d.rotation(0).edit};
        QString gotOn;
        // isEnabled() is also false for a widget inside a disabled parent, so a group that is
        // switched off as a whole counts just like a single control.
        for (QWidget* w : onWidgets)
            gotOn += w->isEnabled() ? '1' : '0';
        QCOMPARE(gotOn, on);
        // Types 00 to 02 take a minimum and a maximum, the higher ones a list of words. The time
        // type falls under the latter caption too, although its range is disabled.
        if (fieldType == 1)
            QCOMPARE(d.rangeCaption()->text(), setpointType <= 2 ? QStringLiteral("Min. en max.") : QStringLiteral("Opsomming"));
        d.OnToggleExtended();
        QVERIFY(d.extended());
        QVERIFY(!d.extendedPart()->isHidden());
        QCOMPARE(d.extendedButton()->text(), QStringLiteral("Standaard <<"));
        QVERIFY(d.headers()->isHidden());
        // Field type 03 has no radio button and is kept.
        if (fieldType == 3) {
            // None of the three radio buttons is checked, so OnOK() cannot derive the field type
            // from them and has to keep the "03" it read.
            for (int i = 0; i < 3; ++i)
                QVERIFY(!d.fieldType(i)->isChecked());
            d.OnOK();
            QCOMPARE(slotsOf(d.m_Tag)[2], QStringLiteral("03"));
        }
    }

    // "Uitgebreid >>" shows the bound values with their spin controls over the whole int range.
    void extendedViewShown()
    {
        Page page;
        MakeSetpoint d(tagOf({{2, "00"}, {6, "KL:00:01"}, {18, "2147483647"}, {23, "-2000000000"}}),
                       kStamp, m_folder.path(), "Begin.mdp", &page.control);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(!d.extended());
        QTest::mouseClick(d.extendedButton(), Qt::LeftButton);
        QVERIFY(d.extended());
        QCOMPARE(d.extendedButton()->text(), QStringLiteral("Standaard <<"));
        QVERIFY(!d.grab().isNull());
        // The loop runs over pointers because the elements of a braced list are copies; this way
        // the dialog's own groups are examined.
        for (MakeSetpoint::StateGroup* group : {&d.upper(), &d.lower()}) {
            QScrollBar* spin = group->bound.spin;
            QVERIFY(spin->isVisible());
            QVERIFY(qint64(spin->maximum()) - spin->minimum() + spin->pageStep() <=
                    std::numeric_limits<int>::max());
        }
        // The spin controls work with a narrowed range, but the bounds themselves must be read and
        // written back in full.
        QCOMPARE(d.upper().bound.value(), std::numeric_limits<int>::max());
        QCOMPARE(d.lower().bound.value(), -2000000000);
        d.OnOK();
        QCOMPARE(slotsOf(d.m_Tag)[18], QStringLiteral("2147483647"));
        QCOMPARE(slotsOf(d.m_Tag)[23], QStringLiteral("-2000000000"));
    }

    void swatchesAndBounds()
    {
        Page page;
        MakeSetpoint d(tagOf({{2, "00"}, {6, "KL:00:01"}, {18, "50"}, {23, "20"}, {22, "1"}, {27, "1"},
                              {31, "0"}, {32, "0"}, {21, "0"}, {20, "001002003"}}),
                       kStamp, m_folder.path(), "Begin.mdp", &page.control);
        d.OnInitDialog();
        d.OnToggleExtended();
        MakeSetpoint::StateGroup& upper = d.upper();
        QCOMPARE(upper.background.colour, QColor(1, 2, 3));
        QVERIFY(!upper.background.label->isHidden());
        // "Transparent" makes the background colour meaningless, so its swatch is hidden and
        // disabled; the second click brings it back.
        upper.transparent->click();
        QVERIFY(upper.background.label->isHidden());
        QVERIFY(!upper.background.label->isEnabled());
        upper.transparent->click();
        QVERIFY(!upper.background.label->isHidden());
        // "Alarm" takes the background swatch away.
        d.alarm()->click();
        QVERIFY(upper.background.label->isHidden());
        QVERIFY(!upper.transparent->isEnabled());
        // Alarm is switched off again because the swatch is clicked further down and has to be in
        // view for that.
        d.alarm()->click();

        // The bounds follow each other.
        upper.bound.edit->setText("10");
        QCOMPARE(d.lower().bound.value(), 10);
        d.lower().bound.edit->setText("30");
        QCOMPARE(upper.bound.value(), 30);

        // A click on a swatch opens the colour dialog with its colour.
        QColor offered;
        // The timer has to be set before the click, because the click does not return while the
        // modal colour dialog is open. It fires inside that dialog's event loop, and accept() ends
        // the loop. Without a colour dialog, offered stays an invalid colour and the comparison
        // below fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            offered = dialog->currentColor();
            dialog->setCurrentColor(QColor(200, 100, 50));
            dialog->accept();
        });
        QTest::mouseClick(upper.background.label, Qt::LeftButton);
        QCOMPARE(offered, QColor(1, 2, 3));
        QCOMPARE(upper.background.colour, QColor(200, 100, 50));
        d.OnOK();
        // Each component is padded to three digits: 200, 100 and 50 become "200100050".
        QCOMPARE(slotsOf(d.m_Tag)[20], QStringLiteral("200100050"));
    }

    void zoomTargets()
    {
        QTemporaryDir folder;
        // Ten files more than the 150 that are examined, so P150.mdp and later ones fall outside
        // the list.
        for (int i = 0; i < 160; ++i) {
            QFile file(folder.filePath(QString::asprintf("P%03d.mdp", i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile other(folder.filePath("notities.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        Page page;
        MakeSetpoint d(tagOf({{2, "02"}, {33, "Weg.mdp"}}), kStamp, folder.path(), "P005.mdp", &page.control);
        d.OnInitDialog();
        QStringList listed;
        for (int i = 0; i < d.zoomTarget()->count(); ++i)
            listed << d.zoomTarget()->itemText(i);
        QCOMPARE(listed.size(), 149); // 150 examined, the edited page left out
        QVERIFY(!listed.contains("P005.mdp"));
        QVERIFY(listed.contains("P000.mdp"));
        QVERIFY(!listed.contains("P150.mdp"));
        // The target in the tag exists neither in the folder nor in the list. It is still shown
        // and written back, so opening the settings does not lose a link to a page that is gone.
        QCOMPARE(d.zoomTarget()->currentText(), QStringLiteral("Weg.mdp"));
        d.OnOK();
        QCOMPARE(slotsOf(d.m_Tag)[33], QStringLiteral("Weg.mdp"));
    }

    void fontWrittenToTheObject()
    {
        Page page;
        MakeSetpoint d(tagOf({{2, "00"}}), kStamp, m_folder.path(), "Begin.mdp", &page.control);
        d.OnInitDialog();
        QCOMPARE(d.fontName()->currentText(), QStringLiteral("Arial"));
        // The list of fonts has a fixed length and does not depend on the fonts installed on the
        // machine.
        QCOMPARE(d.fontName()->count(), 23);
        // The tag has no description of its own here, so the box shows the text of the object on
        // the page.
        QCOMPARE(d.description()->text(), QStringLiteral("Eigen tekst"));
        d.fontName()->setCurrentText("Times New Roman");
        d.fontSize().edit->setText("14");
        d.alignment()->setCurrentIndex(2);
        d.OnOK();
        // Font and alignment end up in properties of the drawing object, so they are read from the
        // control and not from the tag. The index in the alignment list is the value of the
        // property.
        QCOMPARE(page.control.property(ObjectProperty::FontName).toString(), QStringLiteral("Times New Roman"));
        QCOMPARE(page.control.property(ObjectProperty::FontSize).toDouble(), 14.0);
        QCOMPARE(page.control.property(ObjectProperty::Alignment).toInt(), 2);
    }

    // ---- stepping a number ----

    void steps_data()
    {
        QTest::addColumn<QString>("number"); // the setpoint, or the settings' spin
        QTest::addColumn<QStringList>("gestures");
        QTest::addColumn<int>("shown");
        struct Number
        {
            const char* name;
            int start;
            int maximum; // 0: none within reach
        };
        const Number numbers[] = {{"setpoint", 20, 30}, {"upper bound", 20, 0}, {"lower bound", 5, 0},
                                  {"font size", 9, 100}};
        // Each gesture counts for one step, Page Up and Page Down included, so four different ones
        // in a row move the number by exactly 4.
        const QStringList ups{"Up", "Page Up", "wheel up", "upper arrow"};
        const QStringList downs{"Down", "Page Down", "wheel down", "lower arrow"};
        for (const Number& n : numbers) {
            for (const QString& g : ups)
                QTest::addRow("%s, %s", n.name, qPrintable(g)) << n.name << QStringList{g} << n.start + 1;
            for (const QString& g : downs)
                QTest::addRow("%s, %s", n.name, qPrintable(g)) << n.name << QStringList{g} << n.start - 1;
            QTest::addRow("%s, all up", n.name) << n.name << ups << n.start + 4;
            // Four steps up and four down cancel out, so the number must be back at its start: 20
            // goes to 24 and returns to 20.
            QTest::addRow("%s, up and down", n.name) << n.name << (ups + downs) << n.start;
            // A step starts from the number typed, not from where the spin was.
            QTest::addRow("%s, typed then Up", n.name) << n.name << QStringList{"type 25", "Up"} << 26;
            QTest::addRow("%s, typed then lower arrow", n.name)
                << n.name << QStringList{"type 25", "lower arrow"} << 24;
            if (n.maximum)
                QTest::addRow("%s, at the maximum", n.name)
                    << n.name << QStringList{QStringLiteral("type %1").arg(n.maximum), "Up", "wheel up", "upper arrow"}
                    << n.maximum;
        }
    }
    // Every way of stepping moves the number the same way: up raises it, as on an up-down
    // control, in the value entry (5..30) and in the spins of "Object instellingen".
    void steps()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, gestures);
        QFETCH(int, shown);
        if (number == "setpoint") {
            Setpoint d;
            numberSetpoint(d, 5, 30, 1, "%.0f", 20);
            d.m_SpinShown = 1;
            d.show();
            // Keyboard input needs an active window, not merely an exposed one; without it
            // focusWidget() would not give the number box.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QCOMPARE(QApplication::focusWidget(), d.numberBox());
            for (const QString& g : gestures)
                QVERIFY2(stepBy(d.numberBox(), d.spin(), g), qPrintable(g));
            QCOMPARE(d.numberBox()->text(), QString::number(shown));
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.m_Number, double(shown));
            return;
        }
        Page page;
        MakeSetpoint d(tagOf({{2, "00"}, {6, "KL:00:01"}, {18, "20"}, {22, "1"}, {23, "5"}, {27, "1"}}), kStamp,
                       m_folder.path(), "Begin.mdp", &page.control);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The bounds belong to the extended part, which is closed at first. It has to be opened
        // before their spin controls can be clicked.
        QTest::mouseClick(d.extendedButton(), Qt::LeftButton);
        // A reference into the dialog, so the box and the spin control are the ones that OK reads
        // from.
        const MakeSetpoint::SpinNumber& spin = number == "upper bound"   ? d.upper().bound
                                               : number == "lower bound" ? d.lower().bound
                                                                         : d.fontSize();
        QVERIFY(spin.spin->isVisible());
        for (const QString& g : gestures)
            QVERIFY2(stepBy(spin.edit, spin.spin, g), qPrintable(g));
        QCOMPARE(spin.edit->text(), QString::number(shown));
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The font size is stored in the drawing object and the bounds in the tag, so the result
        // is looked up in a different place for each.
        if (number == "font size")
            QCOMPARE(page.control.property(ObjectProperty::FontSize).toDouble(), double(shown));
        else
            QCOMPARE(slotsOf(d.m_Tag)[number == "upper bound" ? 18 : 23], QString::number(shown));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the class. The moc output
// is included after it because a Q_OBJECT class defined in a source file needs its generated code
// in the same translation unit.
QTEST_MAIN(TestSchemaDialogs)
#include "tst_schemadialogs.moc"
