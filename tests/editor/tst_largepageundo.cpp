// Undo and redo on a page of 2,000 objects, through the editor's keys, clicks and commands:
// each edit comes back byte for byte, and the drawing holds its objects' items again.
#include "EditorFixture.h"
#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"

#include <QGraphicsScene>
#include <QUndoStack>
#include <QtTest>

using namespace vexdraw;

class TestLargePageUndo : public QObject
{
    Q_OBJECT

private slots:
    // One page of 2,000 objects for the rows below; each row ends with it as it was.
    void initTestCase()
    {
        m_large = std::make_unique<EditorRun>();
        DrawingPage page;
        addSampleObjects(page, 2000, 100);
        const QString path = m_large->path(QStringLiteral("groot.mdp"));
        QVERIFY(PageFile::Write(path, page));
        m_control = openForEditing(*m_large, path);
        QVERIFY(m_control);
        QCOMPARE(m_control->objectCount(), 2000);
        m_before = pageNow(*m_control);
    }

    void cleanupTestCase() { m_large.reset(); }

    void undoOnAPageOf2000Objects_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("move three") << "move";
        QTest::newRow("cut three") << "cut";
        QTest::newRow("group three") << "group";
        QTest::newRow("fill all") << "fill";
    }

    void undoOnAPageOf2000Objects()
    {
        QFETCH(QString, edit);
        EditorRun& run = *m_large;
        DrawingControl* c = m_control;
        QVERIFY(c);
        QVERIFY(pageNow(*c) == m_before);
        // Three objects of the first row, picked with Shift.
        clickAt(*c, 150 + 120, 145);
        clickAt(*c, 150 + 240, 145, Qt::ShiftModifier);
        clickAt(*c, 150 + 360, 145, Qt::ShiftModifier);
        QCOMPARE(c->selection().size(), 3);
        QVERIFY(pageNow(*c) == m_before);
        const int stepsBefore = c->undoStack()->index();
        if (edit == "move") {
            QTest::keyClick(c, Qt::Key_Down);
            QTest::keyClick(c, Qt::Key_Left);
        } else if (edit == "cut") {
            QVERIFY(run.command(CPlanyxView::ID_EDIT_CUT));
            QCOMPARE(c->objectCount(), 1997);
        } else if (edit == "group") {
            QVERIFY(run.command(CPlanyxDoc::ID_GROUP));
            QCOMPARE(c->objectCount(), 1998);
        } else {
            QVERIFY(run.command(CPlanyxDoc::ID_SELECT_ALL));
            QVERIFY(run.command(CPlanyxDoc::ID_FILL_STYLE_FIRST + 6));
        }
        const QByteArray after = pageNow(*c);
        QVERIFY(after != m_before);
        const int steps = c->undoStack()->index() - stepsBefore;
        QVERIFY(steps >= 1);
        for (int i = 0; i < steps; ++i)
            QVERIFY(run.command(CPlanyxDoc::ID_EDIT_UNDO));
        QVERIFY(pageNow(*c) == m_before);
        for (int i = 0; i < steps; ++i)
            QVERIFY(run.command(CPlanyxDoc::ID_EDIT_REDO));
        QVERIFY(pageNow(*c) == after);
        // Every object has its item on the drawing again, and no more.
        QCOMPARE(c->scene()->items().size(), c->objectCount());
        for (int i = 0; i < steps; ++i)
            QVERIFY(run.command(CPlanyxDoc::ID_EDIT_UNDO));
        QVERIFY(pageNow(*c) == m_before);
        QCOMPARE(c->scene()->items().size(), 2000);
    }

private:
    std::unique_ptr<EditorRun> m_large;
    DrawingControl* m_control = nullptr;
    QByteArray m_before;
};

QTEST_MAIN(TestLargePageUndo)
#include "tst_largepageundo.moc"
