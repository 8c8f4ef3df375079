/*
 * These tests open the editor's object dialogs and check both what the boxes show and what is kept
 * after OK or Cancel. Some build a dialog directly, fill its members and call DoModal; others put
 * an object on a drawing and run the editor command that opens the dialog. Either way a NextDialog
 * step comes first, because the modal call returns only once the dialog is closed: the step's
 * lambda works the open dialog and closes it with ok or cancel. The checks after the call then
 * read the dialog's members, the object's properties or the document's defaults. Boxes and buttons
 * are found by number, which is their object name.
 */
#include "EditorFixture.h"

#include "drawing/DrawingControl.h"
#include "editor/CConnectorDlg.h"
#include "editor/CLinkDlg.h"
#include "editor/CMyFontDlg.h"
#include "editor/CObjProp.h"
#include "editor/CResolutionDlg.h"
#include "editor/CTagDlg.h"
#include "editor/HPColorButton.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QRadioButton>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace vexdraw;

namespace {

// The type and the object name must both match, otherwise findChild gives null. Callers use the
// pointer unchecked, so an id has to belong to a child of exactly this kind of widget.
template <class W>
W* child(QDialog& dialog, const char* id)
{
    return dialog.findChild<W*>(QLatin1String(id));
}

// The texts come in list order, so one comparison covers the number of rows, their names and their
// order.
QStringList rows(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Changing the row is also what makes the dialog store the boxes of the row it leaves and load
// those of the new one. Tests therefore pick another row and come back to see what was really
// stored.
void pickRow(CTagDlg& dialog, int row)
{
    child<QListWidget>(dialog, "1093")->setCurrentRow(row);
}

// setCurrentIndex changes the box but does not emit activated, which Qt keeps for a choice by the
// user. The signal is sent by hand for boxes whose choice makes the dialog act at once, such as
// switching ends or asking for a file. Boxes that are only read later do with setCurrentIndex
// alone.
void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Reads the fields of the control's current object in index order, so the right object must be
// current before the call. Comparing the whole list also checks the order of the fields and the
// type held in each value.
QList<NamedField> fieldsOf(DrawingControl& c)
{
    QList<NamedField> fields;
    for (int i = 0; i < c.fieldCount(); ++i)
        fields.append({c.fieldName(i), c.fieldValue(i)});
    return fields;
}

} // namespace

// The slots share no members: each builds its own dialog or drawing, so one can be run alone. A
// slot ending in _data supplies rows to the slot of the same name, which then runs once per row.
class TestObjectDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The tag dialog on its own: what the boxes show and what is stored.
    void tagDialogShowsAndStores()
    {
        CTagDlg dialog;
        // The default tag is the entry with an empty name, and it holds its text in the second
        // member. The others keep a typed value in the third: short, float, string, nothing and
        // long, so each way of showing a value gets a row.
        dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QString(), QStringLiteral("line 1\nline 2"), {}}));
        dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QStringLiteral("a"), {}, qint16(-5)}));
        dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QStringLiteral("b"), {}, float(1.5f)}));
        dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QStringLiteral("c"), {}, QStringLiteral("txt")}));
        dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QStringLiteral("d"), {}, {}}));
        dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QStringLiteral("e"), {}, qint32(7)}));
        NextDialog<CTagDlg> step([](CTagDlg& d) {
            auto* name = child<QLineEdit>(d, "1097");
            auto* type = child<QComboBox>(d, "1094");
            auto* value = child<QLineEdit>(d, "1095");
            QCOMPARE(rows(child<QListWidget>(d, "1093")), QStringList({"Default", "a", "b", "c", "d", "e"}));
            // The default tag: its text as one plain text, name and type fixed.
            QCOMPARE(name->text(), QStringLiteral("Default"));
            QVERIFY(name->isReadOnly());
            QVERIFY(!type->isEnabled());
            QCOMPARE(value->text(), QStringLiteral("line 1\nline 2"));
            // Rows count from the default tag at 0. A float shows six decimals, so 1.5 reads
            // 1.500000, and a tag without a value shows as a String with a placeholder text that
            // must not be stored as its value.
            const struct
            {
                int row;
                const char* type;
                const char* value;
            } shown[]{{1, "Short", "-5"}, {2, "Float", "1.500000"}, {3, "String", "txt"}, {4, "String", "Undef. value"},
                      {5, "Long", "7"}};
            for (const auto& s : shown) {
                pickRow(d, s.row);
                QCOMPARE(type->currentText(), QLatin1String(s.type));
                QCOMPARE(value->text(), QLatin1String(s.value));
                // The default tag locked both boxes, so each named row has to unlock them again.
                QVERIFY(!name->isReadOnly());
                QVERIFY(type->isEnabled());
            }
            // Short 40000 keeps its low 16 bits; an emptied name keeps the old name.
            pickRow(d, 1);
            // 40000 - 65536 = -25536, which is what the box shows once row 1 is picked again.
            value->setText(QStringLiteral("40000"));
            name->clear();
            // Leaving row 1 is what stores its value and name; until then the edits are only in
            // the boxes.
            pickRow(d, 5);
            value->clear();
            // Place 2 is Long and place 0, used for row 3 below, is String: the stored values
            // after OK hold those types.
            type->setCurrentIndex(2);
            pickRow(d, 1);
            QCOMPARE(value->text(), QStringLiteral("-25536"));
            QCOMPARE(name->text(), QStringLiteral("a"));
            // Float from the leading number, String as typed.
            pickRow(d, 2);
            // 2.25 has an exact binary form, so the float can be compared with == after OK.
            value->setText(QStringLiteral("2.25 kW"));
            pickRow(d, 3);
            type->setCurrentIndex(0);
            value->setText(QStringLiteral("nieuw"));
            // No other row is picked after the edits to row 3, so OK itself has to store the boxes
            // of the row still selected.
            NextDialog<CTagDlg>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        QCOMPARE(dialog.m_Tags[1]->m_strName, QStringLiteral("a"));
        // FieldValue is a variant, so these comparisons check the type held as well as the number:
        // a qint32 of -25536 would not be equal.
        QVERIFY(dialog.m_Tags[1]->m_varValue == FieldValue(qint16(-25536)));
        QVERIFY(dialog.m_Tags[2]->m_varValue == FieldValue(2.25f));
        QVERIFY(dialog.m_Tags[3]->m_varValue == FieldValue(QStringLiteral("nieuw")));
        // An empty value nobody edited stays empty.
        QVERIFY(std::holds_alternative<std::monostate>(dialog.m_Tags[4]->m_varValue));
        // Long with an empty box is 0.
        QVERIFY(dialog.m_Tags[5]->m_varValue == FieldValue(qint32(0)));
    }

    // The list goes from four rows to five by adding, back to four by deleting the last, and to
    // three by deleting in the middle. The refused deletions leave it at three.
    void tagDialogAddAndDelete()
    {
        CTagDlg dialog;
        dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QString(), QStringLiteral("x"), {}}));
        for (const char* name : {"a", "b", "c"})
            dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QLatin1String(name), {}, qint32(1)}));
        // Records the message boxes the dialog raises, so it has to exist before DoModal.
        platform::MessageBoxScript boxes;
        NextDialog<CTagDlg> step([&](CTagDlg& d) {
            auto* list = child<QListWidget>(d, "1093");
            auto* value = child<QLineEdit>(d, "1095");
            auto* remove = child<QPushButton>(d, "1099");
            // Adding: "New object tag", Long 0, selected at the end.
            child<QPushButton>(d, "1098")->click();
            QCOMPARE(rows(list), QStringList({"Default", "a", "b", "c", "New object tag"}));
            QCOMPARE(list->currentRow(), 4);
            QCOMPARE(child<QComboBox>(d, "1094")->currentText(), QStringLiteral("Long"));
            QCOMPARE(value->text(), QStringLiteral("0"));
            // Deleting the last tag selects the new last one.
            remove->click();
            QCOMPARE(rows(list), QStringList({"Default", "a", "b", "c"}));
            QCOMPARE(list->currentRow(), 3);
            QCOMPARE(child<QLineEdit>(d, "1097")->text(), QStringLiteral("c"));
            // Deleting in the middle (with tags after it) keeps the line, which shows the next
            // tag; its edits go.
            pickRow(d, 1);
            // The 99 belongs to tag a, which is deleted next. Row 1 then shows b, and if the
            // delete stored the boxes into the row now selected, b would read 99 instead of 1.
            value->setText(QStringLiteral("99"));
            remove->click();
            QCOMPARE(rows(list), QStringList({"Default", "b", "c"}));
            QCOMPARE(list->currentRow(), 1);
            QCOMPARE(child<QLineEdit>(d, "1097")->text(), QStringLiteral("b"));
            QCOMPARE(value->text(), QStringLiteral("1"));
            // The default tag cannot go; with nothing selected nothing happens.
            pickRow(d, 0);
            remove->click();
            // The whole list is compared, so this also shows that the two earlier deletions raised
            // no message box.
            QCOMPARE(boxes.texts(), QStringList{"Unable to delete default object tag."});
            QCOMPARE(boxes.shown().value(0).caption, QStringLiteral("Tag editor"));
            // Row -1 means that no row is current, which takes away even the default tag's
            // selection.
            list->setCurrentRow(-1);
            remove->click();
            QCOMPARE(list->count(), 3);
            NextDialog<CTagDlg>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        // Deletions reach m_Tags itself and not just the list on screen: the default tag, b and c
        // are left.
        QCOMPARE(dialog.m_Tags.size(), std::size_t(3));
        QCOMPARE(dialog.m_Tags[2]->m_strName, QStringLiteral("c"));
    }

    // The tag command over a real object: fields rewritten in the list's order.
    void objectTagsCommand_data()
    {
        // defaultText is typed for the default tag and tagAfter is the object's tag once the
        // dialog has closed. In the second row the empty text is ignored, yet the changes to the
        // named tags still go through, because ok is true.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("tagAfter");
        QTest::newRow("text changed") << true << "nieuw" << "nieuw";
        QTest::newRow("text emptied keeps the old") << true << "" << "oud";
        QTest::newRow("cancel") << false << "nieuw" << "oud";
    }
    // Removes the first field and adds one in the dialog, then compares the object's complete
    // field list. On Cancel the tag and all three fields must be as they were, empty value
    // included.
    void objectTagsCommand()
    {
        QFETCH(bool, ok);
        QFETCH(QString, defaultText);
        QFETCH(QString, tagAfter);
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int id = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        c.setTag(QStringLiteral("oud"));
        c.setField(QStringLiteral("Pomp"), qint16(3));
        // A field without a value has to survive the trip through the dialog as empty, and not
        // turn into the placeholder text.
        c.setField(QStringLiteral("Leeg"), FieldValue());
        c.setField(QStringLiteral("Naam"), QStringLiteral("P1"));
        c.setSelection({id});
        // Commands get their enabled state in an update pass, so it has to run after the selection
        // changes and before isEnabled is asked.
        d.run.frame()->RunUpdatePass();
        QVERIFY(d.run.frame()->commandAction(CPlanyxDoc::ID_OBJECT_TAGS)->isEnabled());
        NextDialog<CTagDlg> step([&](CTagDlg& dialog) {
            QCOMPARE(rows(child<QListWidget>(dialog, "1093")), QStringList({"Default", "Pomp", "Leeg", "Naam"}));
            // The dialog opens on the default tag, so this text goes to row 0. Picking row 1
            // afterwards is what stores it.
            child<QLineEdit>(dialog, "1095")->setText(defaultText);
            // The first named tag goes; one is added at the end.
            pickRow(dialog, 1);
            child<QPushButton>(dialog, "1099")->click();
            child<QPushButton>(dialog, "1098")->click();
            ok ? NextDialog<CTagDlg>::ok(dialog) : NextDialog<CTagDlg>::cancel(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_OBJECT_TAGS));
        // seen counts the dialogs the step has handled. Without this check a command that opened
        // nothing would skip all the checks in the lambda unnoticed.
        QCOMPARE(step.seen, 1);
        // tag and the field calls take no id and work on the current object, so it is set again
        // after the command.
        c.setCurrentObject(id);
        QCOMPARE(c.tag(), tagAfter);
        // With OK, Pomp is gone, Leeg and Naam move up with their values unchanged, and the added
        // tag comes last as Long 0. The order is part of the comparison.
        const QList<NamedField> expected =
            ok ? QList<NamedField>{{"Leeg", {}}, {"Naam", QStringLiteral("P1")}, {"New object tag", qint32(0)}}
               : QList<NamedField>{{"Pomp", qint16(3)}, {"Leeg", {}}, {"Naam", QStringLiteral("P1")}};
        QCOMPARE(fieldsOf(c), expected);
    }

    // Opens on the start of the link, switches to the end, and checks that each keeps its own
    // terminator and offsets. The dialog has one set of boxes for both, so a switch has to store
    // one end and load the other.
    void linkDialogAutomaticAndRelative()
    {
        CLinkDlg dialog;
        // No link style chosen: the box shows no entry, and OK must hand back -1 instead of the
        // first style.
        dialog.m_nLinkStyle = -1;
        // In the terminator 1 means bound by hand, 2 revolving and 4 relative, while 0 is
        // automatic. So 1 | 2 opens with "Automatisch" unchecked and revolving checked, and the 0
        // of the other end opens as automatic.
        dialog.m_Ends[0] = {1 | 2, 30, -40};
        dialog.m_Ends[1] = {0, 5, 6};
        NextDialog<CLinkDlg> step([](CLinkDlg& d) {
            auto* automatic = child<QCheckBox>(d, "1050");
            auto* relative = child<QCheckBox>(d, "1052");
            auto* revolving = child<QCheckBox>(d, "1051");
            auto* x = child<QLineEdit>(d, "1045");
            auto* y = child<QLineEdit>(d, "1046");
            QCOMPARE(child<QComboBox>(d, "1044")->currentIndex(), -1);
            // The box is hidden but its check still carries bit 2 of the terminator.
            QVERIFY(revolving->isHidden());
            // The start is bound by hand, revolving, not relative.
            QVERIFY(!automatic->isChecked());
            QVERIFY(revolving->isChecked());
            QVERIFY(!relative->isChecked());
            QCOMPARE(x->text(), QStringLiteral("30"));
            QCOMPARE(y->text(), QStringLiteral("-40"));
            QVERIFY(!x->isReadOnly());
            // Checking "Automatisch" zeroes both offsets and clears both boxes.
            automatic->click();
            QCOMPARE(x->text(), QStringLiteral("0"));
            QCOMPARE(y->text(), QStringLiteral("0"));
            QVERIFY(!revolving->isChecked() && !relative->isChecked());
            QVERIFY(x->isReadOnly() && !relative->isEnabled());
            // The end: automatic, unchecking it checks "Relatief".
            pick(child<QComboBox>(d, "1049"), 1);
            QVERIFY(automatic->isChecked());
            automatic->click();
            QVERIFY(relative->isChecked());
            QVERIFY(!x->isReadOnly());
            // Only the leading number counts, so this is stored as 12.
            x->setText(QStringLiteral("12abc"));
            y->clear();
            NextDialog<CLinkDlg>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        QCOMPARE(dialog.m_nLinkStyle, -1);
        // Choosing automatic cleared bits 1 and 2 together, so 3 became 0.
        QCOMPARE(dialog.m_Ends[0].terminator, qint16(0));
        QCOMPARE(dialog.m_Ends[0].offsetX, 0);
        QCOMPARE(dialog.m_Ends[0].offsetY, 0);
        // Unchecking automatic sets bit 1 and the relative box it checks adds bit 4, giving 5.
        QCOMPARE(dialog.m_Ends[1].terminator, qint16(1 | 4));
        QCOMPARE(dialog.m_Ends[1].offsetX, 12);
        // An emptied box keeps its offset.
        QCOMPARE(dialog.m_Ends[1].offsetY, 6);
    }

    // A style change replaces the link by one of the other kind between the same objects.
    void linkStyleChangeRecreatesTheLink()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        const int b = d.add(ObjectKind::Ellipse, 3000, 2000, 4000, 3000);
        c.setSelection({a, b});
        d.doc->m_nLinkStyle = 0;
        // A new link takes these document defaults: bound by hand and relative, at 100, 50. The
        // dialog opened on the link further down shows the same numbers.
        d.doc->m_LinkStart = {1 | 4, 100, 50};
        QVERIFY(d.run.command(CPlanyxDoc::ID_CREATE_LINK));
        const int link = c.currentObject();
        QCOMPARE(c.objectKind(), ObjectKind::Link);
        // With the polylink alone selected (not current) the dialog edits it.
        c.setSelection({link});
        // With no current object the command has to find the link through the selection.
        c.setCurrentObject(kNoObject);
        NextDialog<CLinkDlg> step([](CLinkDlg& dialog) {
            QCOMPARE(child<QComboBox>(dialog, "1044")->currentIndex(), 0);
            QCOMPARE(child<QLineEdit>(dialog, "1045")->text(), QStringLiteral("100"));
            QCOMPARE(child<QLineEdit>(dialog, "1046")->text(), QStringLiteral("50"));
            QVERIFY(child<QCheckBox>(dialog, "1052")->isChecked());
            child<QComboBox>(dialog, "1044")->setCurrentIndex(1);
            child<QLineEdit>(dialog, "1045")->setText(QStringLiteral("-20"));
            NextDialog<CLinkDlg>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_FORMAT_LINK));
        QCOMPARE(step.seen, 1);
        // Two shapes and one link: the old link was removed and not left beside its replacement.
        QCOMPARE(c.objectCount(), 3);
        // The command leaves the new link current, so the kind, its two ends and its fields are
        // read without setting it first. Style 0 gave a Link and style 1 gives a PolyLink.
        QCOMPARE(c.objectKind(), ObjectKind::PolyLink);
        QCOMPARE(c.linkedObject(0), a);
        QCOMPARE(c.linkedObject(1), b);
        // OK also writes the dialog's values to the document, so they become the defaults for the
        // next link.
        QCOMPARE(d.doc->m_nLinkStyle, qint16(1));
        QCOMPARE(d.doc->m_LinkStart.offsetX, -20);
        const QList<NamedField> fields = fieldsOf(c);
        QVERIFY(fields.contains(NamedField{"LinkStyle", qint32(1)}));
        // 5 is 1 | 4, the terminator the link was made with; only the style and the X offset were
        // changed in the dialog.
        QVERIFY(fields.contains(NamedField{"LinkTermStart", qint32(5)}));
        QVERIFY(fields.contains(NamedField{"LinkOffsetStartX", qint32(-20)}));
        // Y was not touched in the dialog, so its 50 has to be carried over to the replacement.
        QVERIFY(fields.contains(NamedField{"LinkOffsetStartY", qint32(50)}));
        QCOMPARE(c.property(ObjectProperty::LinkStartOffsetX).toInt(), -20);
        QCOMPARE(c.property(ObjectProperty::LinkStartFlags).toInt(), 0x1000);

        // Without a link the dialog edits the document's defaults only.
        c.setSelection({});
        // Both are cleared, since either a selected or a current link could otherwise be the one
        // edited.
        c.setCurrentObject(kNoObject);
        NextDialog<CLinkDlg> defaults([](CLinkDlg& dialog) {
            QCOMPARE(child<QComboBox>(dialog, "1044")->currentIndex(), 1);
            child<QComboBox>(dialog, "1044")->setCurrentIndex(0);
            NextDialog<CLinkDlg>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_FORMAT_LINK));
        QCOMPARE(d.doc->m_nLinkStyle, qint16(0));
        // The existing link is neither removed nor made anew by a change of defaults.
        QCOMPARE(c.objectCount(), 3);
    }

    // One set of boxes serves three connectors, and box 1037 chooses which one it shows. The test
    // goes from 0 to 1 to 2 and back to 0, to see that every switch stores the connector it
    // leaves.
    void connectorDialog()
    {
        CConnectorDlg dialog;
        // The values are shape, width, length, flags and colour. In the flags box 1042 stands for
        // 2, box 1010 for 4 and box 1041 for 8. So 2 | 1 opens with 1042 checked, and checking
        // 1041 as well gives 2 | 8.
        dialog.m_Connectors[0] = {3, 1.0f, 2.5f, 2 | 1, Qt::red};
        dialog.m_Connectors[1] = {9, 4.0f, 6.0f, 4, Qt::blue};
        NextDialog<CConnectorDlg> step([](CConnectorDlg& d) {
            auto* shape = child<QComboBox>(d, "1101");
            auto* width = child<QLineEdit>(d, "1039");
            auto* length = child<QLineEdit>(d, "1040");
            QCOMPARE(shape->count(), 11);
            QCOMPARE(shape->itemText(10), QStringLiteral("Cross"));
            QCOMPARE(shape->currentIndex(), 3);
            // Sizes show two decimals, so the 3 typed below reads 3.00 after switching away and
            // back.
            QCOMPARE(width->text(), QStringLiteral("1.00"));
            QCOMPARE(length->text(), QStringLiteral("2.50"));
            QVERIFY(child<QCheckBox>(d, "1042")->isChecked());
            QCOMPARE(d.findChild<HPColorButton*>(QStringLiteral("1043"))->m_crColor, QColor(Qt::red));
            width->setText(QStringLiteral("3"));
            child<QCheckBox>(d, "1041")->setChecked(true);
            // Switching ends keeps each one's changes.
            pick(child<QComboBox>(d, "1037"), 1);
            QCOMPARE(shape->currentIndex(), 9);
            QVERIFY(child<QCheckBox>(d, "1010")->isChecked());
            shape->setCurrentIndex(5);
            // Nothing was set for this connector before the dialog opened. Looking at it must
            // leave usable values, which the width of 1 checks after OK.
            pick(child<QComboBox>(d, "1037"), 2);
            QCOMPARE(shape->currentIndex(), 0);
            pick(child<QComboBox>(d, "1037"), 0);
            QCOMPARE(width->text(), QStringLiteral("3.00"));
            QVERIFY(child<QCheckBox>(d, "1041")->isChecked());
            NextDialog<CConnectorDlg>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        QCOMPARE(dialog.m_Connectors[0].width, 3.0f);
        // Bit 1 has no box and goes when the connector is stored.
        QCOMPARE(dialog.m_Connectors[0].flags, qint16(2 | 8));
        QCOMPARE(dialog.m_Connectors[1].shape, qint16(5));
        QCOMPARE(dialog.m_Connectors[1].flags, qint16(4));
        QCOMPARE(dialog.m_Connectors[2].width, 1.0f);
    }

    // Draws each connector shape as a small icon and compares it with all earlier ones, so two
    // shapes that look alike are caught. The failure message gives the number of the second one.
    void shapeImagesDiffer()
    {
        QList<QImage> images;
        for (int shape = 0; shape < CConnectorDlg::kShapes; ++shape) {
            const QImage image = CConnectorDlg::ShapeImage(shape).pixmap(16, 16).toImage();
            // Images of different sizes count as different, so equal sizes are needed for the
            // comparison below to be about what is drawn.
            QCOMPARE(image.size(), QSize(16, 16));
            QVERIFY2(!images.contains(image), qPrintable(QString::number(shape)));
            images.append(image);
        }
        // "Geen" shows nothing; the others draw.
        QVERIFY(images[0].hasAlphaChannel());
        QCOMPARE(images[0].pixelColor(8, 8).alpha(), 0);
    }

    // Sets both ends of a line through the command, then reads them back from the selection and
    // from the document.
    void connectorCommand()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int line = d.add(ObjectKind::Line, 100, 100, 3000, 100);
        c.setSelection({line});
        NextDialog<CConnectorDlg> step([](CConnectorDlg& dialog) {
            child<QComboBox>(dialog, "1101")->setCurrentIndex(7);
            child<QLineEdit>(dialog, "1040")->setText(QStringLiteral("12.5"));
            // The colour button through the colour dialog.
            NextDialog<QColorDialog> colour([](QColorDialog& cd) {
                cd.setCurrentColor(QColor(0, 128, 0));
                cd.accept();
            });
            dialog.findChild<HPColorButton*>(QStringLiteral("1043"))->click();
            // Switching to the other end stores shape, length and colour for end 0; end 1 is
            // stored by OK.
            pick(child<QComboBox>(dialog, "1037"), 1);
            child<QComboBox>(dialog, "1101")->setCurrentIndex(2);
            NextDialog<CConnectorDlg>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_CONNECTOR_FORMAT));
        QCOMPARE(step.seen, 1);
        const Connector start = c.targetConnector(ObjectTarget::Selection, 0);
        QCOMPARE(start.shape, 7);
        QCOMPARE(start.length, 12.5f);
        QCOMPARE(start.colour, QColor(0, 128, 0));
        QCOMPARE(c.targetConnector(ObjectTarget::Selection, 1).shape, 2);
        // The document keeps the shape of each end as well, start first.
        QCOMPARE(d.doc->m_nConnectorStyle, (std::array<qint16, 2>{7, 2}));
        // A rectangle selected: the command is off.
        const int rect = d.add(ObjectKind::Rectangle, 100, 500, 900, 900);
        c.setSelection({rect});
        d.run.frame()->RunUpdatePass();
        QVERIFY(!d.run.frame()->commandAction(CPlanyxDoc::ID_CONNECTOR_FORMAT)->isEnabled());
    }
    // Opens the dialog with values that are in its lists and values that are not. A value without
    // a place leaves its box with no choice, and OK must then hand the old number back.
    void objectDialogLists()
    {
        CObjProp dialog;
        dialog.m_nType = 14;
        dialog.m_nDrawMode = 0;
        dialog.m_nFillStyle = 3;
        dialog.m_nShadowStyle = 9;
        dialog.m_crShadowColor = QColor(1, 2, 3);
        // Stands in for the user in the file dialog and answers as if it was cancelled; asked then
        // tells how often a file was wanted.
        platform::FileDialogScript files({QString()});
        NextDialog<CObjProp> step([](CObjProp& d) {
            // The type box counts from 0, so type 14 shows the entry at place 14 and Link comes
            // just before it.
            QCOMPARE(child<QComboBox>(d, "1011")->currentText(), QStringLiteral("PolyLink"));
            QCOMPARE(child<QComboBox>(d, "1011")->itemText(13), QStringLiteral("Link"));
            // A draw mode of 0 and a shadow of 9 are no place of their lists.
            QCOMPARE(child<QComboBox>(d, "1020")->currentIndex(), -1);
            QCOMPARE(child<QComboBox>(d, "1019")->currentIndex(), -1);
            QCOMPARE(child<QComboBox>(d, "1018")->currentText(), QStringLiteral("Verticaal"));
            QCOMPARE(d.findChild<HPColorButton*>(QStringLiteral("1023"))->m_crColor, QColor(1, 2, 3));
            // "Pattern ..." asks for a file; Cancel keeps the choice and no file.
            pick(child<QComboBox>(d, "1018"), 8);
            NextDialog<CObjProp>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        QCOMPARE(files.asked().size(), 1);
        // Neither box had a choice, so 0 and 9 come back as they went in.
        QCOMPARE(dialog.m_nDrawMode, 0);
        QCOMPARE(dialog.m_nShadowStyle, 9);
        QCOMPARE(dialog.m_nFillStyle, 8);
        QCOMPARE(dialog.m_strPatternFile, QString());
        QCOMPARE(dialog.m_nType, 14);
    }

    // An emptied number box must stop OK with one message and keep the dialog open.
    void objectDialogRefusesNoNumber()
    {
        CObjProp dialog;
        platform::MessageBoxScript boxes;
        bool open = false;
        NextDialog<CObjProp> step([&](CObjProp& d) {
            child<QLineEdit>(d, "1013")->clear();
            NextDialog<CObjProp>::ok(d);
            // Has to be read before the cancel below, which closes the dialog and lets DoModal
            // return.
            open = d.isVisible();
            NextDialog<CObjProp>::cancel(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDCANCEL);
        QVERIFY(open);
        QCOMPARE(boxes.shown().size(), 1);
    }

    // Fields reaching the object and back; only what changed is written.
    void objectPropertiesCommand()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int id = d.add(ObjectKind::Ellipse, 1000, 1000, 3000, 2000);
        // Style 2 makes the shadow box show a known entry, "Normaal", when the dialog opens.
        c.setProperty(ObjectProperty::ShadowStyle, 2);
        c.setSelection({id});
        d.run.frame()->RunUpdatePass();
        QVERIFY(d.run.frame()->commandAction(CPlanyxDoc::ID_OBJECT_PROPERTIES)->isEnabled());
        {
            // OK without a change writes nothing.
            const int repaints = c.repaintRequests();
            // Setting up the object counts as a change too, so the flag is cleared here and the
            // check after OK sees only what the dialog did.
            d.doc->SetModifiedFlag(false);
            NextDialog<CObjProp> same([](CObjProp& dialog) {
                QCOMPARE(child<QComboBox>(dialog, "1011")->currentText(), QStringLiteral("Ellipse"));
                QCOMPARE(child<QLineEdit>(dialog, "1014")->text(), QStringLiteral("1000"));
                QCOMPARE(child<QLineEdit>(dialog, "1017")->text(), QStringLiteral("2000"));
                QCOMPARE(child<QComboBox>(dialog, "1020")->currentText(), QStringLiteral("Copy Pen"));
                QCOMPARE(child<QComboBox>(dialog, "1019")->currentText(), QStringLiteral("Normaal"));
                NextDialog<CObjProp>::ok(dialog);
            });
            QVERIFY(d.run.command(CPlanyxDoc::ID_OBJECT_PROPERTIES));
            QCOMPARE(same.seen, 1);
            // An equal count shows that no property was written again with its old value, which
            // the modified flag alone might not tell.
            QCOMPARE(c.repaintRequests(), repaints);
            QVERIFY(!d.doc->IsModified());
        }
        NextDialog<CObjProp> step([](CObjProp& dialog) {
            child<QComboBox>(dialog, "1012")->setCurrentIndex(2);
            child<QLineEdit>(dialog, "1013")->setText(QStringLiteral("3"));
            child<QComboBox>(dialog, "1018")->setCurrentIndex(6);
            // Draw modes count from 1 and places from 0, so place 5 is stored as mode 6. The other
            // lists used here store the place itself.
            child<QComboBox>(dialog, "1020")->setCurrentIndex(5);
            child<QComboBox>(dialog, "1019")->setCurrentIndex(3);
            child<QLineEdit>(dialog, "1021")->setText(QStringLiteral("4"));
            child<QLineEdit>(dialog, "1022")->setText(QStringLiteral("-3"));
            // This is the right edge: the object grows from 3000 to 4000 while its other three
            // edges stay.
            child<QLineEdit>(dialog, "1015")->setText(QStringLiteral("4000"));
            child<QLineEdit>(dialog, "1024")->setText(QStringLiteral("45"));
            NextDialog<CObjProp>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_OBJECT_PROPERTIES));
        c.setCurrentObject(id);
        QCOMPARE(c.property(ObjectProperty::LineStyle).toInt(), 2);
        QCOMPARE(c.property(ObjectProperty::LineWidth).toInt(), 3);
        QCOMPARE(c.property(ObjectProperty::FillStyle).toInt(), 6);
        QCOMPARE(c.property(ObjectProperty::DrawMode).toInt(), 6);
        QCOMPARE(c.property(ObjectProperty::ShadowStyle).toInt(), 3);
        QCOMPARE(c.property(ObjectProperty::ShadowOffsetX).toInt(), 4);
        QCOMPARE(c.property(ObjectProperty::ShadowOffsetY).toInt(), -3);
        // The bounds are those of the unrotated object, so the 45 degrees set in the same dialog
        // do not change them.
        QCOMPARE(c.objectBounds(), QRectF(QPointF(1000, 1000), QPointF(4000, 2000)));
        QCOMPARE(c.property(ObjectProperty::Rotation).toDouble(), 45.0);
        QVERIFY(d.doc->IsModified());
    }

    // position is the place in the dialog's type list and expectedKind the number of the resulting
    // ObjectKind. They agree for 2, 8 and 9 but not for a link, which is place 13 and kind 21.
    void objectTypeChange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("resolutionOk");
        QTest::addColumn<int>("expectedKind");
        QTest::addColumn<int>("points");
        QTest::newRow("ellipse to polygon, 12 points") << int(ObjectKind::Ellipse) << 9 << true << 9 << 12;
        // Cancelling the resolution does not cancel the change of type: the object still becomes
        // kind 8, with the control's 36 points, and its own resolution stays 0.
        QTest::newRow("resolution cancelled: the control's number") << int(ObjectKind::Ellipse) << 8 << false << 8 << 36;
        // The resolution is asked for here too and stored as 12, but a rectangle gives just its
        // four corners.
        QTest::newRow("rectangle to polyline") << int(ObjectKind::Rectangle) << 8 << true << 8 << 4;
        QTest::newRow("line to link") << int(ObjectKind::Line) << 13 << true << 21 << 2;
        // A rectangle keeps no points of its own, so the list must be empty after the change.
        QTest::newRow("polyline to rectangle") << int(ObjectKind::Polyline) << 2 << true << 2 << 0;
    }
    void objectTypeChange()
    {
        QFETCH(int, kind);
        QFETCH(int, position);
        QFETCH(bool, resolutionOk);
        QFETCH(int, expectedKind);
        QFETCH(int, points);
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int id = d.add(ObjectKind(kind), 1000, 1000, 3000, 2000);
        c.setSelection({id});
        // Both steps are set up before the command, since the resolution dialog comes up while it
        // runs. For types that need no resolution this one stays unused and its seen stays 0.
        NextDialog<CResolutionDlg> resolution([&](CResolutionDlg& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Object resolutie"));
            child<QLineEdit>(dialog, "1102")->setText(QStringLiteral("12"));
            resolutionOk ? NextDialog<CResolutionDlg>::ok(dialog) : NextDialog<CResolutionDlg>::cancel(dialog);
        });
        NextDialog<CObjProp> step([&](CObjProp& dialog) {
            child<QComboBox>(dialog, "1011")->setCurrentIndex(position);
            NextDialog<CObjProp>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_OBJECT_PROPERTIES));
        // Only places 8 and 9, polyline and polygon, ask for a resolution, whatever the object was
        // before.
        QCOMPARE(resolution.seen, position == 8 || position == 9 ? 1 : 0);
        c.setCurrentObject(id);
        QCOMPARE(int(c.objectKind().value_or(ObjectKind::Group)), expectedKind);
        // The object is looked up by the id it had before, so a change of type has to keep that
        // id.
        const DrawingObject* object = c.page().find(id);
        QVERIFY(object);
        QCOMPARE(int(object->points().size()), points);
        // 12 is expected only when the question was both asked and answered with OK; otherwise the
        // object has no resolution of its own.
        QCOMPARE(c.property(ObjectProperty::Resolution).toInt(), resolutionOk && resolution.seen ? 12 : 0);
        // The object stays where it was.
        QVERIFY(std::abs(c.objectBounds().left() - 1000) < 1);
        QVERIFY(std::abs(c.objectBounds().right() - 3000) < 1);
    }

    // Checks the controls added around Qt's font dialog, which sits inside this one as a child.
    // Two of the three starting values match no control: style 7 lies outside the four entries,
    // and vertical 3 has no button.
    void fontDialogExtraControls()
    {
        CMyFontDlg dialog(QFont(QStringLiteral("DejaVu Sans"), 12), Qt::red);
        dialog.m_nTextStyle = 7;
        dialog.m_nVertAlign = 3;
        dialog.m_nHorzAlign = 1;
        NextDialog<CMyFontDlg> step([](CMyFontDlg& d) {
            auto* style = child<QComboBox>(d, "1028");
            QCOMPARE(style->count(), 4);
            QCOMPARE(style->currentText(), QStringLiteral("Standard"));
            for (const char* id : {"1030", "1031", "1033"})
                QVERIFY(!d.findChild<QRadioButton*>(QLatin1String(id))->isChecked());
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("1035"))->isChecked());
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("1032"))->isHidden());
            QVERIFY(d.findChild<QFontDialog*>()->isVisible());
            // The horizontal buttons exclude each other, so checking this one releases 1035 and
            // changes the alignment from 1 to 2.
            d.findChild<QRadioButton*>(QStringLiteral("1036"))->setChecked(true);
            QVERIFY(!d.findChild<QRadioButton*>(QStringLiteral("1035"))->isChecked());
            NextDialog<CMyFontDlg>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        // Style 0 chosen by opening; no vertical button checked keeps 3.
        QCOMPARE(dialog.m_nTextStyle, 0);
        QCOMPARE(dialog.m_nVertAlign, 3);
        QCOMPARE(dialog.m_nHorzAlign, 2);
        QCOMPARE(dialog.selectedColor(), QColor(Qt::red));
        // Other codes do nothing.
        dialog.m_nHorzAlign = 5;
        // Button 1036 is still checked, so if this call read the buttons again the 5 would become
        // 2.
        dialog.OnExtraControls(0);
        QCOMPARE(dialog.m_nHorzAlign, 5);
    }

    void formatFontCommand_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("strikeOut");
        QTest::addColumn<bool>("otherFace");
        QTest::newRow("bold off, italic and underline on") << false << false << false;
        QTest::newRow("bold, strike-out and another face") << true << true << true;
    }

    // Changes the font of a text object through the command and reads every property back. The
    // colour is left alone in the dialog and has to come through unchanged.
    void formatFontCommand()
    {
        QFETCH(bool, bold);
        QFETCH(bool, strikeOut);
        QFETCH(bool, otherFace);
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int text = d.add(ObjectKind::Text, 1000, 1000, 3000, 2000);
        c.setProperty(ObjectProperty::FontSize, 14.0);
        // Bold and strike-out start as the opposite of what the row asks for, so each row proves a
        // real change in both.
        c.setProperty(ObjectProperty::Bold, !bold);
        c.setProperty(ObjectProperty::Strikethrough, !strikeOut);
        c.setProperty(ObjectProperty::TextColor, QColor(0, 0, 128));
        const QString face = c.property(ObjectProperty::FontName).toString();
        // Another face this machine has, for the row that changes it.
        QString chosenFace = face;
        if (otherFace) {
            const QStringList families = QFontDatabase::families();
            // The face must be one the dialog gives back under the same name, so names with a
            // foundry in brackets and the platform's private families are passed over. It also
            // needs a bold style, as the row that changes the face asks for bold.
            const auto other = std::find_if(families.begin(), families.end(), [&](const QString& family) {
                return family != face && !family.contains('[') && !QFontDatabase::isPrivateFamily(family) &&
                       QFontDatabase::styles(family).contains(QStringLiteral("Bold"));
            });
            // A machine without such a font skips this row instead of failing it.
            if (other == families.end())
                QSKIP("this machine has no other font face with a bold style");
            chosenFace = *other;
        }
        c.setSelection({text});
        d.run.frame()->RunUpdatePass();
        QVERIFY(d.run.frame()->commandAction(CPlanyxDoc::ID_FORMAT_FONT)->isEnabled());
        NextDialog<CMyFontDlg> step([&](CMyFontDlg& dialog) {
            auto* fonts = dialog.findChild<QFontDialog*>();
            QCOMPARE(fonts->currentFont().pointSizeF(), 14.0);
            QCOMPARE(fonts->currentFont().bold(), !bold);
            QCOMPARE(fonts->currentFont().strikeOut(), !strikeOut);
            QCOMPARE(fonts->currentFont().family(), face);
            QCOMPARE(dialog.selectedColor(), QColor(0, 0, 128));
            // Starts from the dialog's own font, so whatever is not set below stays as it was.
            QFont chosen = fonts->currentFont();
            chosen.setFamily(chosenFace);
            chosen.setPointSizeF(20);
            chosen.setBold(bold);
            chosen.setItalic(true);
            chosen.setUnderline(true);
            chosen.setStrikeOut(strikeOut);
            // A style name goes before weight and slant when Qt matches a font. Left in place, the
            // name of the old style could undo the bold and italic set above.
            chosen.setStyleName(QString());
            fonts->setCurrentFont(chosen);
            child<QComboBox>(dialog, "1028")->setCurrentIndex(2);
            dialog.findChild<QRadioButton*>(QStringLiteral("1033"))->setChecked(true);
            dialog.findChild<QRadioButton*>(QStringLiteral("1036"))->setChecked(true);
            NextDialog<CMyFontDlg>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_FORMAT_FONT));
        QCOMPARE(step.seen, 1);
        c.setCurrentObject(text);
        QCOMPARE(c.property(ObjectProperty::FontSize).toDouble(), 20.0);
        QCOMPARE(c.property(ObjectProperty::Bold).toBool(), bold);
        QCOMPARE(c.property(ObjectProperty::Italic).toBool(), true);
        QCOMPARE(c.property(ObjectProperty::Underline).toBool(), true);
        QCOMPARE(c.property(ObjectProperty::Strikethrough).toBool(), strikeOut);
        QCOMPARE(c.property(ObjectProperty::FontName).toString(), chosenFace);
        // These three come from the added controls: place 2 of the style box, vertical button 1033
        // and horizontal button 1036.
        QCOMPARE(c.property(ObjectProperty::TextLayout).toInt(), 2);
        QCOMPARE(c.property(ObjectProperty::VerticalAlignment).toInt(), 2);
        QCOMPARE(c.property(ObjectProperty::Alignment).toInt(), 2);
        QCOMPARE(c.property(ObjectProperty::TextColor).value<QColor>(), QColor(0, 0, 128));
        // A rectangle selected: off. Nothing selected: the defaults, on.
        const int rect = d.add(ObjectKind::Rectangle, 100, 100, 500, 500);
        c.setSelection({rect});
        d.run.frame()->RunUpdatePass();
        QVERIFY(!d.run.frame()->commandAction(CPlanyxDoc::ID_FORMAT_FONT)->isEnabled());
        c.setSelection({});
        d.run.frame()->RunUpdatePass();
        QVERIFY(d.run.frame()->commandAction(CPlanyxDoc::ID_FORMAT_FONT)->isEnabled());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it, after the full definition.
QTEST_MAIN(TestObjectDialogs)
#include "tst_objectdialogs.moc"
