#pragma once

#include "datastore/DataSource.h"
#include "platform/MessageBox.h"
#include "shell/COrvelixApp.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class CChildFrame;
class CMainFrame;
class Inst_geg;
class Inst_kz;
class QTreeWidgetItem;
class Update_param;
class database;
namespace platform {
class CObject;
}

// Ovelt started as the operator starts it, in a data folder of its own and on a database of
// the test's, with message boxes answered by a script: the installation window is the first
// window. The folder is the current directory while the fixture lives.
class WindowFixture
{
public:
    explicit WindowFixture(std::shared_ptr<datastore::DataSource> db);
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // Files the program reads at start, written before start().
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    bool start();

    platform::MessageBoxScript& boxes() { return m_boxes; }
    // The boxes start-up showed, but for the missing help file; the script is empty after start.
    const QStringList& startBoxes() const { return m_startBoxes; }
    COrvelixApp& app() { return *m_app; }
    CMainFrame* frame() const;
    CChildFrame* window() const;
    database* document() const;
    Inst_kz* tree() const;
    Inst_geg* form() const;

    // A tree entry by its texts from the top ("Ketelhuis", "Ketel  1", "KL:00 Ketel"); null
    // when there is none.
    QTreeWidgetItem* entry(const QStringList& texts) const;
    // Selects it as a click would.
    void select(const QStringList& texts) const;
    // The texts of the tree, one line per entry, indented by two blanks per level.
    QStringList treeLines() const;

    template <class T> T* control(int id) const { return child<T>(QString::number(id)); }
    template <class T> T* child(const QString& name) const;
    // The control can be seen on its page (itself, its group and the page are not hidden).
    bool shown(int id) const;
    bool enabled(int id) const;

    // The hints of the installation window's document, as a third view receives them.
    QList<long> hints() const;
    QList<Update_param> hintParams() const;
    // The hint object of the first hint with this code (an empty one when none came).
    Update_param paramOf(long hint) const;
    void clearHints();
    // A hint the document sends, as its own commands do.
    void sendHint(long hint, const QString& a = QString(), int flag = 0) const;

private:
    class HintSpy;
    template <class View> View* view() const;
    std::shared_ptr<datastore::DataSource> m_db;
    std::shared_ptr<datastore::DataSource> m_previousSource;
    QString m_previousDir;
    QTemporaryDir m_dir;
    platform::MessageBoxScript m_boxes;
    QStringList m_startBoxes;
    std::unique_ptr<COrvelixApp> m_app;
    QPointer<HintSpy> m_spy;
};

#include "installations/InstFormControls.h"
#include "installations/Inst_geg.h"
#include "platform/CMultiDocTemplate.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

template <class T> T* WindowFixture::child(const QString& name) const
{
    return form() ? form()->findChild<T*>(name) : nullptr;
}
