#include "EditorFixture.h"

#include "drawing/DrawingControl.h"
#include "editor/CConnectorDlg.h"
#include "editor/CLinkDlg.h"
#include "editor/CTagDlg.h"
#include "editor/HPColorButton.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace vexdraw;

namespace {

template <class W>
W* child(QDialog& dialog, const char* id)
{
    return dialog.findChild<W*>(QLatin1String(id));
}

QStringList rows(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void pickRow(CTagDlg& dialog, int row)
{
    child<QListWidget>(dialog, "1093")->setCurrentRow(row);
}

void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QList<NamedField> fieldsOf(DrawingControl& c)
{
    QList<NamedField> fields;
    for (int i = 0; i < c.fieldCount(); ++i)
        fields.append({c.fieldName(i), c.fieldValue(i)});
    return fields;
}

} // namespace

class TestObjectDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The tag dialog on its own: what the boxes show and what is stored.
    void tagDialogShowsAndStores()
    {
        CTagDlg dialog;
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
                QVERIFY(!name->isReadOnly());
                QVERIFY(type->isEnabled());
            }
            // Short 40000 keeps its low 16 bits; an emptied name keeps the old name.
            pickRow(d, 1);
            value->setText(QStringLiteral("40000"));
            name->clear();
            pickRow(d, 5);
            value->clear();
            type->setCurrentIndex(2);
            pickRow(d, 1);
            QCOMPARE(value->text(), QStringLiteral("-25536"));
            QCOMPARE(name->text(), QStringLiteral("a"));
            // Float from the leading number, String as typed.
            pickRow(d, 2);
            value->setText(QStringLiteral("2.25 kW"));
            pickRow(d, 3);
            type->setCurrentIndex(0);
            value->setText(QStringLiteral("nieuw"));
            NextDialog<CTagDlg>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        QCOMPARE(dialog.m_Tags[1]->m_strName, QStringLiteral("a"));
        QVERIFY(dialog.m_Tags[1]->m_varValue == FieldValue(qint16(-25536)));
        QVERIFY(dialog.m_Tags[2]->m_varValue == FieldValue(2.25f));
        QVERIFY(dialog.m_Tags[3]->m_varValue == FieldValue(QStringLiteral("nieuw")));
        // An empty value nobody edited stays empty.
        QVERIFY(std::holds_alternative<std::monostate>(dialog.m_Tags[4]->m_varValue));
        // Long with an empty box is 0.
        QVERIFY(dialog.m_Tags[5]->m_varValue == FieldValue(qint32(0)));
    }

    void tagDialogAddAndDelete()
    {
        CTagDlg dialog;
        dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QString(), QStringLiteral("x"), {}}));
        for (const char* name : {"a", "b", "c"})
            dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QLatin1String(name), {}, qint32(1)}));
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
            // Deleting in the middle keeps the line, which shows the next tag; its edits go.
            pickRow(d, 2);
            value->setText(QStringLiteral("99"));
            remove->click();
            QCOMPARE(rows(list), QStringList({"Default", "a", "c"}));
            QCOMPARE(list->currentRow(), 2);
            QCOMPARE(child<QLineEdit>(d, "1097")->text(), QStringLiteral("c"));
            // The default tag cannot go; with nothing selected nothing happens.
            pickRow(d, 0);
            remove->click();
            QCOMPARE(boxes.texts(), QStringList{"Unable to delete default object tag."});
            QCOMPARE(boxes.shown().value(0).caption, QStringLiteral("Tag editor"));
            list->setCurrentRow(-1);
            remove->click();
            QCOMPARE(list->count(), 3);
            NextDialog<CTagDlg>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        QCOMPARE(dialog.m_Tags.size(), std::size_t(3));
        QCOMPARE(dialog.m_Tags[2]->m_strName, QStringLiteral("c"));
    }

    // The tag command over a real object: fields rewritten in the list's order.
    void objectTagsCommand_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("tagAfter");
        QTest::newRow("text changed") << true << "nieuw" << "nieuw";
        QTest::newRow("text emptied keeps the old") << true << "" << "oud";
        QTest::newRow("cancel") << false << "nieuw" << "oud";
    }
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
        c.setField(QStringLiteral("Leeg"), FieldValue());
        c.setField(QStringLiteral("Naam"), QStringLiteral("P1"));
        c.setSelection({id});
        d.run.frame()->RunUpdatePass();
        QVERIFY(d.run.frame()->commandAction(CPlanyxDoc::ID_OBJECT_TAGS)->isEnabled());
        NextDialog<CTagDlg> step([&](CTagDlg& dialog) {
            QCOMPARE(rows(child<QListWidget>(dialog, "1093")), QStringList({"Default", "Pomp", "Leeg", "Naam"}));
            child<QLineEdit>(dialog, "1095")->setText(defaultText);
            // The first named tag goes; one is added at the end.
            pickRow(dialog, 1);
            child<QPushButton>(dialog, "1099")->click();
            child<QPushButton>(dialog, "1098")->click();
            ok ? NextDialog<CTagDlg>::ok(dialog) : NextDialog<CTagDlg>::cancel(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_OBJECT_TAGS));
        QCOMPARE(step.seen, 1);
        c.setCurrentObject(id);
        QCOMPARE(c.tag(), tagAfter);
        const QList<NamedField> expected =
            ok ? QList<NamedField>{{"Leeg", {}}, {"Naam", QStringLiteral("P1")}, {"New object tag", qint32(0)}}
               : QList<NamedField>{{"Pomp", qint16(3)}, {"Leeg", {}}, {"Naam", QStringLiteral("P1")}};
        QCOMPARE(fieldsOf(c), expected);
    }

    void linkDialogAutomaticAndRelative()
    {
        CLinkDlg dialog;
        dialog.m_nLinkStyle = -1;
        dialog.m_Ends[0] = {1 | 2, 30, -40};
        dialog.m_Ends[1] = {0, 5, 6};
        NextDialog<CLinkDlg> step([](CLinkDlg& d) {
            auto* automatic = child<QCheckBox>(d, "1050");
            auto* relative = child<QCheckBox>(d, "1052");
            auto* revolving = child<QCheckBox>(d, "1051");
            auto* x = child<QLineEdit>(d, "1045");
            auto* y = child<QLineEdit>(d, "1046");
            QCOMPARE(child<QComboBox>(d, "1044")->currentIndex(), -1);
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
            x->setText(QStringLiteral("12abc"));
            y->clear();
            NextDialog<CLinkDlg>::ok(d);
        });
        QCOMPARE(dialog.DoModal(), platform::IDOK);
        QCOMPARE(dialog.m_nLinkStyle, -1);
        QCOMPARE(dialog.m_Ends[0].terminator, qint16(0));
        QCOMPARE(dialog.m_Ends[0].offsetX, 0);
        QCOMPARE(dialog.m_Ends[0].offsetY, 0);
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
        d.doc->m_LinkStart = {1 | 4, 100, 50};
        QVERIFY(d.run.command(CPlanyxDoc::ID_CREATE_LINK));
        const int link = c.currentObject();
        QCOMPARE(c.objectKind(), ObjectKind::Link);
        // With the polylink alone selected (not current) the dialog edits it.
        c.setSelection({link});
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
        QCOMPARE(c.objectCount(), 3);
        QCOMPARE(c.objectKind(), ObjectKind::PolyLink);
        QCOMPARE(c.linkedObject(0), a);
        QCOMPARE(c.linkedObject(1), b);
        QCOMPARE(d.doc->m_nLinkStyle, qint16(1));
        QCOMPARE(d.doc->m_LinkStart.offsetX, -20);
        const QList<NamedField> fields = fieldsOf(c);
        QVERIFY(fields.contains(NamedField{"LinkStyle", qint32(1)}));
        QVERIFY(fields.contains(NamedField{"LinkTermStart", qint32(5)}));
        QVERIFY(fields.contains(NamedField{"LinkOffsetStartX", qint32(-20)}));
        QVERIFY(fields.contains(NamedField{"LinkOffsetStartY", qint32(50)}));
        QCOMPARE(c.property(ObjectProperty::LinkStartOffsetX).toInt(), -20);
        QCOMPARE(c.property(ObjectProperty::LinkStartFlags).toInt(), 0x1000);

        // Without a link the dialog edits the document's defaults only.
        c.setSelection({});
        c.setCurrentObject(kNoObject);
        NextDialog<CLinkDlg> defaults([](CLinkDlg& dialog) {
            QCOMPARE(child<QComboBox>(dialog, "1044")->currentIndex(), 1);
            child<QComboBox>(dialog, "1044")->setCurrentIndex(0);
            NextDialog<CLinkDlg>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_FORMAT_LINK));
        QCOMPARE(d.doc->m_nLinkStyle, qint16(0));
        QCOMPARE(c.objectCount(), 3);
    }

    void connectorDialog()
    {
        CConnectorDlg dialog;
        dialog.m_Connectors[0] = {3, 1.0f, 2.5f, 2 | 1, Qt::red};
        dialog.m_Connectors[1] = {9, 4.0f, 6.0f, 4, Qt::blue};
        NextDialog<CConnectorDlg> step([](CConnectorDlg& d) {
            auto* shape = child<QComboBox>(d, "1101");
            auto* width = child<QLineEdit>(d, "1039");
            auto* length = child<QLineEdit>(d, "1040");
            QCOMPARE(shape->count(), 11);
            QCOMPARE(shape->itemText(10), QStringLiteral("Cross"));
            QCOMPARE(shape->currentIndex(), 3);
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

    void shapeImagesDiffer()
    {
        QList<QImage> images;
        for (int shape = 0; shape < CConnectorDlg::kShapes; ++shape) {
            const QImage image = CConnectorDlg::ShapeImage(shape).pixmap(16, 16).toImage();
            QCOMPARE(image.size(), QSize(16, 16));
            QVERIFY2(!images.contains(image), qPrintable(QString::number(shape)));
            images.append(image);
        }
        // "Geen" shows nothing; the others draw.
        QVERIFY(images[0].hasAlphaChannel());
        QCOMPARE(images[0].pixelColor(8, 8).alpha(), 0);
    }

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
        QCOMPARE(d.doc->m_nConnectorStyle, (std::array<qint16, 2>{7, 2}));
        // A rectangle selected: the command is off.
        const int rect = d.add(ObjectKind::Rectangle, 100, 500, 900, 900);
        c.setSelection({rect});
        d.run.frame()->RunUpdatePass();
        QVERIFY(!d.run.frame()->commandAction(CPlanyxDoc::ID_CONNECTOR_FORMAT)->isEnabled());
    }
};

QTEST_MAIN(TestObjectDialogs)
#include "tst_objectdialogs.moc"
