/*
 * Exercises the document, view and window framework with small recording classes in place of real
 * screens. Each test gets a fresh application and main window with two document templates, one
 * giving two views per window and one giving a single view. Opening a document makes the template
 * build document, window and views through the given factories, and the views log their updates
 * and destruction in two global lists. The tests read those lists to see who was told what, and
 * use numbered commands to see how actions reach a document.
 */
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMDIFrameWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

struct Received
{
    QString view;
    long hint;
};

// Global because the views log here and may be gone by the time a test looks. Both lists are
// emptied before each test.
QList<Received> g_received;
QStringList g_destroyed;

// The name is given at creation, v1 for the first view of a test, v2 for the next, so an entry in
// the lists also tells the order in which the views were made.
class RecordingView : public CView
{
public:
    explicit RecordingView(QString name) : m_name(std::move(name)) {}
    void OnUpdate(CView*, long hint, CObject*) override { g_received.append({m_name, hint}); }
    void OnDestroy() override { g_destroyed << m_name; }
    QString m_name;
};

// A frame with two panes, as the tree-and-grid windows have.
class TwoPaneFrame : public CMDIChildWnd
{
public:
    bool OnCreateClient(CMultiDocTemplate* t, CDocument* d) override
    {
        auto* splitter = new QSplitter(this);
        // Both views belong to the same document and sit in the splitter from left to right, so v1
        // is the first and v2 the second in a test's first window.
        CreateView(t, d, splitter);
        CreateView(t, d, splitter);
        setWidget(splitter);
        return true;
    }
};

class TestApp : public CWinApp
{
public:
    // The name also determines the settings file, DocViewTest.ini, that the test on recent files
    // looks for.
    TestApp() : CWinApp(QStringLiteral("DocViewTest")) {}
    bool InitInstance() override { return true; }
};

class CountingDocument : public CDocument
{
public:
    CountingDocument()
    {
        // Command 100 only has a handler and 101 only has a rule for its enabled state, so the
        // tests can tell the two registrations apart. The lambdas use this document and may run
        // only while it lives.
        OnCommand(100, [this] { ++handled; });
        OnUpdateCommand(101, [this](CCmdUI& ui) { ui.Enable(enable101); });
    }
    int handled = 0;
    bool enable101 = false;
};

} // namespace

class TestDocView : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> m_app;
    // Declared after the application, so the window is also destroyed first when the members go;
    // the cleanup below keeps the same order by hand.
    std::unique_ptr<CMDIFrameWnd> m_frame;
    // Plain pointers to templates that the application owns; they dangle once the application is
    // reset and are set anew for each test.
    CMultiDocTemplate* m_twoPane = nullptr;
    CMultiDocTemplate* m_single = nullptr;
    QTemporaryDir m_dir;
    int m_viewNumber = 0;

private Q_SLOTS:
    void init()
    {
        // Makes the temporary folder current before the application exists, so the settings file
        // ends up there and not in the folder the tests were started from.
        QDir::setCurrent(m_dir.path());
        g_received.clear();
        g_destroyed.clear();
        m_viewNumber = 0;
        m_app = std::make_unique<TestApp>();
        m_frame = std::make_unique<CMDIFrameWnd>();
        m_app->m_pMainWnd = m_frame.get();
        m_twoPane = m_app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            336, QString(), [] { return new CountingDocument; }, [] { return new TwoPaneFrame; },
            [this] { return new RecordingView(QStringLiteral("v%1").arg(++m_viewNumber)); }));
        // The text holds seven fields parted by line breaks. The sixth and seventh are the file
        // type's id and name, which the test on File New reads back. The other template gets an
        // empty text.
        m_single = m_app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            129, QStringLiteral("\nOvelt\nOvelt\n\n\nOvelt.Document\nOvelt Document"),
            [] { return new CountingDocument; }, [] { return new CMDIChildWnd; },
            [this] { return new RecordingView(QStringLiteral("v%1").arg(++m_viewNumber)); }));
        m_frame->show();
    }
    void cleanup()
    {
        m_frame.reset();
        m_app.reset();
    }

    void hintSkipsSenderAndStaysInItsWindow()
    {
        CDocument* first = m_twoPane->OpenDocumentFile();
        CDocument* second = m_twoPane->OpenDocumentFile();
        QVERIFY(first && second && first != second);
        QCOMPARE(first->views().size(), 2);
        // Opening the documents already sent updates, which would otherwise be counted with the
        // ones under test.
        g_received.clear();

        // The sender v1 is left out and the second document's views hear nothing, so exactly one
        // entry remains. With no sender, as further down, both views of this document are told.
        first->UpdateAllViews(first->views().at(0), 12);
        QCOMPARE(g_received.size(), 1);
        QCOMPARE(g_received[0].view, QString("v2"));
        QCOMPARE(g_received[0].hint, 12L);

        g_received.clear();
        first->UpdateAllViews(nullptr, 4);
        QCOMPARE(g_received.size(), 2);
    }

    void initialUpdateReachesEveryView()
    {
        m_twoPane->OpenDocumentFile();
        QCOMPARE(g_received.size(), 2);
        QCOMPARE(g_received[0].hint, 0L);
    }

    void closingTheWindowDestroysViewsAndDocument()
    {
        // The guarded pointer turns null when the document is deleted. That may happen only after
        // the event loop has run, hence the waiting check at the end.
        QPointer<CDocument> doc = m_twoPane->OpenDocumentFile();
        CMDIChildWnd* frame = doc->views().first()->GetParentFrame();
        QVERIFY(frame);
        frame->close();
        // The order in which the panes are destroyed is left open; only that both are.
        g_destroyed.sort();
        QCOMPARE(g_destroyed, QStringList({"v1", "v2"}));
        QTRY_VERIFY(doc.isNull());
        QVERIFY(m_twoPane->documents().isEmpty());
    }

    void commandsRouteToTheActiveDocument()
    {
        auto* doc = static_cast<CountingDocument*>(m_single->OpenDocumentFile());
        QAction* handled = m_frame->commandAction(100);
        QAction* ruled = m_frame->commandAction(101);
        QAction* orphan = m_frame->commandAction(102);
        // The enabled state is worked out in this pass and not when the document changes, so the
        // pass has to be run again after the flag is set.
        m_frame->RunUpdatePass();
        QVERIFY(handled->isEnabled());
        QVERIFY(!ruled->isEnabled());
        QVERIFY(!orphan->isEnabled()); // nobody handles it
        doc->enable101 = true;
        m_frame->RunUpdatePass();
        QVERIFY(ruled->isEnabled());
        handled->trigger();
        QCOMPARE(doc->handled, 1);
    }

    void fileNewOpensTheOnlyTemplateWithANewName()
    {
        // The two-pane template was registered first but has no names in its text, so it is passed
        // over without asking, and the single-view template opens the document.
        m_app->OnFileNew();
        QCOMPARE(m_single->documents().size(), 1);
        QCOMPARE(m_twoPane->documents().size(), 0);
        m_app->RegisterShellFileTypes(false);
        QCOMPARE(m_app->registeredFileTypeId(), QString("Ovelt.Document"));
        QCOMPARE(m_app->registeredFileTypeName(), QString("Ovelt Document"));
    }

    void recentFileListKeepsFourInItsIniFile()
    {
        m_app->LoadStdProfileSettings(4);
        // After a to e the list holds e, d, c, b, as the fifth entry pushes out a. Adding c again
        // moves it to the front without a duplicate: c, e, d, b.
        for (const char* name : {"a", "b", "c", "d", "e", "c"})
            m_app->AddToRecentFileList(m_dir.filePath(name));
        m_app->SaveStdProfileSettings();
        // A second application with the same name reads the list back, so the comparison covers
        // what was written to disk and not what the first one still has in memory.
        TestApp reloaded;
        reloaded.LoadStdProfileSettings(4);
        QStringList names;
        for (const QString& path : reloaded.recentFiles())
            names << QFileInfo(path).fileName();
        QCOMPARE(names, QStringList({"c", "e", "d", "b"}));
        QVERIFY(QFile::exists(m_dir.filePath("DocViewTest.ini")));
    }
};

QTEST_MAIN(TestDocView)
#include "tst_docview.moc"
