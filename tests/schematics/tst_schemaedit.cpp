// Edit mode of the schematic view in the program: the edit tool bar, saving on leaving, the
// object settings from a double click, functions dropped from the subgroup grid and the object
// commands with their keys.
#include "SchemaViewFixture.h"

#include "common/CGridCtrl.h"
#include "drawing/DrawingControl.h"
#include "drawing/DrawingMime.h"
#include "monitoring/FunctionBlockGrid.h"
#include "monitoring/FunctionDragSource.h"
#include "monitoring/MonSubgrpn.h"
#include "monitoring/schematics/MakeSetpoint.h"
#include "monitoring/schematics/SchemaBib.h"
#include "monitoring/schematics/VersionStamp.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CToolBar.h"
#include "platform/FileDialog.h"
#include "support/RealInput.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>

using schemafixture::Lines;

namespace {


// The ids run from the back of the page to the front, so the last one lies on top; the z-order
// tests below rely on that. An empty page gives an empty list.
QList<int> ids(DrawingControl* c)
{
    QList<int> out;
    // Walking the objects moves the control's current object, so it is put back afterwards.
    // Without that, a check on the current object after a call to ids() would look at another one.
    const int keep = c->currentObject();
    for (int id = c->firstObject(); id != kNoObject; id = c->nextObject())
        out << id;
    c->setCurrentObject(keep);
    return out;
}

// Reads the current object only, so the caller has to have the wanted object current first. A
// double click and a drop leave it that way.
ObjectTag::Slots tagOf(DrawingControl* c)
{
    ObjectTag::Slots lines;
    ObjectTag::ParseObjectTag(c->tag(), lines);
    return lines;
}

// The page file as another control reads it.
QStringList savedTags(const QString& path)
{
    // A control of its own reads the file, so changes that the view has not saved yet do not show
    // up here. A page that cannot be loaded gives an empty list, just like a page without objects.
    DrawingControl c;
    QStringList out;
    if (!c.load(path))
        return out;
    // Each step makes the object it finds current, which is why tag() needs no id.
    for (int id = c.firstObject(); id != kNoObject; id = c.nextObject())
        out << c.tag();
    return out;
}

// Plays a drag to its end without a real one: enter and drop go straight to the viewport, at a
// point in viewport pixels. Both are handled before the function returns, and the data stays the
// caller's to delete.
void drop(DrawingControl* c, QMimeData* data, const QPoint& at)
{
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c->viewport(), &enter);
    QDropEvent event(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c->viewport(), &event);
}

} // namespace

// Each test starts the program, writes a page file, opens it in a Schema view and works on that
// view with keys, mouse and drops. The outcome is checked on the control, in the message boxes the
// fixture recorded, and in the page file read back.
class TestSchemaEdit : public QObject, public SchemaViewFixture
{
    Q_OBJECT

    std::unique_ptr<QObject> m_watch;
    // Cleared by answer() and set once the dialog is up. Tests check it so that an action that did
    // not run cannot pass unnoticed, or to prove that no dialog came.
    bool m_settingsSeen = false;

    MonitorFixture& f() { return *m_monitor; }

    Schema* openOn(const QList<Lines>& objects)
    {
        if (!schemafixture::writePage(path(kStart), objects))
            return nullptr;
        return open();
    }

    // The next object settings dialog is answered by the action.
    void answer(const std::function<void(MakeSetpoint&)>& action)
    {
        // Call this before the step that opens the dialog: the dialog is modal, so that step does
        // not return until the action has closed it.
        m_settingsSeen = false;
        // Replacing the watch object deletes the timer of an earlier call with it, so at most one
        // action is waiting.
        m_watch = std::make_unique<QObject>();
        auto* timer = new QTimer(m_watch.get());
        timer->setInterval(5);
        // The action is captured by value because it runs after answer() has returned.
        QObject::connect(timer, &QTimer::timeout, [this, timer, action] {
            // The cast gives null when no modal window is up or when it is another kind of dialog;
            // the timer then just tries again 5 ms later.
            auto* d = qobject_cast<MakeSetpoint*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Stopped before the action runs, as the action may process events itself and a
            // further tick would then start it a second time.
            timer->stop();
            m_settingsSeen = true;
            action(*d);
        });
        timer->start();
    }

    // Gives null when there is no such bar, which the tests use as the sign that edit mode is off.
    QToolBar* editBar() const { return f_frame()->findChild<QToolBar*>(QStringLiteral("toolbar359")); }
    // The cast is there because f() is not const while editBar() is.
    CMainFrame* f_frame() const { return const_cast<TestSchemaEdit*>(this)->f().frame(); }

    static void doubleClick(Schema* view, int index)
    {
        // The index counts from the back of the page. The object is made current first because
        // objectBounds() tells the bounds of the current object.
        DrawingControl* c = view->control();
        c->setCurrentObject(ids(c).value(index));
        const QPoint at = c->mapFromScene(c->objectBounds().center());
        QTest::mouseDClick(c->viewport(), Qt::LeftButton, {}, at);
    }

    // Typed into the page as a person types it: the main window's shortcuts and the child
    // window's see the key first.
    static void key(Schema* view, Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        // A failing QVERIFY in a helper leaves only the helper: the failure is recorded, but the
        // calling test goes on with its next line.
        QVERIFY(realinput::type(view->control(), k, modifiers));
    }

private slots:
    // Qt Test runs this after each test and each data row, also after a failed one. The watch goes
    // first, so its timer cannot act on a dialog while the program is being stopped.
    void cleanup()
    {
        m_watch.reset();
        stop();
    }

    // Goes through a whole round with Ctrl+W, which switches the mode both ways. Bar, refreshing,
    // drawing mode and delete command have to change together each time.
    void enterAndLeave()
    {
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:01"), 3);
        QPointer<Schema> view = openOn({Lines{{2, "00"}, {6, "ZO:01:01"}, {11, "00"}}});
        QVERIFY(view);
        // The live value arrives some time after the page opens, so this keeps trying instead of
        // comparing once.
        QTRY_COMPARE(schemafixture::texts(view->control()), QStringList{"11.0"});
        QVERIFY(!editBar());

        key(view, Qt::Key_W, Qt::ControlModifier);
        // The QPointer turns null when the view is destroyed, so this check would notice a closed
        // window.
        QVERIFY(view); // the window's own close key does not take Ctrl+W
        QVERIFY(view->EditMode());
        QVERIFY(editBar());
        QCOMPARE(view->editToolBar()->GetCount(), 12);
        QCOMPARE(view->editToolBar()->GetItemID(3), unsigned(Schema::kObjectSettings));
        QVERIFY(!view->refreshing());
        QCOMPARE(view->control()->mode(), DrawingMode::Edit);
        // The page as its file holds it: the live value is gone.
        QCOMPARE(schemafixture::texts(view->control()), QStringList{"Waarde"});
        QVERIFY(f().frame()->commandAction(Schema::kDeleteObject)->isEnabled());

        // Gives the save something to show: the file began with one object and must hold two after
        // leaving edit mode.
        view->control()->createObject(ObjectKind::Rectangle, 100, 2000, 900, 2600);
        key(view, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!view->EditMode());
        QVERIFY(!editBar());
        QCOMPARE(view->control()->mode(), DrawingMode::Run);
        QVERIFY(view->refreshing());
        QCOMPARE(savedTags(path(kStart)).size(), 2);
        QVERIFY(f().boxes().texts().isEmpty());
        QVERIFY(!f().frame()->commandAction(Schema::kDeleteObject)->isEnabled());
    }

    // A save that fails on leaving must keep the user in edit mode with the page intact, after
    // exactly one message. OnEditMode() returns false when the switch did not happen.
    void failedSaveKeepsEditMode()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        QVERIFY(view->OnEditMode());
        // The page file cannot be written any more.
        QVERIFY(QFile::remove(path(kStart)));
        // A directory with the page's name takes the place of the file, so writing fails. This is
        // done after edit mode has begun, so that only the save on leaving runs into it.
        QVERIFY(QDir().mkdir(path(kStart)));
        QVERIFY(!view->OnEditMode());
        QCOMPARE(f().boxes().texts().size(), 1);
        QVERIFY2(f().boxes().texts().value(0).startsWith("Het schema kan niet worden opgeslagen in "),
                 qPrintable(f().boxes().texts().value(0)));
        // Only the start of the message and the file name are compared; the folder in between is
        // left open.
        QVERIFY(f().boxes().texts().value(0).contains("Begin00007.mdp"));
        QVERIFY(view->EditMode());
        QVERIFY(editBar());
        QVERIFY(!view->refreshing());
        // Once it can, leaving stores the page.
        QVERIFY(QDir().rmdir(path(kStart)));
        QVERIFY(view->OnEditMode());
        QVERIFY(QFileInfo::exists(path(kStart)));
    }

    void runModeDoubleClickIgnored()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        // If a dialog came up after all, this would close it, so the test would fail on the flag
        // instead of hanging in the modal loop.
        answer([](MakeSetpoint& d) { d.reject(); });
        doubleClick(view, 0);
        // Ten ticks of the 5 ms timer, enough time for a dialog that should not be there to be
        // seen.
        QTest::qWait(50);
        QVERIFY(!m_settingsSeen);
        key(view, Qt::Key_F3);
        key(view, Qt::Key_I, Qt::ControlModifier);
        QTest::qWait(50);
        QVERIFY(!m_settingsSeen);
    }

    void tagFits_data()
    {
        // The stamp "VERSION" is a marker for the version of the running program, which cannot be
        // written here as fixed text. Both the tag with "01: 01" and the empty tag expect it, so
        // the V00.09.00 in the first tag is not shown.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("line tag on a text") << "00:  V00.09.00\r\n01: 01\r\n02: 00\r\n" << "Tekst"
                                            << "VERSION";
        // The space before V00.09.00 belongs to the value: the tag line has two spaces after the
        // colon, and only the first one separates.
        QTest::newRow("any object") << "00:  V00.09.00\r\n01: 02\r\n02: 00\r\n" << "Figuur" << " V00.09.00";
        QTest::newRow("empty") << "" << "Tekst" << "VERSION";
    }
    void tagFits()
    {
        QFETCH(QString, tag);
        QFETCH(QString, kind);
        QFETCH(QString, stamp);
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        QVERIFY(view->OnEditMode());
        DrawingControl* c = view->control();
        c->setCurrentObject(ids(c).value(0));
        // Set straight on the control, past the dialog, so the dialog meets exactly this tag when
        // it opens.
        c->setTag(tag);
        QString shownKind, shownStamp;
        // The label texts are copied while the dialog is up and compared once it has closed.
        // Capturing by reference works because doubleClick() returns only after that.
        answer([&](MakeSetpoint& d) {
            shownKind = d.kindLabel()->text();
            shownStamp = d.stampLabel()->text();
            d.reject();
        });
        doubleClick(view, 0);
        QVERIFY(m_settingsSeen);
        QCOMPARE(shownKind, kind);
        if (stamp == "VERSION")
            QCOMPARE(shownStamp, VersionStamp::FromApplication());
        else
            QCOMPARE(shownStamp, stamp);
        // Cancel stores nothing, not even the default tag.
        QCOMPARE(c->tag(), tag);
    }

    void okOnZoomText()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{{6, "ZO:01:01"}}});
        QVERIFY(view);
        QVERIFY(view->OnEditMode());
        answer([](MakeSetpoint& d) {
            d.fieldType(2)->click();
            d.description()->setText("Naar ketel");
            d.zoomTarget()->setCurrentText("Ket01KE01.mdp");
            d.normal().foreground.colour = QColor(0, 128, 255);
            d.OnOK();
            // OnOK() can leave the dialog open if it does not accept the input. Rejecting it then
            // ends the modal loop, and the checks below report the failure.
            if (d.isVisible())
                d.reject();
        });
        doubleClick(view, 0);
        QVERIFY(m_settingsSeen);
        QVERIFY(f().boxes().texts().isEmpty());
        DrawingControl* c = view->control();
        QCOMPARE(c->text(), QStringLiteral("Naar ketel"));
        const ObjectTag::Slots lines = tagOf(c);
        QCOMPARE(lines[2], QStringLiteral("02"));
        QCOMPARE(lines[33], QStringLiteral("Ket01KE01.mdp"));
        QCOMPARE(c->property(ObjectProperty::MousePointer).toInt(), 7);
        QCOMPARE(c->property(ObjectProperty::TextColor).value<QColor>(), QColor(0, 128, 255));
        // Leaving edit mode writes the page, so the file can be checked on the next line.
        QVERIFY(view->OnEditMode());
        QVERIFY(savedTags(path(kStart)).value(0).contains("33: Ket01KE01.mdp\r\n"));
    }

    // The dropped data only names the function; the object's contents come from the record the
    // frame shares. In run mode the page is saved right at the drop, because no leaving of edit
    // mode follows to do it.
    void runModeDropSavedAtOnce()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        // A reference and not a copy, so that the check after the drop sees the frame's own record
        // emptied.
        FunctionRecord& shared = *f().frame()->GetFunctionRecord();
        shared = FunctionRecord();
        shared.FUNCTIE = "ZO:01:01";
        shared.OMSCH = "Aanvoer";
        shared.INV_3 = "21.5\u00b0C";
        shared.KOP_L = "Gewenst";
        shared.ING_3 = "***";
        auto* data = new QMimeData;
        data->setData(DrawingMime::kFunction, "ZO:01:01");
        QSignalSpy dropped(view->control(), &DrawingControl::functionDropped);
        drop(view->control(), data, QPoint(200, 150));
        delete data;
        QCOMPARE(dropped.size(), 1);
        QVERIFY(shared.FUNCTIE.isEmpty());
        const QStringList tags = savedTags(path(kStart));
        QCOMPARE(tags.size(), 2);
        ObjectTag::Slots lines;
        // Index 1, since the dropped object lies in front of the one already on the page.
        ObjectTag::ParseObjectTag(tags.value(1), lines);
        QCOMPARE(lines[2], QStringLiteral("01"));
        QCOMPARE(lines[3], QStringLiteral("00"));
        QCOMPARE(lines[5], QStringLiteral("-25,103"));
        QCOMPARE(lines[6], QStringLiteral("ZO:01:01"));
        QCOMPARE(lines[10], QStringLiteral("Aanvoer"));
        QVERIFY(view->refreshing());
        // Nothing in the shared record: nothing is made.
        data = new QMimeData;
        // The same data as before, but the first drop has emptied the record, so the count in the
        // file stays at two.
        data->setData(DrawingMime::kFunction, "ZO:01:01");
        drop(view->control(), data, QPoint(200, 250));
        delete data;
        QCOMPARE(savedTags(path(kStart)).size(), 2);
    }

    void runModeDropThatCannotBeSaved()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        QVERIFY(QFile::remove(path(kStart)));
        // The same trick as in failedSaveKeepsEditMode: a directory in place of the page file
        // makes the save at the drop fail.
        QVERIFY(QDir().mkdir(path(kStart)));
        FunctionRecord& shared = *f().frame()->GetFunctionRecord();
        shared = FunctionRecord();
        shared.FUNCTIE = "ZO:01:01";
        shared.INV_3 = "11";
        QMimeData data;
        data.setData(DrawingMime::kFunction, "ZO:01:01");
        drop(view->control(), &data, QPoint(200, 150));
        QCOMPARE(f().boxes().texts().size(), 1);
        QVERIFY2(f().boxes().texts().value(0).startsWith("Het schema kan niet worden opgeslagen in "),
                 qPrintable(f().boxes().texts().value(0)));
        // The object stays on the page, to be saved when the window closes.
        QCOMPARE(ids(view->control()).size(), 2);
        QVERIFY(view->control()->isModified());
    }

    void dragFromSubgroupGrid()
    {
        QVERIFY(start());
        f().addSubsystemWith(1, {"ZO:01"});
        f().fill(QStringLiteral("ZO:01"), 2);
        f().setKeyLevel(QStringLiteral("SE:00:03"), 2);
        // Changed before the grid opens, so that its block is read with these values. The header
        // "Stand" and the value "Dag" have to come through the grid and the shared record into the
        // new object.
        f().change(QStringLiteral("ZO:01:02"), [](sim::SimFunction& fn) {
            fn.headerLeft = "Stand";
            fn.value3 = "Dag";
            fn.value4.clear();
            fn.headerRight.clear();
            fn.input3 = "?";
        });
        MonSubgrpn* grid = f().open();
        QVERIFY(grid);
        QVERIFY(MonitorFixture::choose(grid, "ZO:01  Groep ZO:01"));
        // The blocks are filled in while the program runs; the row used below exists only once
        // they are there, hence the long wait.
        QTRY_COMPARE_WITH_TIMEOUT(FunctionBlockGrid::BlockCount(*grid->grid()), 3, 20000);
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        QVERIFY(view->OnEditMode());
        auto* source = grid->grid()->findChild<FunctionDragSource*>();
        QVERIFY(source);
        // Prepare() does what the start of a drag does, filling the shared record and making the
        // data, without a QDrag that would block until a mouse button is released. Blocks count
        // from 0, and block 2 is the one of ZO:01:02.
        std::unique_ptr<QMimeData> data = source->Prepare(FunctionBlockGrid::ValueRow(2));
        QVERIFY(data);
        QVERIFY(data->hasFormat(DrawingMime::kFunction));
        QCOMPARE(f().frame()->GetFunctionRecord()->FUNCTIE, QStringLiteral("ZO:01:02"));
        drop(view->control(), data.get(), QPoint(300, 300));
        DrawingControl* c = view->control();
        QCOMPARE(ids(c).size(), 2);
        QCOMPARE(c->text(), QStringLiteral("Dag"));
        const ObjectTag::Slots lines = tagOf(c);
        QCOMPARE(lines[3], QStringLiteral("05"));
        QCOMPARE(lines[5], QStringLiteral("Dag,Nacht"));
        QCOMPARE(c->property(ObjectProperty::MousePointer).toInt(), 7);
        // In edit mode the drop is stored when the mode ends.
        QCOMPARE(savedTags(path(kStart)).size(), 1);
        QVERIFY(view->OnEditMode());
        QCOMPARE(savedTags(path(kStart)).size(), 2);
        // A row past the blocks holds no function.
        QVERIFY(!source->Prepare(grid->grid()->GetRowCount() + 3));
    }

    void deleteObject_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        // Of the two objects on the page, "no" has to leave both and "yes" one.
        QTest::newRow("no") << int(platform::IDNO) << 2;
        QTest::newRow("yes") << int(platform::IDYES) << 1;
    }
    void deleteObject()
    {
        // This local hides the member function answer() in this test; the reply to the message box
        // goes through the fixture's boxes instead.
        QFETCH(int, answer);
        QFETCH(int, left);
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}, Lines{}});
        QVERIFY(view);
        key(view, Qt::Key_Delete);
        QVERIFY(f().boxes().texts().isEmpty()); // run mode: no delete
        QVERIFY(view->OnEditMode());
        view->control()->setCurrentObject(ids(view->control()).value(0));
        // Set before the key is pressed, as the question comes up and is answered while the key is
        // being handled.
        f().boxes().answer(answer);
        key(view, Qt::Key_Delete);
        QCOMPARE(f().boxes().texts(),
                 QStringList{"Weet U zeker dat U het geselecteerd object wilt verwijderen ?"});
        QCOMPARE(f().boxes().shown().value(0).type, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
        QCOMPARE(ids(view->control()).size(), left);
    }

    // Order changes are traced on a page with A behind B: sending B to the back gives B, A, and
    // bringing B to the front gives A, B again. Object ids stay the same throughout, so the lists
    // can be compared directly.
    void zOrderAndCopy()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{{4, "Eerste"}}, Lines{{4, "Tweede"}}});
        QVERIFY(view);
        DrawingControl* c = view->control();
        const QList<int> before = ids(c);
        c->setCurrentObject(before[1]);
        key(view, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(ids(c), before); // run mode
        QVERIFY(view->OnEditMode());
        c->setCurrentObject(before[1]);
        key(view, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(ids(c), (QList<int>{before[1], before[0]}));
        c->setCurrentObject(before[1]);
        // Sent as a command through the frame, the route a menu or tool bar takes, where the lines
        // above use the key.
        f().frame()->RouteCommand(Schema::kBringToFront);
        QCOMPARE(ids(c), before);

        c->setCurrentObject(before[0]);
        f().frame()->RouteCommand(Schema::kCopyObject);
        f().frame()->RouteCommand(Schema::kPasteObject);
        const QList<int> after = ids(c);
        QCOMPARE(after.size(), 3);
        // The pasted object is the frontmost one. Its tag must have come along with the copy.
        c->setCurrentObject(after.last());
        QCOMPARE(tagOf(c)[4], QStringLiteral("Eerste"));

        // A symbol from the library comes without the hand pointer.
        c->setCurrentObject(before[0]);
        // Set to 7 first, so that the 0 found after PasteSymbol() can only come from the pasting.
        // The tag has to stay as it was.
        c->setProperty(ObjectProperty::MousePointer, 7);
        f().frame()->RouteCommand(Schema::kCopyObject);
        view->PasteSymbol();
        QCOMPARE(ids(c).size(), 4);
        QCOMPARE(c->property(ObjectProperty::MousePointer).toInt(), 0);
        QCOMPARE(tagOf(c)[4], QStringLiteral("Eerste"));
    }

    // Ctrl+T opens the library as a modal dialog, and a double click on a symbol there puts it on
    // the page. The new object must have the symbol's tag but not its pointer.
    void symbolFromTheLibrary()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        QVERIFY(view->OnEditMode());
        QString symbolTag;
        bool shown = false;
        // The library is answered once it is up.
        QTimer answer;
        answer.setInterval(5);
        // The timer has to run before the key is pressed: key() does not return until the library
        // has closed, so everything done in the library happens from this function.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* library = qobject_cast<SchemaBib*>(QApplication::activeModalWidget());
            if (!library || shown)
                return;
            answer.stop();
            shown = true;
            DrawingControl* symbols = library->control();
            symbols->setCurrentObject(symbols->firstObject());
            symbols->setProperty(ObjectProperty::MousePointer, 7);
            // Copied before the double click, since that can close the library and its control
            // with it.
            symbolTag = symbols->tag();
            const QPoint at = symbols->mapFromScene(symbols->objectBounds().center());
            QTest::mouseDClick(symbols->viewport(), Qt::LeftButton, {}, at);
            // Closes a library that the double click left open; otherwise the modal loop would not
            // end.
            if (library->isVisible())
                library->reject();
        });
        answer.start();
        key(view, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(shown);
        DrawingControl* c = view->control();
        QCOMPARE(ids(c).size(), 2);
        QCOMPARE(c->tag(), symbolTag);
        QCOMPARE(c->property(ObjectProperty::MousePointer).toInt(), 0);
    }

    void pictureToTheBack()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        const QString png = path("plaatje.png");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(png));
        // Answers the file dialog with the picture and keeps a list of the dialogs asked for, so
        // the test can see that run mode asks for none and edit mode for one.
        platform::FileDialogScript files({png});
        key(view, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(files.asked().isEmpty()); // run mode
        QVERIFY(view->OnEditMode());
        DrawingControl* c = view->control();
        // Kept so that the text can be told from the picture afterwards: being last in the list
        // means being in front.
        const int text = ids(c).value(0);
        key(view, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(files.asked().size(), 1);
        QVERIFY(files.asked().value(0).filter.contains("PNG format (*.png)"));
        const QList<int> after = ids(c);
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.last(), text); // the picture lies behind the text
    }

    // Edit mode is not entered here: a picture file dropped in run mode also lands on the page,
    // behind the text, with its top left corner at the drop point.
    void fileDroppedAtItsPoint()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{}});
        QVERIFY(view);
        const QString png = path("plaatje.png");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(png));
        DrawingControl* c = view->control();
        const int text = ids(c).value(0);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(png)});
        const QPoint at(120, 80);
        // The point goes from drawing pixels to drawing units, and from there through the scene to
        // viewport pixels, which drop() expects. That way the test does not depend on how the page
        // is scrolled or scaled.
        drop(c, data, c->mapFromScene(QPointF(c->pixelToDrawingX(at.x()), c->pixelToDrawingY(at.y()))));
        delete data;
        const QList<int> after = ids(c);
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.last(), text);
        c->setCurrentObject(after.first());
        const QRectF bounds = c->objectBounds();
        // Rounded because the way from pixels to drawing units and back can leave a fraction.
        QCOMPARE(qRound(c->drawingToPixelX(bounds.left())), at.x());
        QCOMPARE(qRound(c->drawingToPixelY(bounds.top())), at.y());
    }
};

// Makes the QApplication and runs the tests. The moc output is included below it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSchemaEdit)
#include "tst_schemaedit.moc"
