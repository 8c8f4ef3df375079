/*
 * Serves as the base of tests that drive the schematic view inside the running program. A derived
 * test calls start(), which prepares database, data folder, library and monitor in that order, and
 * then writes pages below path() before it uses open(). stop() takes down the monitor and the
 * folder, after which start() can build a new set. The helpers in schemafixture do the file and
 * page work and keep no state apart from the fixed library folder in built().
 */
#pragma once

// The schematic view in the program against the controller simulator: a data folder holding
// the built library, a real SQLite database, the installation connected over TCP or a
// pseudo-terminal, and pages written object by object.
#include "datastore/DatabaseFixture.h"
#include "drawing/DrawingControl.h"
#include "monitoring/MonitorFixture.h"
#include "monitoring/schematics/ObjectTag.h"
#include "monitoring/schematics/Schema.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace schemafixture {

using Lines = QMap<int, QString>;

// The directory is made on the first call and then shared. Its path is compiled in through
// OVELT_SCHEMALIB_DIR, so the tests read the library of the build they belong to.
inline const QDir& built()
{
    static const QDir dir(QStringLiteral(OVELT_SCHEMALIB_DIR));
    return dir;
}

// The built library pages into `folder` below data ("InstallSchema/Lib").
inline bool copyLibrary(const QDir& data, const QString& folder = QStringLiteral("InstallSchema/Lib"))
{
    // The folder is relative to data, and the copy stops at the first page that fails. A page that
    // already exists counts as a failure, because QFile::copy does not replace files.
    if (!data.mkpath(folder))
        return false;
    for (const QString& file : built().entryList({QStringLiteral("*.mdp")}, QDir::Files))
        if (!QFile::copy(built().filePath(file), data.filePath(folder + QLatin1Char('/') + file)))
            return false;
    return true;
}

// A page of text objects, one per tag.
inline bool writePage(const QString& path, const QList<Lines>& objects)
{
    DrawingControl control;
    control.newPage();
    double y = 100;
    for (const Lines& lines : objects) {
        control.createObject(ObjectKind::Text, 100, y, 3000, y + 300);
        // Default slots come first and the given lines overwrite them. An empty Lines map
        // therefore still gives an object with a complete default tag.
        ObjectTag::Slots tag = ObjectTag::DefaultSlots(QStringLiteral(" V01.00.00"),
                                                       QStringLiteral("00"));
        for (auto it = lines.begin(); it != lines.end(); ++it)
            tag[it.key()] = it.value();
        control.setTag(ObjectTag::FormatObjectTag(tag));
        control.setText(QStringLiteral("Waarde"));
        y += 400;
    }
    // The page may lie in a subfolder that does not exist yet, such as kFolder, so its parent
    // folders are made before saving.
    QDir().mkpath(QFileInfo(path).path());
    return control.save(path);
}

inline QStringList texts(DrawingControl* control)
{
    QStringList out;
    // firstObject and nextObject move the current object. Restoring it lets a test read the texts
    // in the middle of a scenario without changing what the view has selected.
    const int keep = control->currentObject();
    for (int id = control->firstObject(); id != kNoObject; id = control->nextObject())
        out << control->text();
    control->setCurrentObject(keep);
    return out;
}

inline QByteArray contents(const QString& path)
{
    // An unreadable file yields an empty array, so a test that compares two files should also
    // check that the result is not empty.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace schemafixture

class SchemaViewFixture
{
public:
    // Both paths are relative to the data folder and are meant to go through path(). kStart lies
    // inside kFolder, so the two must change together.
    static inline const QString kFolder = QStringLiteral("InstallSchema/Ketelhuis_00007");
    static inline const QString kStart = QStringLiteral("InstallSchema/Ketelhuis_00007/Begin00007.mdp");

protected:
    DatabaseFixture m_fixture;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<MonitorFixture> m_monitor;

    // A shorthand that packs model and transport into Options and hands over to the other
    // overload. A call without arguments lands here, as the other one requires Options.
    bool start(const QString& model = QStringLiteral("QM8A"),
               sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp,
               const QString& library = QStringLiteral("InstallSchema/Lib"))
    {
        MonitorFixture::Options options;
        options.model = model;
        options.transport = transport;
        return start(options, library);
    }

    // Returns false at the first step that fails and leaves the members made so far in place;
    // stop() copes with that, since resetting an empty pointer does nothing.
    bool start(const MonitorFixture::Options& options,
               const QString& library = QStringLiteral("InstallSchema/Lib"))
    {
        auto db = m_fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        if (!db)
            return false;
        m_data = std::make_unique<QTemporaryDir>();
        if (!schemafixture::copyLibrary(QDir(m_data->path()), library))
            return false;
        // Schema gets the root of the data folder, not the library folder. A test can thus place
        // the library elsewhere through `library` while the root stays the same.
        Schema::SetDataFolder(QDir(m_data->path()));
        m_monitor = std::make_unique<MonitorFixture>(db);
        if (!m_monitor->start(options)) {
            qWarning() << m_monitor->error();
            return false;
        }
        // The installation is reached through the frame, so this has to wait until the monitor has
        // started.
        m_monitor->frame()->GetInstallation()->m_Cnf_opgehaald = 1;
        // The dialog that comes up by itself on an empty database is cancelled, as a person
        // does before working in the schematic.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->reject();
        return true;
    }

    void stop()
    {
        // The program is shut down before its data folder is deleted from disk. The database
        // fixture stays and supplies a new database at the next start().
        m_monitor.reset();
        m_data.reset();
    }

    QString path(const QString& relative) const { return QDir(m_data->path()).filePath(relative); }

    Schema* open()
    {
        COrvelixApp* app = GetApp();
        // RouteCommand gives no view back, so the document count before and after tells whether
        // one was opened. A null result means no new document, or a new one without a Schema view.
        const int before = app->m_pSchemaTemplate->documents().size();
        m_monitor->frame()->RouteCommand(32817);
        const QList<platform::CDocument*> documents = app->m_pSchemaTemplate->documents();
        if (documents.size() == before)
            return nullptr;
        for (platform::CView* view : documents.last()->views())
            if (auto* schema = dynamic_cast<Schema*>(view))
                return schema;
        return nullptr;
    }

    // The QPointer turns null once the view is destroyed, so it is tested before the view is used.
    // A view that still exists in a hidden frame, or without a frame, counts as closed.
    static bool isOpen(const QPointer<Schema>& view)
    {
        return view && view->GetParentFrame() && view->GetParentFrame()->isVisible();
    }
};
