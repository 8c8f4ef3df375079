/*
 * Drives CGridCtrl through its public calls, its Qt model and simulated keys and mouse clicks, and
 * checks what the grid then reports, emits, repaints or prints. Most tests build their grid with
 * makeGrid, whose cell texts name their own position, so a moved row can be recognised by its
 * text. Grid rows count the heading as row 0 while the model leaves it out, so with one fixed row,
 * grid row 3 is model row 2. Sort tests put the original position or a row name in column 1 and
 * read it back with column(), which shows how equal keys were ordered. Tests that need geometry or
 * painting first wait for the window to be exposed, and typing needs it active.
 */
#include "common/CGridCtrl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPaintEvent>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Records the regions the grid's cell area repaints.
class PaintRecorder : public QObject
{
public:
    // The recorder has no parent and lives on the test's stack. Declared after the grid, it is
    // destroyed before the viewport it watches.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRect> rects;

protected:
    // Each paint event adds one bounding rectangle, so two separate areas repainted together show
    // up as one large rectangle and fail a test that expects a single cell.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent*>(event)->region().boundingRect();
        // Returning false lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

// A shown grid with a heading row and `rows` data rows whose cells read "r<row>c<col>".
std::unique_ptr<CGridCtrl> makeGrid(int columns, int rows, int fixedRows = 1)
{
    // The order matters: columns must exist before a cell can be set, and the heading row must
    // exist before its texts are written to row 0.
    auto grid = std::make_unique<CGridCtrl>();
    grid->SetColumnCount(columns);
    grid->SetFixedRowCount(fixedRows);
    for (int c = 0; c < columns && fixedRows > 0; ++c)
        grid->SetItemText(0, c, QStringLiteral("H%1").arg(c));
    for (int r = 0; r < rows; ++r) {
        // InsertRow fills column 0 and returns the grid row. With one fixed row the first pass
        // gives "r1c0" at row 1, and with none "r0c0" at row 0, so the number in the text is the
        // grid row either way.
        const int row = grid->InsertRow(QStringLiteral("r%1c0").arg(r + fixedRows));
        for (int c = 1; c < columns; ++c)
            grid->SetItemText(row, c, QStringLiteral("r%1c%2").arg(row).arg(c));
    }
    grid->resize(600, 400);
    // This does not wait for the window to appear. A test that clicks, paints or reads cell
    // rectangles calls qWaitForWindowExposed itself.
    grid->show();
    return grid;
}

// Opens the in-place editor of a cell the way a user does: focus it and type.
QLineEdit* typeInto(CGridCtrl& grid, int row, int col, const QString& text)
{
    // Keyboard focus exists only in the active window, so without activation the editor could not
    // be found through focusWidget(). The null result makes the caller's QVERIFY fail.
    grid.activateWindow();
    if (!QTest::qWaitForWindowActive(&grid))
        return nullptr;
    grid.setFocus();
    grid.SetFocusCell(row, col);
    // The first character goes to the grid, which opens the editor with it, and the rest go to the
    // editor. For "typed" the grid gets 't' and the editor "yped". toLatin1() limits the first
    // character to Latin-1, and the text must not be empty.
    QTest::keyClick(&grid, text.at(0).toLatin1());
    QLineEdit* editor = nullptr;
    // On failure QTRY_VERIFY executes a plain return, which does not compile in a function
    // returning a pointer. The lambda returns void and takes that return, so a timeout is recorded
    // as a failure and editor stays null.
    [&] { QTRY_VERIFY((editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))); }();
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

// Starts below the fixed rows, so the heading never appears in the list and a sort result can be
// compared directly.
QStringList column(const CGridCtrl& grid, int col)
{
    QStringList texts;
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
        texts << grid.GetItemText(row, col);
    return texts;
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data supplies the rows for the
// test of the same name, which then runs once for each row.
class TestGridCtrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, also when a check has failed and returned early, so
    // the locale set by localeDateSort does not reach the tests after it.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void fixedRowIsTheHeading()
    {
        // The grid is never shown here: rows, headings and limits have to work without a window.
        CGridCtrl grid;
        grid.SetColumnCount(3);
        QCOMPARE(grid.GetRowCount(), 0);
        // There is no row to take as heading yet, so the grid makes an empty one and the row count
        // goes from 0 to 1.
        QVERIFY(grid.SetFixedRowCount(1));
        QCOMPARE(grid.GetRowCount(), 1);
        QVERIFY(grid.SetItemText(0, 1, "Datum"));
        // A text written to grid row 0 is what the view's horizontal header asks the model for.
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("Datum"));
        // Without a position the row is appended, and the first data row is 1. Position 1 then
        // puts "above" before "first", while position 0 belongs to the heading and gives -1
        // without inserting anything.
        QCOMPARE(grid.InsertRow("first"), 1);
        QCOMPARE(grid.InsertRow("above", 1), 1);
        QCOMPARE(grid.InsertRow("fixed", 0), -1);
        QCOMPARE(column(grid, 0), QStringList({"above", "first"}));
        QVERIFY(!grid.DeleteRow(0));
        // The grid now has rows 0 to 2 and columns 0 to 2. A cell just past either limit is null,
        // and reading its text gives an empty string instead of failing.
        QVERIFY(grid.GetCell(0, 2));
        QVERIFY(grid.GetCell(2, 2));
        QVERIFY(!grid.GetCell(3, 0));
        QVERIFY(!grid.GetCell(0, 3));
        QCOMPARE(grid.GetItemText(9, 9), QString());
        // Clears the data rows only: the heading and its text must survive.
        QVERIFY(grid.DeleteNonFixedRows());
        QCOMPARE(grid.GetRowCount(), 1);
        QCOMPARE(grid.GetItemText(0, 1), QString("Datum"));
        // A second fixed row and a fixed column are both refused with false.
        QVERIFY(!grid.SetFixedRowCount(2));
        QVERIFY(!grid.SetFixedColumnCount(1));
    }

    void fixedRowTakesTheFirstRow()
    {
        // The rows exist before there is a heading. Making one fixed turns row 0 into the heading
        // instead of adding a row, so the count stays 3 and the grid row numbers do not shift.
        // Going back to 0 returns that row to the data with its text intact.
        auto grid = makeGrid(2, 3, 0);
        QVERIFY(grid->SetFixedRowCount(1));
        QCOMPARE(grid->GetRowCount(), 3);
        QCOMPARE(grid->GetItemText(0, 1), QString("r0c1"));
        QCOMPARE(grid->GetItemText(1, 1), QString("r1c1"));
        QVERIFY(grid->SetFixedRowCount(0));
        QCOMPARE(grid->GetRowCount(), 3);
        QCOMPARE(grid->GetItemText(0, 1), QString("r0c1"));
    }

    void cellState()
    {
        auto grid = makeGrid(3, 2);
        // The SetItemText calls in makeGrid have set the modified flag. It follows text and not
        // looks: after it is cleared, a colour change leaves it off.
        QVERIFY(grid->GetModified(1, 1));
        QVERIFY(grid->SetModified(false, 1, 1));
        QVERIFY(!grid->GetModified(1, 1));
        QVERIFY(grid->SetItemFgColour(1, 1, kRed));
        QVERIFY(!grid->GetModified(1, 1));
        QCOMPARE(grid->GetItemFgColour(1, 1), kRed);
        // CLR_DEFAULT is what a cell without a colour of its own reports, and writing it removes a
        // colour set earlier.
        QCOMPARE(grid->GetItemFgColour(1, 2), CLR_DEFAULT);
        QVERIFY(grid->SetItemFgColour(1, 1, CLR_DEFAULT));
        QCOMPARE(grid->GetItemFgColour(1, 1), CLR_DEFAULT);
        // Rows run from 0 to 2 and columns from 0 to 2, so row 5 and column 3 are both outside and
        // the setters report false.
        QVERIFY(!grid->SetItemText(5, 0, "x"));
        QVERIFY(!grid->SetItemBkColour(1, 3, kRed));
        QVERIFY(grid->SetItemData(2, 0, 4711));
        QCOMPARE(grid->GetItemData(2, 0), qintptr(4711));
        QVERIFY(grid->SetItemCheck(2, 0, true));
        QVERIFY(grid->GetItemCheck(2, 0));
        // A cell that was never given a check state reads as not checked.
        QVERIFY(!grid->GetItemCheck(1, 0));

        grid->SetTextBkColor(RGB(220, 220, 220));
        grid->SetTextColor(RGB(0, 0, 0));
        QCOMPARE(grid->GetTextBkColor(), RGB(220, 220, 220));
        QCOMPARE(grid->GetTextColor(), RGB(0, 0, 0));
        // A width of 0 must be kept as given, since it hides a column; printsWholeGrid relies on
        // that. The row height of 2 below is likewise kept and not raised to a minimum.
        QVERIFY(grid->SetColumnWidth(2, 0));
        QCOMPARE(grid->GetColumnWidth(2), 0);
        QVERIFY(grid->SetColumnWidth(2, 77));
        QCOMPARE(grid->GetColumnWidth(2), 77);
        QVERIFY(grid->SetRowHeight(2, 2));
        QCOMPARE(grid->GetRowHeight(2), 2);
    }

    void checkCellsToggleByClick()
    {
        auto grid = makeGrid(3, 2);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        // Editing and selection are both off, so the toggle must depend on neither of them.
        grid->SetEditable(false);
        grid->EnableSelection(false);
        QVERIFY(grid->SetItemCheck(1, 0, false));
        QVERIFY(grid->SetItemCheck(2, 0, true));
        const QRect cell = grid->CellRect(1, 0);
        // The click lands 9 pixels from the cell's left edge at half its height, where the check
        // box is drawn. Only the clicked cell may change, so the box in row 2 stays checked and
        // the text stays as it was.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 9, cell.center().y()));
        QVERIFY(grid->GetItemCheck(1, 0));
        QVERIFY(grid->GetItemCheck(2, 0));
        QCOMPARE(grid->GetItemText(1, 0), QString("r1c0"));
        // A heading cell takes no check state.
        QVERIFY(!grid->SetItemCheck(0, 0, true));
    }

    // What a view or delegate writes through the model lands in the grid's own cells.
    void cellsWrittenThroughTheModelAreTheGrids()
    {
        auto grid = makeGrid(2, 2);
        // Clears the flag that makeGrid left, so that the check further down can show that a write
        // through the model does not set it.
        grid->SetModified(false, 1, 1);
        QAbstractItemModel* model = grid->model();
        // Model index (0, 1) is grid cell (1, 1), because the model does not count the heading.
        QVERIFY(model->setData(model->index(0, 1), QString("direct")));
        QVERIFY(model->setData(model->index(0, 1), QColor(0, 0, 255), Qt::ForegroundRole));
        QCOMPARE(grid->GetItemText(1, 1), QString("direct"));
        QVERIFY(!grid->GetModified(1, 1));
        // Storing item data must not replace what the model wrote: the text and the colour are
        // still there afterwards, and the QColor reads back as the COLORREF kBlue.
        QVERIFY(grid->SetItemData(1, 1, 5));
        QCOMPARE(grid->GetItemData(1, 1), qintptr(5));
        QCOMPARE(grid->GetItemText(1, 1), QString("direct"));
        QCOMPARE(grid->GetItemFgColour(1, 1), kBlue);
        // Model row 1 is grid row 2. The sort has to see the new "0" there and move it above
        // "r1c0".
        QVERIFY(model->setData(model->index(1, 0), QString("0")));
        QVERIFY(grid->SortItems(0, true));
        QCOMPARE(column(*grid, 0), QStringList({"0", "r1c0"}));
    }

    void setterOnEditedCellKeepsTheEdit_data()
    {
        // The number selects the setter in the switch of the test, so the same checks run for the
        // text, the text colour and the background.
        QTest::addColumn<int>("setter");
        QTest::newRow("text") << 0;
        QTest::newRow("text colour") << 1;
        QTest::newRow("background") << 2;
    }
    void setterOnEditedCellKeepsTheEdit()
    {
        QFETCH(int, setter);
        auto grid = makeGrid(3, 3);
        // The last argument is the guard: when true, the setter must leave a cell alone while it
        // is being edited and return false.
        const auto set = [&](int row, int col, bool skip) {
            switch (setter) {
            case 0: return grid->SetItemText(row, col, "poll", skip);
            case 1: return grid->SetItemFgColour(row, col, kRed, skip);
            default: return grid->SetItemBkColour(row, col, kRed, skip);
            }
        };
        QLineEdit* editor = typeInto(*grid, 2, 1, "typed");
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("typed"));
        QVERIFY(grid->IsItemEditing(2, 1));
        QVERIFY(!grid->IsItemEditing(2, 2));

        // The guarded call changes nothing: text and both colours still read as makeGrid left
        // them. The two calls after it hit the same row and the same column, which shows that the
        // guard covers one cell and not its neighbours.
        QVERIFY(!set(2, 1, true));
        QCOMPARE(grid->GetItemText(2, 1), QString("r2c1"));
        QCOMPARE(grid->GetItemFgColour(2, 1), CLR_DEFAULT);
        QCOMPARE(grid->GetItemBkColour(2, 1), CLR_DEFAULT);
        QVERIFY(set(2, 2, true));
        QVERIFY(set(1, 1, true));

        // Without the guard the cell changes, and the user's text still stands in the editor.
        QVERIFY(set(2, 1, false));
        // Gives the view the chance to handle the change. If it refreshed the open editor from the
        // cell, the typed text would be lost here.
        QCoreApplication::processEvents();
        QCOMPARE(editor->text(), QString("typed"));

        // The spy only records and leaves the result argument alone, so the edit is accepted. The
        // first two arguments are the row and the column.
        QSignalSpy ended(grid.get(), &CGridCtrl::endLabelEdit);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 2);
        QCOMPARE(ended.at(0).at(1).toInt(), 1);
        // The typed text wins over the "poll" that was written beneath the editor in the text
        // case.
        QCOMPARE(grid->GetItemText(2, 1), QString("typed"));
        QVERIFY(!grid->IsItemEditing(2, 1));
        // Once the edit has ended, the guarded call works on this cell again.
        QVERIFY(set(2, 1, true));
    }

    void rowColourStopsAtEditedCell_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("background") << true;
        QTest::newRow("text colour") << false;
    }
    void rowColourStopsAtEditedCell()
    {
        QFETCH(bool, background);
        auto grid = makeGrid(5, 3);
        // The row setters take no guard argument: they skip an edited cell without being asked.
        const auto setRow = [&](int row) {
            return background ? grid->SetRowBkColour(row, kRed) : grid->SetRowFgColour(row, kRed);
        };
        const auto colour = [&](int row, int col) {
            return background ? grid->GetItemBkColour(row, col) : grid->GetItemFgColour(row, col);
        };
        QVERIFY(typeInto(*grid, 2, 2, "x"));
        // Columns are coloured from left to right until the edited one. With the editor in column
        // 2, columns 0 and 1 turn red, columns 2 to 4 stay default, and the call returns false
        // although part of the row has changed.
        QVERIFY(!setRow(2));
        QCOMPARE(colour(2, 0), kRed);
        QCOMPARE(colour(2, 1), kRed);
        for (int col = 2; col < 5; ++col)
            QCOMPARE(colour(2, col), CLR_DEFAULT);

        QVERIFY(setRow(1));
        // The heading row can be coloured like a data row.
        QVERIFY(setRow(0));
        for (int col = 0; col < 5; ++col) {
            QCOMPARE(colour(1, col), kRed);
            QCOMPARE(colour(0, col), kRed);
        }
        // Three data rows and the heading give rows 0 to 3, so row 4 does not exist.
        QVERIFY(!setRow(4));
    }

    void editNotifications()
    {
        auto grid = makeGrid(3, 3);
        // Both connected lambdas capture their variables by reference, so the test can change the
        // replies later. Writing -1 to result refuses and 0 accepts.
        int refuseColumn = 0;
        connect(grid.get(), &CGridCtrl::beginLabelEdit, this,
                [&](int, int col, int* result) { *result = col == refuseColumn ? -1 : 0; });
        int rejectText = 0;
        QStringList replies;
        connect(grid.get(), &CGridCtrl::endLabelEdit, this, [&](int row, int col, int* result) {
            // When the signal arrives, the cell already holds the new text, so the parent can read
            // it from the grid.
            replies << grid->GetItemText(row, col);
            // What the parent writes in reply lands: the cell is no longer being edited.
            if (!rejectText)
                QVERIFY(grid->SetItemText(row, col, grid->GetItemText(row, col).toUpper(), true));
            *result = rejectText ? -1 : 0;
        });

        grid->SetFocusCell(1, 0);
        grid->setFocus();
        // The key is sent directly and not through typeInto, because that would wait for an editor
        // and fail the test when none opens, which is the expected outcome in column 0.
        QTest::keyClick(grid.get(), 'a');
        QCoreApplication::processEvents();
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QVERIFY(!grid->IsItemEditing(1, 0));

        QLineEdit* editor = typeInto(*grid, 1, 1, "new");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(replies, QStringList({"new"}));
        // The handler's upper-case version stays: the grid does not write the typed "new" over it
        // after the signal.
        QCOMPARE(grid->GetItemText(1, 1), QString("NEW"));

        rejectText = 1;
        // The flag is cleared first so that the checks below can show that a rejected edit
        // restores the flag together with the text.
        grid->SetModified(false, 2, 1);
        editor = typeInto(*grid, 2, 1, "bad");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(replies.size(), 2);
        // The handler saw "bad" in the cell. Its -1 then made the grid put "r2c1" back.
        QCOMPARE(replies.last(), QString("bad"));
        QCOMPARE(grid->GetItemText(2, 1), QString("r2c1"));
        QVERIFY(!grid->GetModified(2, 1));

        // Unchanged text and Escape end the edit without a notification.
        editor = typeInto(*grid, 3, 2, "r3c2");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid->IsItemEditing(3, 2));
        editor = typeInto(*grid, 3, 1, "gone");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!grid->IsItemEditing(3, 1));
        // Lets a late notification come through before the count is checked. It must still be 2,
        // one for "new" and one for "bad".
        QCoreApplication::processEvents();
        QCOMPARE(replies.size(), 2);
        QCOMPARE(grid->GetItemText(3, 1), QString("r3c1"));
    }

    void notEditableGridOpensNoEditor()
    {
        auto grid = makeGrid(2, 2);
        grid->SetEditable(false);
        // The grid must not even ask its parent: beginLabelEdit stays silent when editing is off,
        // so the parent gets no chance to allow it.
        QSignalSpy begun(grid.get(), &CGridCtrl::beginLabelEdit);
        grid->setFocus();
        grid->SetFocusCell(1, 1);
        QTest::keyClick(grid.get(), 'a');
        QCoreApplication::processEvents();
        QCOMPARE(begun.count(), 0);
        QVERIFY(!grid->IsItemEditing(1, 1));
    }

    void findInColumn_data()
    {
        QTest::addColumn<QStringList>("cells"); // column 1 from row 0, the heading row
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("foundRow"); // -1: not found
        QTest::newRow("heading row") << QStringList{"Functie", "a", "b"} << "Functie" << 0;
        // Rows 2 and 3 both match, and the topmost one is reported.
        QTest::newRow("first of two") << QStringList{"H", "x", "KL:00:01", "KL:00:01"} << "KL:00:01" << 2;
        QTest::newRow("case counts") << QStringList{"H", "ABC"} << "abc" << -1;
        // Neither a longer text nor one with a leading space matches: the search does not trim and
        // does not look for parts.
        QTest::newRow("whole text") << QStringList{"H", "abcd", " abc"} << "abc" << -1;
        // An empty search text is a real search that finds the first empty cell, here row 2, and
        // not whatever comes first.
        QTest::newRow("empty text") << QStringList{"H", "a", ""} << "" << 2;
        QTest::newRow("absent") << QStringList{"H", "a"} << "b" << -1;
    }
    void findInColumn()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, text);
        QFETCH(int, foundRow);
        CGridCtrl grid;
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        grid.SetItemText(0, 1, cells.first());
        // InsertRow puts the text in column 0 as well, but the search runs on column 1, the only
        // one with a heading text here.
        for (const QString& cell : cells.mid(1)) {
            const int row = grid.InsertRow(cell);
            grid.SetItemText(row, 1, cell);
        }
        // (7, 7) lies outside the grid, so an unsuccessful search that wrote to the result would
        // show up in the comparison below.
        CCellID found(7, 7);
        QCOMPARE(grid.FindInColumn(1, text, &found), foundRow >= 0);
        QCOMPARE(found, foundRow >= 0 ? CCellID(foundRow, 1) : CCellID(7, 7));
        // The result argument may be left out when only the answer matters.
        QCOMPARE(grid.FindInColumn(1, text), foundRow >= 0);
        // The grid has columns 0 and 1, so 2 and -1 are reported as not found.
        QVERIFY(!grid.FindInColumn(2, text, &found));
        QVERIFY(!grid.FindInColumn(-1, text));
    }

    void sortModesFollowColumns()
    {
        CGridCtrl grid;
        grid.SetColumnCount(3);
        // A new column starts in mode 0. Setting a mode outside the columns gives false, and
        // reading one gives -1.
        QCOMPARE(grid.GetColumnSortMode(0), 0);
        QVERIFY(!grid.SetColumnSortMode(-1, 2));
        QVERIFY(!grid.SetColumnSortMode(3, 2));
        QCOMPARE(grid.GetColumnSortMode(-1), -1);
        QCOMPARE(grid.GetColumnSortMode(3), -1);
        QVERIFY(grid.SetColumnSortMode(0, 1));
        QVERIFY(grid.SetColumnSortMode(1, 2));
        QVERIFY(grid.SetColumnSortMode(2, 3));

        // The modes were 1, 2, 3. Inserting at position 1 makes them 1, 0, 2, 3, so the old
        // columns keep theirs while moving right, and the column appended next gets 0 as well.
        QCOMPARE(grid.InsertColumn("new", 1), 1);
        QCOMPARE(grid.GetColumnCount(), 4);
        QCOMPARE(grid.GetColumnSortMode(0), 1);
        QCOMPARE(grid.GetColumnSortMode(1), 0);
        QCOMPARE(grid.GetColumnSortMode(2), 2);
        QCOMPARE(grid.GetColumnSortMode(3), 3);
        QCOMPARE(grid.InsertColumn("end"), 4);
        QCOMPARE(grid.GetColumnSortMode(4), 0);

        // Removing the first of 1, 0, 2, 3, 0 leaves 0, 2, 3, 0, and index 4 no longer exists.
        QVERIFY(grid.DeleteColumn(0));
        QCOMPARE(grid.GetColumnSortMode(0), 0);
        QCOMPARE(grid.GetColumnSortMode(1), 2);
        QCOMPARE(grid.GetColumnSortMode(2), 3);
        QCOMPARE(grid.GetColumnSortMode(3), 0);
        QCOMPARE(grid.GetColumnSortMode(4), -1);
        QVERIFY(!grid.DeleteColumn(4));

        // Growing to 6 columns adds modes of 0 at the end, and shrinking to 2 keeps 0, 2 and drops
        // the rest.
        QVERIFY(grid.SetColumnCount(6));
        QCOMPARE(grid.GetColumnSortMode(1), 2);
        QCOMPARE(grid.GetColumnSortMode(5), 0);
        QVERIFY(grid.SetColumnCount(2));
        QCOMPARE(grid.GetColumnSortMode(1), 2);
        QCOMPARE(grid.GetColumnSortMode(2), -1);
    }

    void insertedColumnSortsAsText()
    {
        auto grid = makeGrid(2, 0);
        // This numeric mode must move along with the column when another is inserted in front of
        // it, from index 1 to index 2.
        grid->SetColumnSortMode(1, CGridCtrl::SortNumeric);
        for (const char* value : {"10", "9", "100"}) {
            const int row = grid->InsertRow("x");
            grid->SetItemText(row, 1, value);
        }
        QCOMPARE(grid->InsertColumn("inserted", 1), 1);
        // Copies the same values into the new column, so both sorts work on equal data and only
        // the mode differs.
        for (int row = 1; row < 4; ++row)
            grid->SetItemText(row, 1, grid->GetItemText(row, 2));
        QVERIFY(grid->SortItems(1, true));
        // As text "100" comes before "9", because the comparison is decided by the first
        // character. Column 2 is still numeric and gives 9, 10, 100.
        QCOMPARE(column(*grid, 1), QStringList({"10", "100", "9"}));
        QVERIFY(grid->SortItems(2, true));
        QCOMPARE(column(*grid, 2), QStringList({"9", "10", "100"}));
    }

    void dateSort_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<int>>("order"); // original positions, top to bottom
        // The expected orders use positions in this list. Positions 0 and 4 are equal dates, 1 and
        // 5 are empty, 3 is plain text, and 7 names 31 February and therefore is no date.
        const QStringList mixed{"01-02-2007 10:00", "", "15-01-2007 09:30:00", "geen datum",
                                "01-02-2007 10:00", "", "31-12-2006", "31-02-2005 10:00"};
        // The dates come first: 31 December 2006, 15 January 2007, then the equal pair 0 and 4.
        // The four entries without a date follow in the order they were given.
        QTest::newRow("ascending, no-dates last, stable")
            << mixed << true << QList<int>{6, 2, 0, 4, 1, 3, 5, 7};
        // The groups are reversed but the rows inside a group are not: the no-dates stand on top
        // still as 1, 3, 5, 7, and the equal pair is still 0 before 4.
        QTest::newRow("descending is the reverse, still stable")
            << mixed << false << QList<int>{1, 3, 5, 7, 0, 4, 2, 6};
        QTest::newRow("only empty cells keep their order")
            << QStringList{"", "", ""} << true << QList<int>{0, 1, 2};
        // A time without seconds counts as second 0, so the three entries end in seconds 2, 1 and
        // 0, and dots, slashes and dashes are all read.
        QTest::newRow("seconds and separators")
            << QStringList{"01.02.2007 10:00:02", "1/2/2007 10:00:01", "01-02-2007 10:00"} << true
            << QList<int>{2, 1, 0};
        // Comparing the texts would put 01-12-2007 before 02-01-2008 only by luck of the day. The
        // order has to come from the year, then the month, then the day and time.
        QTest::newRow("years before months")
            << QStringList{"02-01-2008", "01-12-2007", "31-12-2007 23:59:59"} << true
            << QList<int>{1, 2, 0};
    }
    void dateSort()
    {
        QFETCH(QStringList, dates);
        QFETCH(bool, ascending);
        QFETCH(QList<int>, order);
        auto grid = makeGrid(2, 0);
        QVERIFY(grid->SetColumnSortMode(0, CGridCtrl::SortDate));
        for (int i = 0; i < dates.size(); ++i) {
            const int row = grid->InsertRow(dates[i]);
            grid->SetItemText(row, 1, QString::number(i));
        }
        // A selection and a focus cell are set beforehand because the sort has to clear both: they
        // name row numbers, which hold other rows afterwards.
        grid->SetSelectedRange(1, 0, 2, 1);
        grid->SetFocusCell(1, 1);
        QVERIFY(grid->SortItems(0, ascending));
        QStringList expected;
        for (int i : order)
            expected << QString::number(i);
        QCOMPARE(column(*grid, 1), expected);
        QCOMPARE(grid->GetSortColumn(), 0);
        QCOMPARE(grid->GetSortAscending(), ascending);
        // A maximum row of -1 is how the grid reports that nothing is selected.
        QCOMPARE(grid->GetSelectedCellRange().GetMaxRow(), -1);
        QVERIFY(!grid->GetFocusCell().IsValid());
        // The heading takes no part in the sort and stays in row 0.
        QCOMPARE(grid->GetItemText(0, 0), QString("H0"));
    }

    // Dates as the user's locale writes them, month first where it puts the month first.
    void localeDateSort_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QList<int>>("order");
        // Month first, these are 26 December 2026, 2 January 2027, no date and 1 February 2026,
        // which gives 3, 0, 1, 2. The AM and PM forms must be read too.
        QTest::newRow("month first, four-digit year")
            << "en_US" << QStringList{"12/26/2026", "1/2/2027 7:00:30 AM", "geen datum", "2/1/2026 8:00:00 PM"}
            << QList<int>{3, 0, 1, 2};
        // Under a month-first locale "27-12-2026" can only be read day first, so the
        // day-month-year form has to remain accepted beside the locale's own.
        QTest::newRow("month first, day-month-year of the other screens still read")
            << "en_US" << QStringList{"12/26/2026 1:00:00 PM", "27-12-2026", "01-02-2026 10:00"}
            << QList<int>{2, 0, 1};
        // There is no month 26, so under a day-first locale "12/26/2026" is no date and goes last.
        // It must not fall back to month first.
        QTest::newRow("day first, a month-first text is no date")
            << "nl_NL" << QStringList{"12/26/2026", "26-12-2026 07:30:15", "02-01-2026"} << QList<int>{2, 1, 0};
        // A date without a time counts as midnight: after 23:59:59 of the day before, and one
        // second before 00:00:01.
        QTest::newRow("day first with dots, date alone at midnight")
            << "de_DE" << QStringList{"26.12.2026 00:00:01", "26.12.2026", "25.12.2026 23:59:59"}
            << QList<int>{2, 1, 0};
    }
    void localeDateSort()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, dates);
        QFETCH(QList<int>, order);
        // The default locale applies to the whole process, so it is set before the grid is made,
        // and cleanup() puts the system's back.
        QLocale::setDefault(QLocale(locale));
        auto grid = makeGrid(2, 0);
        QVERIFY(grid->SetColumnSortMode(0, CGridCtrl::SortDate));
        for (int i = 0; i < dates.size(); ++i) {
            const int row = grid->InsertRow(dates[i]);
            grid->SetItemText(row, 1, QString::number(i));
        }
        QVERIFY(grid->SortItems(0, true));
        QStringList expected;
        for (int i : order)
            expected << QString::number(i);
        QCOMPARE(column(*grid, 1), expected);
    }

    void dateCompareIsATotalOrder()
    {
        const QStringList texts{"01-02-2007 10:00", "", "15-01-2007", "tekst", "01-02-2007 10:00",
                                "31-02-2005", "2007-02-01T09:00:00", "1-2-2007 10:00:00", "  "};
        std::vector<std::unique_ptr<GridCell>> cells;
        for (const QString& text : texts)
            cells.push_back(std::make_unique<GridCell>(text));
        // A null cell joins as index 9, since the comparison has to cope with a missing cell as
        // well as with an empty one.
        cells.push_back(nullptr);
        const auto cmp = [&](std::size_t a, std::size_t b) {
            return CGridCtrl::pfnCellDateCompare(cells[a].get(), cells[b].get(), 0);
        };
        // A stable sort needs a consistent comparison, or its result is undefined. With ten cells
        // this checks all 1000 triples: a cell equals itself, swapping the arguments flips the
        // sign, and the order carries over from a to b to c.
        for (std::size_t a = 0; a < cells.size(); ++a) {
            QCOMPARE(cmp(a, a), 0);
            for (std::size_t b = 0; b < cells.size(); ++b) {
                QCOMPARE(cmp(a, b), -cmp(b, a));
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    if (cmp(a, b) <= 0 && cmp(b, c) <= 0)
                        QVERIFY(cmp(a, c) <= 0);
                }
            }
        }
        QCOMPARE(cmp(0, 4), 0);
        // "1-2-2007 10:00:00" and "01-02-2007 10:00" are the same moment, so leading zeros and
        // zero seconds make no difference.
        QCOMPARE(cmp(0, 7), 0);
        QCOMPARE(cmp(2, 0), -1);
        // A date comes before an entry without one. Entries without a date are equal to each
        // other, whether empty, plain text or an impossible day such as 31-02-2005, as the next
        // two lines show.
        QCOMPARE(cmp(0, 1), -1);
        QCOMPARE(cmp(1, 3), 0);
        QCOMPARE(cmp(5, 1), 0);
        // The form with the year first and a T before the time is read as well: 9:00 on 1 February
        // is an hour before entry 0.
        QCOMPARE(cmp(6, 0), -1);
    }

    void otherSortModes()
    {
        auto grid = makeGrid(2, 0);
        for (const char* value : {"10", "-3", "9x", "b", "B"}) {
            const int row = grid->InsertRow(value);
            grid->SetItemText(row, 1, value);
        }
        QVERIFY(grid->SortItems(0, true));
        // Text order goes by character code, so '-' precedes the digits and "B" precedes "b".
        QCOMPARE(column(*grid, 0), QStringList({"-3", "10", "9x", "B", "b"}));
        grid->SetColumnSortMode(0, CGridCtrl::SortNumeric);
        QVERIFY(grid->SortItems(0, true));
        // The leading number counts: "9x" is 9, and a text without one is 0, which places "B" and
        // "b" between -3 and 9. They tie and keep the order of the sort before.
        QCOMPARE(column(*grid, 0), QStringList({"-3", "B", "b", "9x", "10"}));
        // Mode 3 without a function sorts as text, with one by it.
        grid->SetColumnSortMode(0, CGridCtrl::SortCompareFunction);
        QVERIFY(grid->SortItems(0, false));
        QCOMPARE(column(*grid, 0), QStringList({"b", "B", "9x", "10", "-3"}));
        grid->SetCompareFunction([](const GridCell* a, const GridCell* b, qintptr) {
            return int(a->text.size()) - int(b->text.size());
        });
        QVERIFY(grid->SortItems(0, true));
        // The function compares lengths, and the rows already stand with length 1 before length 2.
        // All else ties, so a stable sort leaves them as they were.
        QCOMPARE(column(*grid, 0), QStringList({"b", "B", "9x", "10", "-3"}));
        // An unknown mode is accepted and sorts as text.
        grid->SetColumnSortMode(0, 42);
        QVERIFY(grid->SortItems(0, true));
        QCOMPARE(column(*grid, 0), QStringList({"-3", "10", "9x", "B", "b"}));
        // Column 1 was filled with the same values as column 0, so equality shows that whole rows
        // moved and not just the cells of the sorted column.
        QCOMPARE(column(*grid, 1), column(*grid, 0));
        QVERIFY(!grid->SortItems(2, true));
        QVERIFY(!grid->SortItems(-1, true));
    }

    // A row put in where SortedRowFor says leaves the grid as inserting it at the top and
    // sorting all rows again would: equal rows included, in either order and every mode.
    void sortedInsertMatchesAFullSort_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("inserted");
        const QStringList texts{"b", "B", "10", "a", "b", "9x", "c"};
        const QStringList numbers{"10", "-3", "9x", "7", "10", "0", "b"};
        const QStringList dates{"01-02-2007 10:00:00", "03-01-2007", "geen", "01-02-2007 10:00:00",
                                "28-12-2006 23:59:59", "15-06-2007 08:00:00"};
        for (const bool ascending : {true, false}) {
            const char* order = ascending ? "ascending" : "descending";
            QTest::addRow("text %s", order) << int(CGridCtrl::SortText) << ascending << texts
                                            << QStringList{"b", "0", "zz", "B", "a"};
            // "x" has no leading number and counts as 0, so it ties with the existing "0" and "b",
            // and its place among them is tested too.
            QTest::addRow("numeric %s", order) << int(CGridCtrl::SortNumeric) << ascending << numbers
                                               << QStringList{"10", "-4", "x", "7", "99"};
            QTest::addRow("date %s", order)
                << int(CGridCtrl::SortDate) << ascending << dates
                << QStringList{"01-02-2007 10:00:00", "01-01-2000", "nee", "15-06-2007 08:00:00", "31-12-2030"};
            // With no rows the sort still has to remember its column and direction, because
            // SortedRowFor depends on them for the first insert.
            QTest::addRow("empty grid %s", order) << int(CGridCtrl::SortDate) << ascending << QStringList{}
                                                  << QStringList{"03-01-2007", "02-01-2007"};
        }
    }

    void sortedInsertMatchesAFullSort()
    {
        QFETCH(int, mode);
        QFETCH(bool, ascending);
        QFETCH(QStringList, values);
        QFETCH(QStringList, inserted);
        // Column 1 names each row, so equal values show in which order they stand.
        const auto fill = [&](CGridCtrl& grid) {
            grid.SetColumnSortMode(0, mode);
            for (int i = 0; i < values.size(); ++i) {
                const int row = grid.InsertRow(values.at(i));
                grid.SetItemText(row, 1, QStringLiteral("old %1").arg(i));
            }
            // On failure this leaves only the lambda. QTest still records it, but the rest of the
            // test goes on.
            QVERIFY(grid.SortItems(0, ascending));
        };
        auto inPlace = makeGrid(2, 0);
        auto resorted = makeGrid(2, 0);
        fill(*inPlace);
        fill(*resorted);
        for (int i = 0; i < inserted.size(); ++i) {
            const QString name = QStringLiteral("new %1").arg(i);
            const int at = inPlace->SortedRowFor(inserted.at(i));
            // Row 0 is the heading, so 1 is the lowest valid place, and the row count itself is
            // valid too, meaning append.
            QVERIFY(at >= 1 && at <= inPlace->GetRowCount());
            inPlace->SetItemText(inPlace->InsertRow(inserted.at(i), at), 1, name);

            // Inserted at the top, the new row stands above its equals, and the stable sort keeps
            // it there in both directions. SortedRowFor therefore has to return the first place
            // among equal rows, not the last.
            const int top = resorted->InsertRow(inserted.at(i), 1);
            resorted->SetItemText(top, 1, name);
            QVERIFY(resorted->SortItems(0, ascending));

            // Compared after each insert, so the next one starts from two grids known to agree and
            // a difference points at the value that caused it.
            QCOMPARE(column(*inPlace, 1), column(*resorted, 1));
        }
    }

    void sortedRowForNeedsASort()
    {
        auto grid = makeGrid(2, 3);
        // The rows happen to be in order, but no sort was done, so there is no column or direction
        // to go by and the answer is -1.
        QCOMPARE(grid->SortedRowFor("r2c0"), -1);
        QVERIFY(grid->SortItems(0, true));
        // The text equals that of row 2, and a new row goes in front of its equals, so the answer
        // is 2. "zzz" comes after all three rows and gets 4, the row count.
        QCOMPARE(grid->SortedRowFor("r2c0"), 2);
        QCOMPARE(grid->SortedRowFor("zzz"), 4);
    }

    // The date sort reads each text once; its order is the one a stable sort comparing the
    // texts pair by pair gives, in both directions.
    void dateSortMatchesPairwiseComparison_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("dates, blanks and texts")
            << QStringList{"01-02-2007 10:00", "", "15-01-2007 09:30:00", "geen datum", "01-02-2007 10:00",
                           "", "31-12-2006", "31-02-2005 10:00", "1/2/2007 10:00:00", "01.02.2007"};
        QTest::newRow("equal dates in many forms")
            << QStringList{"01-02-2007 10:00", "1-2-2007 10:00:00", "01.02.2007 10:00", "2007-02-01T10:00:00",
                           "01/02/2007 10:00:00"};
        // Nothing here is a date, so all entries tie and keep their order, although as texts "a"
        // would come before "b".
        QTest::newRow("no dates at all") << QStringList{"b", "", "a", " ", "b"};
        // The first two entries are the same moment written differently, so they must stay in the
        // order given in both directions.
        QTest::newRow("midnight and the date alone")
            << QStringList{"26-12-2026", "26-12-2026 00:00:00", "25-12-2026 23:59:59", "26-12-2026 00:00:01"};
    }
    void dateSortMatchesPairwiseComparison()
    {
        QFETCH(QStringList, dates);
        for (const bool ascending : {true, false}) {
            auto grid = makeGrid(2, 0);
            QVERIFY(grid->SetColumnSortMode(0, CGridCtrl::SortDate));
            std::vector<GridCell> cells;
            std::vector<int> expected;
            for (int i = 0; i < dates.size(); ++i) {
                // InsertRow runs first and puts the date in column 0, and the row it returns then
                // receives the original position in column 1.
                grid->SetItemText(grid->InsertRow(dates[i]), 1, QString::number(i));
                cells.emplace_back(dates[i]);
                expected.push_back(i);
            }
            // Descending swaps the arguments instead of reversing the finished list, which keeps
            // equal entries in their original order just as the grid does. Pointers into cells
            // hold here because the vector no longer grows.
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                return ascending ? CGridCtrl::pfnCellDateCompare(&cells[std::size_t(a)], &cells[std::size_t(b)], 0) < 0
                                 : CGridCtrl::pfnCellDateCompare(&cells[std::size_t(b)], &cells[std::size_t(a)], 0) < 0;
            });
            QVERIFY(grid->SortItems(0, ascending));
            QStringList expectedNames;
            for (int i : expected)
                expectedNames << QString::number(i);
            QCOMPARE(column(*grid, 1), expectedNames);
        }
    }

    // Rows filled while drawing is off, or while the grid is hidden, all reach the view when it
    // is drawn again; a single cell changed after that repaints only itself.
    void batchFillThenCellUpdate_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("drawing off") << false;
        QTest::newRow("hidden") << true;
    }
    void batchFillThenCellUpdate()
    {
        QFETCH(bool, hidden);
        // Far more rows than fit in the window's 400 pixels, so the last one can only be shown by
        // scrolling to it.
        constexpr int kRows = 3000;
        auto grid = makeGrid(3, 0);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        if (hidden)
            grid->hide();
        else
            grid->SetRedraw(false);
        for (int r = 0; r < kRows; ++r) {
            const int row = grid->InsertRow(QStringLiteral("row %1").arg(r));
            grid->SetItemText(row, 2, QString::number(r));
            grid->SetRowBkColour(row, kBlue);
        }
        // The grid's own count and texts are right before the view is drawn again. Row 3000 holds
        // the number 2999, since the counter starts at 0 and the rows at 1.
        QCOMPARE(grid->GetRowCount(), kRows + 1);
        QCOMPARE(grid->GetItemText(kRows, 2), QString::number(kRows - 1));
        if (hidden)
            grid->show();
        else
            grid->SetRedraw(true);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        // The model leaves out the heading, so it has 3000 rows where the grid counts 3001.
        QCOMPARE(grid->model()->rowCount(), kRows);

        // The last row is there to go to with the keys: Ctrl+End, its last cell.
        grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
        grid->SetFocusCell(1, 1);
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->GetFocusCell(), CCellID(kRows, 2));
        // Lets the scrolling caused by Ctrl+End finish before the cell's rectangle is read.
        QCoreApplication::processEvents();
        const QRect last = grid->CellRect(kRows, 2);
        QVERIFY(grid->viewport()->rect().contains(last));
        // CellRect works in viewport coordinates and GetCellFromPt in those of the grid widget,
        // which also holds the heading, so the point has to be mapped.
        QCOMPARE(grid->GetCellFromPt(grid->viewport()->mapTo(grid.get(), last.center())), CCellID(kRows, 2));

        // Installed only after the scrolling has been handled, so that the repaints it caused are
        // not taken for those of the cell change.
        PaintRecorder recorder(grid->viewport());
        QVERIFY(grid->SetItemText(kRows, 2, "changed", true));
        QTRY_VERIFY(!recorder.rects.isEmpty());
        for (const QRect& rect : std::as_const(recorder.rects))
            QVERIFY(last.contains(rect));
    }

    void toolTipsGoWithTheirRow()
    {
        auto grid = makeGrid(3, 3);
        QVERIFY(grid->SetItemToolTip(1, 2, "waarom"));
        QVERIFY(!grid->SetItemToolTip(4, 0, "x"));
        QCOMPARE(grid->GetItemToolTip(1, 2), QString("waarom"));
        QCOMPARE(grid->GetItemToolTip(1, 1), QString());
        // Descending order takes "r1c0" from row 1 to row 3, and the tooltip must go with it.
        QVERIFY(grid->SortItems(0, false));
        QCOMPARE(grid->GetItemText(3, 0), QString("r1c0"));
        QCOMPARE(grid->GetItemToolTip(3, 2), QString("waarom"));
        // Model row 2 is grid row 3. This is the path by which the view fetches the tooltip to
        // show.
        QCOMPARE(grid->model()->index(2, 2).data(Qt::ToolTipRole).toString(), QString("waarom"));
        // A column inserted in front moves the tooltip to column 3, and deleting it brings the
        // tooltip back to column 2.
        QCOMPARE(grid->InsertColumn("nieuw", 1), 1);
        QCOMPARE(grid->GetItemToolTip(3, 3), QString("waarom"));
        QVERIFY(grid->DeleteColumn(1));
        QCOMPARE(grid->GetItemToolTip(3, 2), QString("waarom"));
    }

    void headerClickSorts()
    {
        auto grid = makeGrid(2, 0);
        grid->SetColumnSortMode(1, CGridCtrl::SortDate);
        for (const char* date : {"02-01-2007", "03-01-2007", "01-01-2007"}) {
            const int row = grid->InsertRow(date);
            grid->SetItemText(row, 1, date);
        }
        QHeaderView* header = grid->horizontalHeader();
        // A few pixels into the section, because a press on a section's edge can start a resize
        // instead of a click.
        const QPoint onColumn1(header->sectionViewportPosition(1) + 5, header->height() / 2);
        const QStringList unsorted = column(*grid, 1);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onColumn1);
        QCOMPARE(column(*grid, 1), unsorted); // header sort is still off
        // -1 means that no sort has been done yet.
        QCOMPARE(grid->GetSortColumn(), -1);

        grid->SetHeaderSort(true);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onColumn1);
        QCOMPARE(column(*grid, 1), QStringList({"01-01-2007", "02-01-2007", "03-01-2007"}));
        // A second click on the column that is already sorted reverses the direction.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onColumn1);
        QCOMPARE(column(*grid, 1), QStringList({"03-01-2007", "02-01-2007", "01-01-2007"}));
        QCOMPARE(grid->GetSortColumn(), 1);
        QVERIFY(!grid->GetSortAscending());
    }

    void cellUpdateRepaintsOnlyItsCell()
    {
        auto grid = makeGrid(5, 50);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        PaintRecorder recorder(grid->viewport());
        const QRect cell = grid->CellRect(3, 2);
        QVERIFY(!cell.isEmpty());

        QVERIFY(grid->SetItemText(3, 2, "changed", true));
        QTRY_VERIFY(!recorder.rects.isEmpty());
        for (const QRect& rect : std::as_const(recorder.rects))
            QVERIFY2(cell.contains(rect), qPrintable(QStringLiteral("repainted %1,%2 %3x%4")
                                                     .arg(rect.x()).arg(rect.y())
                                                     .arg(rect.width()).arg(rect.height())));
        // Emptied so that the colour change is judged by its own repaints and not by those of the
        // text change.
        recorder.rects.clear();
        QVERIFY(grid->SetItemBkColour(3, 2, kBlue, true));
        QTRY_VERIFY(!recorder.rects.isEmpty());
        for (const QRect& rect : std::as_const(recorder.rects))
            QVERIFY(cell.contains(rect));

        // Switched off, a change waits for the next paint.
        grid->SetAutoRedraw(false);
        recorder.rects.clear();
        QVERIFY(grid->SetItemText(3, 2, "quiet"));
        // Runs the event loop for 50 ms, long enough for a queued repaint to arrive if one had
        // been requested. The new text is nevertheless already in the cell.
        QTest::qWait(50);
        QVERIFY(recorder.rects.isEmpty());
        QCOMPARE(grid->GetItemText(3, 2), QString("quiet"));

        grid->SetAutoRedraw(true);
        QVERIFY(grid->DeleteRow(5));
        QTRY_VERIFY(!recorder.rects.isEmpty());
        // Deleting a row moves those below it, so here the whole viewport is repainted, in
        // contrast to a change in one cell.
        QVERIFY(recorder.rects.last().contains(grid->viewport()->rect()));
    }

    void focusSelectionAndPoints()
    {
        auto grid = makeGrid(3, 4);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        grid->EnableSelection(false);
        QCOMPARE(grid->GetSelectedCellRange().GetMaxRow(), -1);
        // Switching selection off does not stop a range set from code, and a range of -1 values
        // clears it again.
        grid->SetSelectedRange(2, 0, 2, 2);
        QCOMPARE(grid->GetSelectedCellRange(), CCellRange(2, 0, 2, 2));
        grid->SetSelectedRange(-1, -1, -1, -1);
        QCOMPARE(grid->GetSelectedCellRange().GetMaxRow(), -1);

        grid->SetFocusCell(3, 1);
        QCOMPARE(grid->GetFocusCell(), CCellID(3, 1));
        // The heading cannot hold the focus. Asking for it leaves no focus cell at all and does
        // not keep (3, 1).
        grid->SetFocusCell(0, 1);
        QVERIFY(!grid->GetFocusCell().IsValid());

        const QRect cell = grid->CellRect(2, 1);
        const QPoint inGrid = grid->viewport()->mapTo(grid.get(), cell.center());
        QCOMPARE(grid->GetCellFromPt(inGrid), CCellID(2, 1));
        QHeaderView* header = grid->horizontalHeader();
        // A point on the header belongs to grid row 0, so a heading is found in the same way as a
        // cell.
        const QPoint onHeading = header->mapTo(grid.get(), QPoint(header->sectionViewportPosition(2) + 3, 3));
        QCOMPARE(grid->GetCellFromPt(onHeading), CCellID(0, 2));
        // Four rows do not fill the viewport, so a point 3 pixels above its bottom lies below the
        // last row.
        const QPoint below = grid->viewport()->mapTo(grid.get(), QPoint(5, grid->viewport()->height() - 3));
        QVERIFY(!grid->GetCellFromPt(below).IsValid());

        QSignalSpy clicks(grid.get(), &CGridCtrl::gridDoubleClick);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // A double click on the empty area is reported too, with -1 for both row and column, so a
        // receiver has to check them before using them.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, grid->viewport()->height() - 3));
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.at(0), QVariantList({2, 1}));
        QCOMPARE(clicks.at(1), QVariantList({-1, -1}));
    }

    void listModeSelectsRows()
    {
        auto grid = makeGrid(3, 4);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        grid->SetListMode(true);
        grid->SetSingleRowSelection(true);
        grid->SetEditable(false);
        const QRect cell = grid->CellRect(3, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The click was in column 1, but in list mode the selection spans the row from column 0 to
        // 2.
        QCOMPARE(grid->GetSelectedCellRange(), CCellRange(3, 0, 3, 2));
        QCOMPARE(grid->GetFocusCell().row, 3);
    }

    void printsWholeGrid()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // The test fails rather than skips when the tool is missing, since without it nothing
        // about the printed content could be checked.
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the print back");
        QTemporaryDir dir;
        // Enough rows to fill at least three pages, so that the repeated heading and the page
        // numbers can be checked.
        auto grid = makeGrid(3, 150);
        grid->SetItemText(0, 1, "Installatienaam");
        // A column of width 0 must be left out of the print, hence the check below that "r1c2" is
        // absent.
        grid->SetColumnWidth(2, 0);
        grid->SetItemText(150, 1, "laatste rij");

        const auto printedText = [&](const QString& pdf) {
            QProcess process;
            // The "-" sends the text to standard output, where it is read back, and -layout keeps
            // the cells of a row on one line.
            process.start(pdftotext, {"-layout", pdf, "-"});
            process.waitForFinished(10000);
            return QString::fromUtf8(process.readAllStandardOutput());
        };

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("given.pdf"));
        QVERIFY(grid->Print(printer));
        const QString text = printedText(dir.filePath("given.pdf"));
        // pdftotext ends each page with a form feed, so the empty piece after the last one has to
        // be skipped for the count to be right.
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (const QString& page : pages)
            QVERIFY(page.contains("Installatienaam"));
        QVERIFY(text.contains("r1c1"));
        QVERIFY(text.contains("laatste rij"));
        QVERIFY(!text.contains("r1c2"));
        // The page number is printed as page/total, and the total has to agree with the number of
        // pages found.
        QVERIFY(text.contains(QStringLiteral("1/%1").arg(pages.size())));

        // The site's PDF file takes the place of the print dialog and of the default printer.
        const QString before = QDir::currentPath();
        // Both Site.ini and the relative name site.pdf are looked up from the current directory,
        // so the test moves into the temporary one.
        QDir::setCurrent(dir.path());
        QFile site(dir.filePath("Site.ini"));
        QVERIFY(site.open(QIODevice::WriteOnly));
        site.write("[Printer]\r\nPdfFile=site.pdf\r\n");
        // Closing writes the buffered lines to disk before Print() reads them.
        site.close();
        const bool printedWithDialog = grid->Print();
        const QString withDialog = printedText(dir.filePath("site.pdf"));
        // The first file is removed so that the one read at the end can only come from
        // Print(false).
        QFile::remove(dir.filePath("site.pdf"));
        const bool printedWithout = grid->Print(false);
        // The results were kept in variables because a failed check returns at once. The old
        // directory is restored before they are tested, so a failed print does not leave later
        // code in a directory that is about to be deleted.
        QDir::setCurrent(before);
        QVERIFY(printedWithDialog);
        QVERIFY(withDialog.contains("laatste rij"));
        QVERIFY(printedWithout);
        QVERIFY(printedText(dir.filePath("site.pdf")).contains("laatste rij"));
    }
};

// Creates the QApplication that widgets need and runs the tests. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGridCtrl)
#include "tst_gridctrl.moc"
