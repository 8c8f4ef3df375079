// Values typed into a Seralo page: what is refused, what is written to the simulated Seralo,
// the log line, the shadow file and the reload after the key-level function.
#include "SeraloFixture.h"

#include "panels/SeraloShared.h"

#include <QApplication>
#include <QLineEdit>

using namespace seralo_fixture;

namespace {

const QString kPump = QStringLiteral("MK:00:03");

// Opens the in-place editor of a cell as a user does: focus it and type the first character.
QLineEdit* typeInto(CGridCtrl* grid, int row, int col, const QString& text)
{
    grid->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(grid->window()))
        return nullptr;

    grid->setFocus();
    grid->SetFocusCell(row, col);
    QTest::keyClick(grid, text.at(0).toLatin1());
    QLineEdit* editor = nullptr;
    // The editor of the cell, wherever the focus went.
    if (!QTest::qWaitFor([&] { return grid->IsItemEditing(row, col); }, 2000))
        return nullptr;
    editor = grid->viewport()->findChild<QLineEdit*>();
    if (editor)
        editor->setFocus();
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

// The window on a group 0 of three functions, its first pass done.
struct Page
{
    Fixture f;
    Seralo_grp* page = nullptr;
    CGridCtrl* grid = nullptr;
    long subsysId = 0;

    bool start()
    {
        if (!f.start())
            return false;
        subsysId = f.addSeraloRows();
        f.seraloFunction(QStringLiteral("MK:00:01"), QStringLiteral("AANVOER"), QStringLiteral("55.0"));
        f.seraloFunction(kPump, QStringLiteral("POMP"), QStringLiteral("Aan"));
        f.seraloFunction(QStringLiteral("MK:00:07"), QStringLiteral("SLEUTEL"), QStringLiteral("0"));
        if (!f.open())
            return false;
        page = f.page(0);
        grid = page->Grid();
        return Fixture::firstPass(page);
    }
    int row(const QString& address) const { return Fixture::column(page, 0).indexOf(address); }
    // Types a value into the row's value cell and ends the edit.
    bool type(const QString& address, const QString& value)
    {
        QLineEdit* editor = typeInto(grid, row(address), 2, value);
        if (!editor)
            return false;
        QTest::keyClick(editor, Qt::Key_Return);
        return QTest::qWaitFor([&] { return !grid->IsItemEditing(row(address), 2); }, 2000);
    }
};

} // namespace

class TestSeraloEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheValueColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("address") << 0;
        QTest::newRow("description") << 1;
    }
    void onlyTheValueColumn()
    {
        QFETCH(int, column);
        Page p;
        QVERIFY2(p.start(), qPrintable(p.f.error()));
        p.grid->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.grid->window()));
        p.grid->setFocus();
        p.grid->SetFocusCell(p.row(kPump), column);
        QTest::keyClick(p.grid, 'x');
        QCoreApplication::processEvents();
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QVERIFY(!p.grid->IsItemEditing(p.row(kPump), column));
        QVERIFY(p.f.seraloWrites().isEmpty());
    }

    void unchangedValueWritesNothing()
    {
        Page p;
        QVERIFY2(p.start(), qPrintable(p.f.error()));
        QVERIFY(p.type(kPump, QStringLiteral("Aan")));
        QTest::qWait(50);
        QVERIFY(p.f.seraloWrites().isEmpty());
        QVERIFY(!p.f.log().contains(QStringLiteral("gewijzigd")));
    }

    // The Seralo keeps another value than the one typed: the cell and the log show its value,
    // the shadow file (when kept current) the typed one, in subsystem 0 only.
    void write_data()
    {
        QTest::addColumn<int>("keepShadow");
        QTest::newRow("shadow kept current") << 1;
        QTest::newRow("shadow left alone") << 0;
    }
    void write()
    {
        QFETCH(int, keepShadow);
        Page p;
        QVERIFY2(p.start(), qPrintable(p.f.error()));
        const long other = DatabaseFixture::addSubsystem(p.f.db(), kInstalNr, 1, QStringLiteral("Brixor"));
        const long otherGroup = DatabaseFixture::addSubgroup(p.f.db(), other, QStringLiteral("MK:00"));
        QVERIFY(DatabaseFixture::addFunction(p.f.db(), p.f.subgroupId(0), 3, {{}, {}, QStringLiteral("POMP"), QStringLiteral("Aan"), {}, {}, {}}, 0x06) > 0);
        QVERIFY(DatabaseFixture::addFunction(p.f.db(), otherGroup, 3, {{}, {}, QStringLiteral("POMP"), QStringLiteral("Aan"), {}, {}, {}}, 0x06) > 0);
        p.f.frame()->GetSetup()->m_KeepShadowCurrent = keepShadow;
        p.f.onSeralo([](sim::SeraloDevice& d) { d.storeOnWrite(kPump, QStringLiteral("65.5")); });

        QVERIFY(p.type(kPump, QStringLiteral("65")));

        QTRY_COMPARE(p.f.seraloWrites(), QStringList{kPump + QStringLiteral("=65")});
        QTRY_COMPARE(p.grid->GetItemText(p.row(kPump), 2), QStringLiteral("65.5"));
        QVERIFY2(p.f.log().contains(QStringLiteral("In installatie (Seralo) 12 Sportpark functie MK:00:03 Pomp "
                                                   "gewijzigd naar waarde 65.5.")),
                 qPrintable(p.f.log()));
        const auto shadow = [&](long group) {
            return DatabaseFixture::rows(p.f.db(),
                                         QStringLiteral("SELECT Invoer_3, Veranderd FROM Functies WHERE SubGroepID = ? "
                                                        "AND FunctieNr = 3"),
                                         {qlonglong(group)})
                .value(0);
        };
        if (keepShadow)
            QCOMPARE(shadow(p.f.subgroupId(0)), (QVariantList{QStringLiteral("65"), 0x02}));
        else
            QCOMPARE(shadow(p.f.subgroupId(0)), (QVariantList{QStringLiteral("Aan"), 0x06}));
        QCOMPARE(shadow(otherGroup), (QVariantList{QStringLiteral("Aan"), 0x06}));
        QVERIFY(p.page->Polling());
    }

    // A value the Seralo refuses is logged and the cell shows the Seralo's own value again.
    void refusedWrite()
    {
        Page p;
        QVERIFY2(p.start(), qPrintable(p.f.error()));
        p.f.onSeralo([](sim::SeraloDevice& d) { d.refuseWrites(kPump); });
        QVERIFY(p.type(kPump, QStringLiteral("Uit")));
        QTRY_VERIFY(p.f.log().contains(QStringLiteral("Opgevraagde functie MK:00:03 aan Brixor niet terug ontvangen.")));
        QCOMPARE(p.grid->GetItemText(p.row(kPump), 2), QStringLiteral("Aan"));
        QVERIFY(!p.f.log().contains(QStringLiteral("gewijzigd")));
        QVERIFY(p.f.boxes().texts().isEmpty());
        QTRY_VERIFY(p.page->Polling());
    }

    // The key-level function: this page reads its group again, the others are flagged.
    void keyLevelReloads()
    {
        Page p;
        QVERIFY2(p.start(), qPrintable(p.f.error()));
        SeraloReloadFlags.fill(0);
        QVERIFY(p.type(QStringLiteral("MK:00:07"), QStringLiteral("4010")));
        QTRY_VERIFY(p.f.seraloWrites().contains(QStringLiteral("MK:00:07=4010")));
        QCOMPARE(SeraloReloadFlags, (std::array<int, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
        QVERIFY(Fixture::firstPass(p.page));
        QCOMPARE(Fixture::column(p.page, 0),
                 (QStringList{QStringLiteral("MK:00:01"), kPump, QStringLiteral("MK:00:07")}));
        QCOMPARE(p.grid->GetItemText(2, 2), QStringLiteral("4010"));
    }
};

QTEST_MAIN(TestSeraloEdit)
#include "tst_seraloedit.moc"
