#pragma once

#include "editor/CMainFrame.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxDoc.h"
#include "editor/CPlanyxView.h"
#include "platform/CCmdTarget.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

// One run of the editor in a folder of its own (its "Vexdraw.ini" lands there).
class EditorRun
{
public:
    explicit EditorRun(const QStringList& arguments = {});
    ~EditorRun();
    EditorRun(const EditorRun&) = delete;
    EditorRun& operator=(const EditorRun&) = delete;

    bool start();
    vexdraw::CMainFrame* frame() const { return app->m_pMainFrame; }
    vexdraw::CPlanyxDoc* active() const { return frame()->activeDocument(); }
    QList<vexdraw::CPlanyxDoc*> documents() const;
    QString path(const QString& name) const { return dir.filePath(name); }
    bool command(unsigned id) { return frame()->RouteCommand(id); }

    QTemporaryDir dir;
    std::unique_ptr<vexdraw::CPlanyxApp> app;

private:
    QString m_previous;
};

// Runs one step on the next modal dialog of the class that opens. A dialog the step leaves open
// is cancelled a little later, so that a failing test cannot hang.
template <class Dialog>
class NextDialog : public QObject
{
public:
    using Step = std::function<void(Dialog&)>;
    explicit NextDialog(Step step) : m_step(std::move(step))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (!m_step) {
                if (++m_ticksLeftOpen > 100) {
                    stuck = true;
                    dialog->reject();
                }
                return;
            }
            Step step = std::move(m_step);
            m_step = nullptr;
            ++seen;
            step(*dialog);
        });
        m_timer.start();
    }
    int seen = 0;
    bool stuck = false;

    static void ok(Dialog& d) { d.template findChild<QPushButton*>(QStringLiteral("1"))->click(); }
    static void cancel(Dialog& d) { d.template findChild<QPushButton*>(QStringLiteral("2"))->click(); }

private:
    Step m_step;
    QTimer m_timer;
    int m_ticksLeftOpen = 0;
};

// count objects of several kinds in rows from the left edge on, with tags, texts and fills.
void addSampleObjects(DrawingPage& page, int count, double left);
// Opens the page file in the started-or-not editor: its drawing control, in the edit mode, with
// the keyboard.
DrawingControl* openForEditing(EditorRun& run, const QString& path);
// The page as its file would hold it now.
QByteArray pageNow(const DrawingControl& control);
// A click at a place of the drawing (drawing units).
void clickAt(DrawingControl& control, double x, double y, Qt::KeyboardModifiers modifiers = {});

// A small picture file of each kind the tests open.
QByteArray gifBytes();
bool writePicture(const QString& path, const QColor& colour, const char* format, QSize size = {20, 10});

// A started editor with its first drawing.
struct Drawing
{
    EditorRun run;
    vexdraw::CPlanyxDoc* doc = nullptr;
    DrawingControl* control = nullptr;

    bool start()
    {
        if (!run.start())
            return false;
        doc = run.active();
        control = doc ? doc->control() : nullptr;
        return control != nullptr;
    }
    vexdraw::CPlanyxView* view() const { return qobject_cast<vexdraw::CPlanyxView*>(doc->views().value(0)); }
    int add(ObjectKind kind, double x1, double y1, double x2, double y2)
    {
        return control->createObject(kind, x1, y1, x2, y2);
    }
    // The top-level objects, bottom to top.
    QList<int> order()
    {
        QList<int> ids;
        for (int id = control->firstObject(); id != kNoObject; id = control->nextObject())
            ids.append(id);
        return ids;
    }
    platform::CCmdUI update(unsigned id)
    {
        platform::CCmdUI ui(id);
        doc->OnUpdateCmdMsg(ui);
        return ui;
    }
};
