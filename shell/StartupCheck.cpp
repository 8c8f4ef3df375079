#include "shell/StartupCheck.h"

#include "datastore/DataSource.h"
#include "platform/SiteSettings.h"
#include "platform/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

StartupCheck::StartupCheck(QString folder, std::shared_ptr<datastore::DataSource> source)
    : m_folder(std::move(folder)), m_source(std::move(source))
{
}

// Only a file really made there proves the folder can be written: permission bits say nothing
// for root, a read-only mount or a folder that is not there.
bool StartupCheck::FolderWritable(QString* reason) const
{
    QTemporaryFile probe(QDir(m_folder).filePath(QStringLiteral(".ovelt-write-XXXXXX")));
    if (probe.open())
        return platform::SiteSettings(m_folder).ensureExists(reason);
    *reason = probe.errorString();
    return false;
}

bool StartupCheck::Run(QString* message) const
{
    const QString programEnds =
        QStringLiteral("\n\r") + platform::FormatString(kProgramEnds, {QCoreApplication::applicationName()});
    QString reason;
    if (!FolderWritable(&reason)) {
        *message = platform::FormatString(kFolderNotWritable, {QDir::toNativeSeparators(m_folder), reason})
                   + programEnds;
        return false;
    }
    if (!m_source->prepare(&reason)) {
        *message = reason;
        if (m_source->isOdbc())
            *message += QStringLiteral("\n\r") + platform::LoadString(kOdbcHint);
        *message += programEnds;
        return false;
    }
    return true;
}
