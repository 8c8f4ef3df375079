/*
 * Gives a test of the schematic view its pages and a running program to show them in.
 * ViewFixture::start() makes a fresh SQLite database and a temporary data folder, copies the
 * library there, points Schema at that folder and starts the monitor. After that, open() sends the
 * view's command through the main frame and picks out the Schema it produced. start() has to
 * succeed before monitor(), path() or open() is called, because these dereference pointers that it
 * fills. The free functions need no fixture and work on a path or a control alone.
 */
#pragma once

// Pages for the schematic view's tests: the built library copied into a data folder, and
// pages of text objects written from their tags.
#include "drawing/DrawingControl.h"
#include "monitoring/schematics/ObjectTag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QStringList>

namespace schematest {

using Lines = QMap<int, QString>;

inline bool copyLibrary(const QDir& data, const QDir& built)
{
    // mkpath also makes missing parent folders and succeeds when the folder is already there.
    if (!data.mkpath(QStringLiteral("InstallSchema/Lib")))
        return false;
    // QFile::copy does not overwrite, so a second copy into the same data folder returns false at
    // the first page.
    for (const QString& file : built.entryList({QStringLiteral("*.mdp")}, QDir::Files))
        if (!QFile::copy(built.filePath(file), data.filePath(QStringLiteral("InstallSchema/Lib/") + file)))
            return false;
    return true;
}

// A page of text objects, one per tag, 400 units apart from the top, each showing "Waarde".
inline bool writePage(const QString& path, const QList<Lines>& objects)
{
    DrawingControl control;
    control.newPage();
    double y = 100;
    for (const Lines& lines : objects) {
        // Objects span 300 units: the first from 100 to 400, the second from 500 to 800. setTag
        // and setText take no id and act on the object just created.
        control.createObject(ObjectKind::Text, 100, y, 3000, y + 300);
        // The slots start from the defaults and the caller's lines replace single ones, so a test
        // names just the slots it cares about. Keys must be valid slot numbers, from 0 up to
        // ObjectTag::kSlots - 1.
        ObjectTag::Slots tag = ObjectTag::DefaultSlots(QStringLiteral(" V01.00.00"), QStringLiteral("00"));
        for (auto it = lines.begin(); it != lines.end(); ++it)
            tag[it.key()] = it.value();
        control.setTag(ObjectTag::FormatObjectTag(tag));
        control.setText(QStringLiteral("Waarde"));
        y += 400;
    }
    QDir().mkpath(QFileInfo(path).path());
    return control.save(path);
}

inline QStringList texts(DrawingControl* control)
{
    QStringList out;
    // The walk below moves the control's current object, which text() reads, so the selection is
    // saved here and put back afterwards.
    const int keep = control->currentObject();
    for (int id = control->firstObject(); id != kNoObject; id = control->nextObject())
        out << control->text();
    control->setCurrentObject(keep);
    return out;
}

inline QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace schematest

// Ovelt connected to the simulator with a data folder holding the library, and the schematic
// view opened by its command.
#include "datastore/DatabaseFixture.h"
#include "monitoring/MonitorFixture.h"
#include "monitoring/schematics/Schema.h"
#include "platform/CDocument.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QTemporaryDir>
#include <memory>

namespace schematest {

class ViewFixture
{
public:
    explicit ViewFixture(const QDir& built) : m_built(built) {}

    bool start(const MonitorFixture::Options& options = MonitorFixture::Options())
    {
        auto db = m_database.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        if (!db)
            return false;
        m_data = std::make_unique<QTemporaryDir>();
        if (!copyLibrary(QDir(m_data->path()), m_built))
            return false;
        // The folder is set before the monitor exists, so it is in place for whatever start()
        // brings up.
        Schema::SetDataFolder(QDir(m_data->path()));
        m_monitor = std::make_unique<MonitorFixture>(db);
        if (!m_monitor->start(options)) {
            qWarning() << m_monitor->error();
            return false;
        }
        m_monitor->frame()->GetInstallation()->m_Cnf_opgehaald = 1;
        return true;
    }

    void stop()
    {
        // The monitor goes first, since destroying the QTemporaryDir deletes the folder the
        // program works in.
        m_monitor.reset();
        m_data.reset();
    }

    MonitorFixture& monitor() { return *m_monitor; }
    QString path(const QString& relative) const { return QDir(m_data->path()).filePath(relative); }

    Schema* open()
    {
        COrvelixApp* app = GetApp();
        // The command returns no view, so success is read from the number of documents: if it has
        // not grown, nothing was opened. Otherwise the new document is taken to be the last in the
        // list.
        const auto before = app->m_pSchemaTemplate->documents().size();
        m_monitor->frame()->RouteCommand(32817);
        const QList<platform::CDocument*> documents = app->m_pSchemaTemplate->documents();
        if (documents.size() == before)
            return nullptr;
        for (platform::CView* view : documents.last()->views())
            if (auto* schema = dynamic_cast<Schema*>(view))
                return schema;
        return nullptr;
    }

private:
    // Members are destroyed in reverse order, so without stop() the monitor still goes before its
    // data folder and the database.
    QDir m_built;
    DatabaseFixture m_database;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<MonitorFixture> m_monitor;
};

} // namespace schematest
