/*
 * Sends the editor's drawing commands by number and checks what they leave on the page, in the
 * document and in the menus. Each test starts an editor of its own through a local Drawing, so no
 * state passes from one test to the next. Objects are added straight through the control, a
 * selection or mode is set, the command is routed through the frame, and the control is read back.
 * Getters such as objectBounds and property read the current object, which is set apart from the
 * selection. Marks and enabled states come from d.update or from the frame's menu actions.
 */
#include "EditorFixture.h"

#include "drawing/DrawingControl.h"
#include "editor/CPlanyxDoc.h"
#include "platform/CCmdTarget.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace vexdraw;

namespace {


// The selection states the update rules are checked in. The data rows store them as int, and
// updateRules casts them back.
enum Selection
{
    None,
    OneRectangle,
    OneText,
    OnePolylink,
    Two,
    OneGroup
};

// Both objects are added whatever the state, so None means an empty selection on a page that is
// not empty.
void select(Drawing& d, Selection selection)
{
    const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
    const int b = d.add(ObjectKind::Text, 1000, 100, 2000, 600);
    switch (selection) {
    case None:
        d.control->setSelection({});
        break;
    case OneRectangle:
        d.control->setSelection({a});
        break;
    case OneText:
        d.control->setSelection({b});
        break;
    case OnePolylink:
        // The new link alone is selected, not the two objects it joins.
        d.control->setSelection({d.control->createLink(a, b, true)});
        break;
    case Two:
        d.control->setSelection({a, b});
        break;
    case OneGroup:
        // Grouping works on the selection, so both objects are selected first; selectCurrent then
        // turns the object that grouping left current into the selection.
        d.control->setSelection({a, b});
        d.control->groupSelection();
        d.control->selectCurrent();
        break;
    }
}

} // namespace

class TestDrawingCommands : public QObject
{
    Q_OBJECT

private slots:
    // The eight flags stand in the order of the rules list in updateRules, which also picks flags
    // 0, 2, 3 and 7 by index for the menu items. A new or moved column must be changed in all
    // these places.
    void updateRules_data()
    {
        QTest::addColumn<int>("selection");
        // need selection, one object, group, ungroup, font, connector, link, line label
        QTest::addColumn<QList<bool>>("enabled");
        // With nothing selected, font, connector and link formatting are still allowed, while a
        // lone rectangle turns all three off.
        QTest::newRow("none") << int(None) << QList<bool>{false, false, false, false, true, true, true, false};
        QTest::newRow("one rectangle") << int(OneRectangle)
                                       << QList<bool>{true, true, false, false, false, false, false, false};
        QTest::newRow("one text") << int(OneText) << QList<bool>{true, true, false, false, true, false, false, false};
        QTest::newRow("one polylink") << int(OnePolylink)
                                      << QList<bool>{true, true, false, false, false, true, true, true};
        QTest::newRow("two") << int(Two) << QList<bool>{true, false, true, false, false, false, false, false};
        QTest::newRow("one group") << int(OneGroup) << QList<bool>{true, true, false, true, false, false, false, false};
    }
    void updateRules()
    {
        QFETCH(int, selection);
        QFETCH(QList<bool>, enabled);
        Drawing d;
        QVERIFY(d.start());
        select(d, Selection(selection));
        const QList<bool> rules{d.doc->NeedSelection(),    d.doc->NeedOneObject(),     d.doc->CanGroup(),
                                d.doc->CanUngroup(),       d.doc->CanFormatFont(),     d.doc->CanFormatConnector(),
                                d.doc->CanFormatLink(),    d.doc->CanCreateLineLabel()};
        QCOMPARE(rules, enabled);
        // The menu items follow the rules.
        d.run.frame()->RunUpdatePass();
        // These actions show the state of the last update pass, so it has to run after the
        // selection is made. Paste and select all are expected to be enabled in every row.
        const std::pair<unsigned, bool> items[]{{CPlanyxDoc::ID_TO_FRONT, enabled[0]},
                                                {CPlanyxDoc::ID_COPY_AS_BITMAP, enabled[0]},
                                                {CPlanyxDoc::ID_GROUP, enabled[2]},
                                                {CPlanyxDoc::ID_CREATE_LINK, enabled[2]},
                                                {CPlanyxDoc::ID_UNGROUP, enabled[3]},
                                                {CPlanyxDoc::ID_CREATE_LINE_LABEL, enabled[7]},
                                                {CPlanyxDoc::ID_PASTE_DRAWING, true},
                                                {CPlanyxDoc::ID_SELECT_ALL, true}};
        for (const auto& [id, on] : items)
            QVERIFY2(d.run.frame()->commandAction(id)->isEnabled() == on, qPrintable(QString::number(id)));
    }

    void editModes_data()
    {
        QTest::addColumn<unsigned>("id");
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("byClicks");
        QTest::addColumn<unsigned>("mark");
        // The tool number is the distance from 850, so 853 selects tool 3. Only 858 and 859 in
        // this range set points by clicks.
        for (unsigned id = 850; id <= 864; ++id) {
            const bool clicks = id == 858 || id == 859;
            QTest::newRow(qPrintable(QString::number(id))) << id << int(id - 850) << clicks << id;
        }
        QTest::newRow("dimension line") << 865u << 22 << false << 865u;
        QTest::newRow("link") << 866u << 23 << false << 866u;
        QTest::newRow("zoom") << 867u << 24 << false << 867u;
        // 880 and 881 choose the same tools 8 and 9 as 858 and 859, but without points by clicks.
        // The tool number alone therefore cannot tell which command is to be marked.
        QTest::newRow("freehand") << 880u << 8 << false << 880u;
        QTest::newRow("freehand polygon") << 881u << 9 << false << 881u;
    }
    void editModes()
    {
        QFETCH(unsigned, id);
        QFETCH(int, tool);
        QFETCH(bool, byClicks);
        QFETCH(unsigned, mark);
        Drawing d;
        QVERIFY(d.start());
        // Start from the opposite points setting, so the command's own change shows.
        d.control->setEditFlags(byClicks ? 0 : kEditPointsByClicks);
        QVERIFY(d.run.command(id));
        QCOMPARE(int(d.control->tool()), tool);
        // The flag is compared just for the two tools that exist in both forms; for the others the
        // test leaves it open.
        if (tool == 8 || tool == 9)
            QCOMPARE(bool(d.control->editFlags() & kEditPointsByClicks), byClicks);
        QCOMPARE(d.doc->EditModeMark(), mark);
        // Going through the whole range proves that no second mode is marked. An id whose handler
        // leaves m_checked unset counts as unchecked.
        for (unsigned other = CPlanyxDoc::ID_EDIT_MODE_FIRST; other <= CPlanyxDoc::ID_EDIT_MODE_LAST; ++other)
            QCOMPARE(d.update(other).m_checked.value_or(false), other == mark);
        // No update pass is asked for here, so the menu mark has to be right once the command has
        // returned.
        QCOMPARE(d.run.frame()->commandAction(mark)->isChecked(), true);
    }

    // Ids 874 to 879 lie between the figure commands, which end at 873, and the freehand ones,
    // which begin at 880. They must still be accepted, so command returns true, but neither the
    // tool nor the page may change.
    void unusedModeIdsChangeNothing()
    {
        Drawing d;
        QVERIFY(d.start());
        const EditTool before = d.control->tool();
        for (unsigned id = 874; id <= 879; ++id)
            QVERIFY(d.run.command(id));
        QCOMPARE(d.control->tool(), before);
        QCOMPARE(d.control->objectCount(), 0);
    }

    void dimensionLineShapesAndBack()
    {
        Drawing d;
        QVERIFY(d.start());
        // The document and the control are made to disagree on purpose: the document says 3 for
        // the start, the control 2. The command must save the control's shape before it puts 9 on
        // both ends, so the document is expected to hold 2 afterwards, not 3.
        d.doc->m_nConnectorStyle = {3, 5};
        Connector start = d.control->targetConnector(ObjectTarget::NewObjects, 0);
        start.shape = 2;
        d.control->setTargetConnector(ObjectTarget::NewObjects, 0, start);
        QVERIFY(d.run.command(865));
        QCOMPARE(d.control->targetConnector(ObjectTarget::NewObjects, 0).shape, 9);
        QCOMPARE(d.control->targetConnector(ObjectTarget::NewObjects, 1).shape, 9);
        // The shapes before it are the document's again once another mode is chosen.
        QCOMPARE(d.doc->m_nConnectorStyle[0], 2);
        QVERIFY(d.run.command(851));
        QCOMPARE(d.control->targetConnector(ObjectTarget::NewObjects, 0).shape, 2);
        // The end shape was never set on the control here, so it is compared with what the
        // document saved instead of a fixed number.
        QCOMPARE(d.control->targetConnector(ObjectTarget::NewObjects, 1).shape, d.doc->m_nConnectorStyle[1]);
    }

    void polyfigures_data()
    {
        // The small window keeps the new figure within the page; the large one reaches past the
        // page edge, so that the cap comes into play.
        QTest::addColumn<QSize>("window");
        QTest::newRow("inside the drawing") << QSize(500, 400);
        QTest::newRow("capped to the drawing") << QSize(2400, 1600);
    }
    void polyfigures()
    {
        QFETCH(QSize, window);
        Drawing d;
        QVERIFY(d.start());
        // There is no active subwindow while the application has no active window, so the first
        // one in the list is taken then. value(0) gives null on an empty list, which the check
        // below catches.
        auto* child = d.run.frame()->findChild<QMdiArea*>()->activeSubWindow();
        if (!child)
            child = d.run.frame()->findChild<QMdiArea*>()->subWindowList().value(0);
        QVERIFY(child);
        // A maximised child would not keep the size given to it, so it is made normal first. The
        // events are processed before the viewport is measured, so that the new size has reached
        // it.
        child->showNormal();
        child->resize(window);
        QApplication::processEvents();
        const int w = d.control->viewport()->width();
        const int h = d.control->viewport()->height();
        const QRectF logical = d.control->logicalRect();
        // A figure is to cover the middle half of the viewport, cut off at the right and bottom
        // page edges. A viewport 480 pixels wide gives 120 for the left side and 360 for the
        // right. The pixel arithmetic is in whole numbers, and the expected corners must be
        // rounded the same way.
        const double right = std::min(d.control->pixelToDrawingX(w * 3 / 4), logical.right());
        const double bottom = std::min(d.control->pixelToDrawingY(h * 3 / 4), logical.bottom());
        // Makes sure that the large window really reaches the cap, as the row would otherwise
        // repeat the first one.
        if (window.width() > 2000)
            QCOMPARE(right, logical.right());
        for (int k = 0; k < 6; ++k) {
            QVERIFY(d.run.command(868 + unsigned(k)));
            // Command and kind rise together: 868 gives kind 30 and 870 gives 32. The new figure
            // must be current after each command, since the kind and the bounds are read from it.
            QCOMPARE(int(*d.control->objectKind()), 30 + k);
            const QRectF bounds = d.control->objectBounds();
            QCOMPARE(bounds.left(), d.control->pixelToDrawingX(w / 4));
            QCOMPARE(bounds.top(), d.control->pixelToDrawingY(h / 4));
            QCOMPARE(bounds.right(), right);
            QCOMPARE(bounds.bottom(), bottom);
        }
        QCOMPARE(d.control->objectCount(), 6);
    }

    void objectCommands()
    {
        Drawing d;
        QVERIFY(d.start());
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 500);
        const int b = d.add(ObjectKind::Ellipse, 1000, 100, 2000, 600);
        // The selection stays on the rectangle for all four moves. order() lists from bottom to
        // top, so the front object comes last; with two objects, one step and a full move give the
        // same order.
        d.control->setSelection({a});
        QVERIFY(d.run.command(CPlanyxDoc::ID_TO_FRONT));
        QCOMPARE(d.order(), (QList<int>{b, a}));
        QVERIFY(d.run.command(CPlanyxDoc::ID_ONE_DOWN));
        QCOMPARE(d.order(), (QList<int>{a, b}));
        QVERIFY(d.run.command(CPlanyxDoc::ID_ONE_UP));
        QCOMPARE(d.order(), (QList<int>{b, a}));
        QVERIFY(d.run.command(CPlanyxDoc::ID_TO_BACK));
        QCOMPARE(d.order(), (QList<int>{a, b}));

        // A quarter turn turns the 800 by 400 rectangle on its centre; two flips keep it.
        d.control->setCurrentObject(a);
        QVERIFY(d.run.command(CPlanyxDoc::ID_ROTATE_RIGHT));
        // The bounds are read from the current object, so the rectangle is made current again
        // before each check instead of relying on what the command left.
        d.control->setCurrentObject(a);
        QCOMPARE(d.control->objectBounds().size(), QSizeF(400, 800));
        QVERIFY(d.run.command(CPlanyxDoc::ID_ROTATE_LEFT));
        d.control->setCurrentObject(a);
        // QRectF takes a width and a height where add takes a second corner, so this is the
        // rectangle first added from 100, 100 to 900, 500. Turning back must restore its position
        // as well as its size.
        QCOMPARE(d.control->objectBounds(), QRectF(100, 100, 800, 400));
        QVERIFY(d.run.command(CPlanyxDoc::ID_FLIP_HORIZONTAL));
        QVERIFY(d.run.command(CPlanyxDoc::ID_FLIP_VERTICAL));
        d.control->setCurrentObject(a);
        QCOMPARE(d.control->objectBounds(), QRectF(100, 100, 800, 400));

        d.control->setSelection({a, b});
        QVERIFY(d.run.command(CPlanyxDoc::ID_GROUP));
        QCOMPARE(d.control->objectCount(), 1);
        // The group counts as one top-level object with its members hidden inside it, so it is the
        // sole entry of order(). That is how its id is found here.
        d.control->setSelection({d.order().front()});
        QVERIFY(d.doc->CanUngroup());
        QVERIFY(d.run.command(CPlanyxDoc::ID_UNGROUP));
        QCOMPARE(d.control->objectCount(), 2);
    }

    void selectAllSwitchesToEditMode()
    {
        Drawing d;
        QVERIFY(d.start());
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 500);
        const int b = d.add(ObjectKind::Ellipse, 1000, 100, 2000, 600);
        // Show mode is entered first, so that the edit mode found below can only come from the
        // select-all command and not from the state at the start.
        QVERIFY(d.run.command(850));
        QCOMPARE(d.control->tool(), EditTool::Show);
        QVERIFY(d.run.command(CPlanyxDoc::ID_SELECT_ALL));
        QCOMPARE(d.control->tool(), EditTool::Select);
        QCOMPARE(d.control->mode(), DrawingMode::Edit);
        // List comparison depends on order: the selection must come back with the earlier object
        // first.
        QCOMPARE(d.control->selection(), (QList<int>{a, b}));
    }

    void showInvisibleInShowModeOnly()
    {
        Drawing d;
        QVERIFY(d.start());
        // A started editor is not in show mode, so the command begins disabled.
        QVERIFY(!d.update(CPlanyxDoc::ID_SHOW_INVISIBLE).m_enabled);
        QVERIFY(d.run.command(850));
        platform::CCmdUI ui = d.update(CPlanyxDoc::ID_SHOW_INVISIBLE);
        QVERIFY(ui.m_enabled);
        // The mark has to be set to false, which is not the same as leaving it unset. An update
        // result is a snapshot, so the state is asked for again after each toggle.
        QCOMPARE(ui.m_checked, std::optional<bool>(false));
        QVERIFY(d.run.command(CPlanyxDoc::ID_SHOW_INVISIBLE));
        QVERIFY(d.control->showHidden());
        QCOMPARE(d.update(CPlanyxDoc::ID_SHOW_INVISIBLE).m_checked, std::optional<bool>(true));
        QVERIFY(d.run.command(CPlanyxDoc::ID_SHOW_INVISIBLE));
        QVERIFY(!d.control->showHidden());
    }

    // Draw modes count from 1 and line and fill styles from 0, each from the first id of its
    // range: 806 gives 7, 822 gives 2 and 837 gives 7.
    void styles_data()
    {
        QTest::addColumn<unsigned>("id");
        QTest::addColumn<int>("property");
        QTest::addColumn<int>("value");
        QTest::newRow("blackness") << 800u << int(ObjectProperty::DrawMode) << 1;
        QTest::newRow("xor pen") << 806u << int(ObjectProperty::DrawMode) << 7;
        QTest::newRow("whiteness") << 815u << int(ObjectProperty::DrawMode) << 16;
        QTest::newRow("solid line") << 820u << int(ObjectProperty::LineStyle) << 0;
        QTest::newRow("dot") << 822u << int(ObjectProperty::LineStyle) << 2;
        QTest::newRow("inside frame") << 826u << int(ObjectProperty::LineStyle) << 6;
        QTest::newRow("solid fill") << 830u << int(ObjectProperty::FillStyle) << 0;
        QTest::newRow("transparent") << 831u << int(ObjectProperty::FillStyle) << 1;
        QTest::newRow("diagcross") << 837u << int(ObjectProperty::FillStyle) << 7;
    }
    void styles()
    {
        QFETCH(unsigned, id);
        QFETCH(int, property);
        QFETCH(int, value);
        const auto p = ObjectProperty(property);
        Drawing d;
        QVERIFY(d.start());
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 500);
        const int b = d.add(ObjectKind::Ellipse, 1000, 100, 2000, 600);
        // Each id belongs to one of three ranges, 800 to 815, 820 to 826 or 830 to 837, within
        // which just one style may be marked. For 822 the marks from 820 to 826 are checked.
        const unsigned first = id < 820 ? 800 : id < 830 ? 820 : 830;
        const unsigned last = id < 820 ? 815 : id < 830 ? 826 : 837;

        // Nothing selected: the defaults of new objects.
        d.control->setSelection({});
        QVERIFY(d.run.command(id));
        QCOMPARE(d.control->targetProperty(ObjectTarget::NewObjects, p).toInt(), value);
        for (unsigned other = first; other <= last; ++other)
            QCOMPARE(d.update(other).m_checked.value_or(false), other == id);
        QCOMPARE(d.add(ObjectKind::Rectangle, 0, 0, 10, 10) != kNoObject, true);
        // Creating an object makes it current, so this reads the new rectangle and shows that it
        // took over the default.
        QCOMPARE(d.control->property(p).toInt(), value);

        // One selected: that object only.
        d.control->setCurrentObject(a);
        // This rectangle was made before the default changed. Its value is kept to prove later
        // that a command for another selected object leaves it alone.
        const int before = d.control->property(p).toInt();
        d.control->setSelection({b});
        // The next style in the range is used, going back to the first after the last: 831 leads
        // to 832, and 837 to 830. It always differs from the default set above, so that default
        // cannot pass for the result.
        const unsigned other = id == last ? first : id + 1;
        QVERIFY(d.run.command(other));
        d.control->setCurrentObject(b);
        // The value is worked out from the id, with 1 added for draw modes: 815 wraps to 800,
        // which gives 0 + 1 = 1.
        QCOMPARE(d.control->property(p).toInt(), int(other - first) + (first == 800 ? 1 : 0));
        d.control->setCurrentObject(a);
        QCOMPARE(d.control->property(p).toInt(), before);
        QVERIFY(d.update(other).m_checked.value_or(false));
    }

    void createLinkWithBindings()
    {
        Drawing d;
        QVERIFY(d.start());
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        const int b = d.add(ObjectKind::Rectangle, 3000, 2000, 4000, 3000);
        // The command takes the link style, connector shapes and end settings from the document,
        // so they must be in place before it runs. Each end setting holds a term value followed by
        // the x and y offsets.
        d.doc->m_nLinkStyle = 1;
        d.doc->m_nConnectorStyle = {4, 6};
        d.doc->m_LinkStart = {0, 0, 0};
        d.doc->m_LinkEnd = {1 | 2 | 4, -200, 150};
        d.control->setSelection({a, b});
        QVERIFY(d.run.command(CPlanyxDoc::ID_CREATE_LINK));
        QCOMPARE(*d.control->objectKind(), ObjectKind::PolyLink);
        // The first selected object becomes end 0 and the second end 1, and the start and end
        // settings follow the same numbering.
        QCOMPARE(d.control->linkedObject(0), a);
        QCOMPARE(d.control->linkedObject(1), b);
        QCOMPARE(d.control->targetConnector(ObjectTarget::Selection, 0).shape, 4);
        QCOMPARE(d.control->targetConnector(ObjectTarget::Selection, 1).shape, 6);
        // The fields are compared by position, so their order on the link matters as well as their
        // names and values. The count is checked first, so that an extra field fails too.
        const QList<std::pair<QString, FieldValue>> fields{
            {"LinkStyle", qint32(1)},         {"LinkTermStart", qint32(0)},    {"LinkOffsetStartX", qint32(0)},
            {"LinkOffsetStartY", qint32(0)},  {"LinkTermEnd", qint32(7)},      {"LinkOffsetEndX", qint32(-200)},
            {"LinkOffsetEndY", qint32(150)}};
        QCOMPARE(d.control->fieldCount(), fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(d.control->fieldName(i), fields[i].first);
            QVERIFY2(d.control->fieldValue(i) == fields[i].second, qPrintable(fields[i].first));
        }
        // The object's flags are coded differently from the term values kept in the fields: 0 at
        // the start becomes 0x2000, and 7 at the end becomes 0x1000 and 0x200 together. The
        // offsets pass through unchanged.
        QCOMPARE(d.control->property(ObjectProperty::LinkStartFlags).toInt(), 0x2000);
        QCOMPARE(d.control->property(ObjectProperty::LinkEndFlags).toInt(), 0x1000 | 0x200);
        QCOMPARE(d.control->property(ObjectProperty::LinkEndOffsetX).toInt(), -200);
        QCOMPARE(d.control->property(ObjectProperty::LinkEndOffsetY).toInt(), 150);
    }

    void lineLabel()
    {
        Drawing d;
        QVERIFY(d.start());
        const int line = d.add(ObjectKind::Line, 100, 100, 2000, 900);
        d.control->setSelection({line});
        QVERIFY(d.run.command(CPlanyxDoc::ID_CREATE_LINE_LABEL));
        // The line must stay current after the command, because the label's id is read from the
        // line's own property.
        QCOMPARE(d.control->currentObject(), line);
        const int label = d.control->property(ObjectProperty::LabelObject).toInt();
        // Ids grow as objects are made, so a larger one shows that the label is a new object.
        QVERIFY(label > line);
        QVERIFY(d.control->setCurrentObject(label));
        QCOMPARE(*d.control->objectKind(), ObjectKind::Text);
        QCOMPARE(d.control->text(), QStringLiteral("Label"));
        // Only bit 64 is tested; other hot spot flags may be set or not.
        QVERIFY(d.control->property(ObjectProperty::HotSpotFlags).toInt() & 64);
        QCOMPARE(d.control->objectBounds().topLeft(), QPointF(100, 100));

        // A rectangle gets no label.
        const int rect = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        d.control->setSelection({rect});
        // The command also returns true when it creates nothing, so the unchanged count is the
        // proof. It is taken after the rectangle is added.
        const int count = d.control->objectCount();
        QVERIFY(d.run.command(CPlanyxDoc::ID_CREATE_LINE_LABEL));
        QCOMPARE(d.control->objectCount(), count);
    }

    void undoAndRedoMarkModified()
    {
        Drawing d;
        QVERIFY(d.start());
        d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        // Adding the object may have marked the document, so the flag is cleared before undo and
        // again before redo. Each check then shows the effect of its own command.
        d.doc->SetModifiedFlag(false);
        QVERIFY(d.run.command(CPlanyxDoc::ID_EDIT_UNDO));
        QCOMPARE(d.control->objectCount(), 0);
        QVERIFY(d.doc->IsModified());
        d.doc->SetModifiedFlag(false);
        QVERIFY(d.run.command(CPlanyxDoc::ID_EDIT_REDO));
        QCOMPARE(d.control->objectCount(), 1);
        QVERIFY(d.doc->IsModified());
        QVERIFY(d.run.command(CPlanyxDoc::ID_START_UNDO_GROUP));
        QVERIFY(d.control->undoGrouping());
        QVERIFY(d.run.command(CPlanyxDoc::ID_STOP_UNDO_GROUP));
        QVERIFY(!d.control->undoGrouping());
    }

    void copyAsAndPasteSpecial()
    {
        Drawing d;
        QVERIFY(d.start());
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        d.control->setSelection({a});
        QVERIFY(d.run.command(CPlanyxDoc::ID_COPY_AS_DRAWING));
        QVERIFY(d.run.command(CPlanyxDoc::ID_PASTE_DRAWING));
        QCOMPARE(d.control->objectCount(), 2);
        // The rectangle is selected again before each copy, so that the source does not depend on
        // what the paste left selected.
        d.control->setSelection({a});
        QVERIFY(d.run.command(CPlanyxDoc::ID_COPY_AS_BITMAP));
        QVERIFY(d.run.command(CPlanyxDoc::ID_PASTE_BITMAP));
        QCOMPARE(d.control->objectCount(), 3);
        // The pasted bitmap comes back as a picture, not as a rectangle, and is the current object
        // after the paste.
        QCOMPARE(*d.control->objectKind(), ObjectKind::Picture);
        d.control->setSelection({a});
        QVERIFY(d.run.command(CPlanyxDoc::ID_COPY_TO_FIGURE_BUFFER));
        QVERIFY(d.control->hasFigureBuffer());
    }

    void rotateDrawingTurnsThePage()
    {
        Drawing d;
        QVERIFY(d.start());
        const QRectF before = d.control->logicalRect();
        QVERIFY(d.run.command(CPlanyxDoc::ID_ROTATE_DRAWING));
        // Width and height change places. Only the size is compared, so the position of the page
        // is left open.
        QCOMPARE(d.control->logicalRect().size(), before.size().transposed());
    }

    void menusHoldTheCommands()
    {
        Drawing d;
        QVERIFY(d.start());
        // The actions are looked up by command id, so a shortcut or text attached to the wrong id
        // fails here even if the menu contains it elsewhere.
        QCOMPARE(d.run.frame()->commandAction(CPlanyxDoc::ID_EDIT_UNDO)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(d.run.frame()->commandAction(CPlanyxDoc::ID_FLIP_VERTICAL)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
        QCOMPARE(d.run.frame()->commandAction(806)->text(), QStringLiteral("Xor Pen"));
        QCOMPARE(d.run.frame()->commandAction(871)->text(), QStringLiteral("Ster"));
        // The edit-mode bar's modes work now.
        d.run.frame()->RunUpdatePass();
        // The modes must be enabled on an empty page with nothing drawn or selected, which is the
        // state right after the start.
        for (unsigned id : {850u, 861u, 863u, 851u, 865u, 880u, 881u, 866u})
            QVERIFY(d.run.frame()->commandAction(id)->isEnabled());
    }
};

QTEST_MAIN(TestDrawingCommands)
#include "tst_drawingcommands.moc"
