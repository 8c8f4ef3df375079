/*
 * Runs the whole program inside a test and gives the test a way to look at its first window. The
 * constructor switches the current directory and data source, start() runs the program's own
 * start-up and then hangs a recording view on the document, and the destructor undoes this in
 * reverse. Lookups go from the application to its document, from there to the views, and from the
 * tree view to the frame; each gives null while its link is absent, so they can be called before
 * start().
 */
#include "WindowFixture.h"

#include "installations/Inst_kz.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CView.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QFile>
#include <QGroupBox>
#include <QScrollArea>
#include <QTreeWidget>

// The two lists grow together: the parameter at an index belongs to the hint at that index.
class WindowFixture::HintSpy : public platform::CView
{
public:
    void OnUpdate(platform::CView*, long hint, platform::CObject* hintObject) override
    {
        hints << hint;
        // A copy is kept because the sender's object may be a local, as in sendHint(). A hint
        // without an Update_param gets an empty one, which keeps the indexes equal.
        const auto* p = dynamic_cast<const Update_param*>(hintObject);
        params << (p ? *p : Update_param());
    }
    QList<long> hints;
    QList<Update_param> params;
};

WindowFixture::WindowFixture(std::shared_ptr<datastore::DataSource> db)
    : m_db(std::move(db)), m_previousSource(datastore::DataSource::current()),
      m_previousDir(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
    datastore::DataSource::setCurrent(m_db);
}

WindowFixture::~WindowFixture()
{
    // The spy goes while the application still exists. The directory is left before the member
    // m_dir removes the temporary folder.
    delete m_spy;
    m_app.reset();
    datastore::DataSource::setCurrent(m_previousSource);
    QDir::setCurrent(m_previousDir);
}

void WindowFixture::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(m_dir.filePath(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

bool WindowFixture::start()
{
    m_app = std::make_unique<COrvelixApp>();
    const bool started = m_app->InitInstance();
    // Collected before the result is looked at, so a start that failed still tells which boxes it
    // showed.
    for (const QString& text : m_boxes.texts()) {
        if (!text.startsWith(QLatin1String("Help file not found")))
            m_startBoxes << text;
    }
    m_boxes.clear();
    if (!started)
        return false;
    if (!document())
        return false;
    // Added after start-up, so hints sent during it are not recorded.
    m_spy = new HintSpy;
    document()->AddView(m_spy);
    return true;
}

CMainFrame* WindowFixture::frame() const
{
    return m_app ? m_app->GetMainFrame() : nullptr;
}

CChildFrame* WindowFixture::window() const
{
    return tree() ? dynamic_cast<CChildFrame*>(tree()->GetParentFrame()) : nullptr;
}

database* WindowFixture::document() const
{
    if (!m_app || !m_app->m_pInstallationTemplate)
        return nullptr;
    const QList<platform::CDocument*> docs = m_app->m_pInstallationTemplate->documents();
    return docs.isEmpty() ? nullptr : static_cast<database*>(docs.first());
}

template <class View> View* WindowFixture::view() const
{
    if (!document())
        return nullptr;
    // The first view of the wanted type wins; the spy is in this list too.
    for (platform::CView* v : document()->views()) {
        if (auto* found = dynamic_cast<View*>(v))
            return found;
    }
    return nullptr;
}

Inst_kz* WindowFixture::tree() const
{
    return view<Inst_kz>();
}

Inst_geg* WindowFixture::form() const
{
    return view<Inst_geg>();
}

QTreeWidgetItem* WindowFixture::entry(const QStringList& texts) const
{
    QTreeWidget* t = tree() ? tree()->tree() : nullptr;
    if (!t || texts.isEmpty())
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < t->topLevelItemCount() && !found; ++i) {
        if (t->topLevelItem(i)->text(0) == texts.first())
            found = t->topLevelItem(i);
    }
    // Goes down one level per text. A text that matches no child makes found null, which ends the
    // loop and is the result; of equal texts the first is taken.
    for (qsizetype level = 1; found && level < texts.size(); ++level) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < found->childCount() && !next; ++i) {
            if (found->child(i)->text(0) == texts[level])
                next = found->child(i);
        }
        found = next;
    }
    return found;
}

// Texts that lead to no entry leave the selection as it is.
void WindowFixture::select(const QStringList& texts) const
{
    if (QTreeWidgetItem* item = entry(texts))
        tree()->tree()->setCurrentItem(item);
}

QStringList WindowFixture::treeLines() const
{
    QStringList lines;
    QTreeWidget* t = tree() ? tree()->tree() : nullptr;
    if (!t)
        return lines;
    // A std::function, because the lambda calls itself. A parent comes before its children, so a
    // subgroup at depth 2 stands below its subsystem with four blanks in front.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        walk(t->topLevelItem(i), 0);
    return lines;
}

bool WindowFixture::shown(int id) const
{
    QWidget* w = control<QWidget>(id);
    if (!w)
        return false;
    // isHidden() rather than isVisible(), which would also be false when a window further up is
    // not on screen. The form itself is not tested.
    for (QWidget* p = w; p && p != form(); p = p->parentWidget()) {
        if (p->isHidden())
            return false;
    }
    return true;
}

// A control that does not exist reads as disabled too.
bool WindowFixture::enabled(int id) const
{
    QWidget* w = control<QWidget>(id);
    return w && w->isEnabled();
}

QList<long> WindowFixture::hints() const
{
    return m_spy ? m_spy->hints : QList<long>();
}

QList<Update_param> WindowFixture::hintParams() const
{
    return m_spy ? m_spy->params : QList<Update_param>();
}

Update_param WindowFixture::paramOf(long hint) const
{
    // For recorded hints 3, 5, 5 the code 5 gives index 1, and so the first of its two parameters.
    const qsizetype i = hints().indexOf(hint);
    return i < 0 ? Update_param() : hintParams().at(i);
}

void WindowFixture::clearHints()
{
    // Both lists are emptied together, or paramOf() would pair a hint with another one's
    // parameter.
    if (m_spy) {
        m_spy->hints.clear();
        m_spy->params.clear();
    }
}

// Needs a started fixture. The null sender leaves no view out, so the spy records this hint as
// well.
void WindowFixture::sendHint(long hint, const QString& a, int flag) const
{
    Update_param param;
    param.a = a;
    param.flag = flag;
    document()->UpdateAllViews(nullptr, hint, &param);
}
