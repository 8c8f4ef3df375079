/*
 * Derives the folder and start page names of an installation from its name and number, and renames
 * both on disk when either changes. LeafName is the one place where the folder name is formed, so
 * paths, messages and the rename agree.
 */
#include "installations/SchemaFolder.h"

#include "installations/CleanName.h"

#include <QFileInfo>

QString SchemaFolder::LeafName(const QString& name, int number)
{
    // The name is cut before it is cleaned. The number is padded to at least five digits: 12 gives
    // "_00012", while 123456 keeps all six.
    return CleanName(name.left(kNameLength)) + QStringLiteral("_%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString SchemaFolder::RelativePath(const QString& name, int number)
{
    return QString::fromLatin1(kRoot) + QLatin1Char('/') + LeafName(name, number);
}

QString SchemaFolder::Path(const QString& name, int number, const QDir& base)
{
    return QDir(base.filePath(QString::fromLatin1(kRoot))).filePath(LeafName(name, number));
}

QString SchemaFolder::StartPage(int number)
{
    return QStringLiteral("Begin%1.mdp").arg(number, 5, 10, QLatin1Char('0'));
}

bool SchemaFolder::Rename(const QString& oldName, int oldNumber, const QString& newName,
                          int newNumber, QString* from, QString* to, const QDir& base)
{
    if (from)
        *from = RelativePath(oldName, oldNumber);
    if (to)
        *to = RelativePath(newName, newNumber);
    QDir root(base.filePath(QString::fromLatin1(kRoot)));
    const QString oldLeaf = LeafName(oldName, oldNumber);
    const QString newLeaf = LeafName(newName, newNumber);
    // Nothing to move counts as success: names that differ only after the twelfth character share
    // a folder, and an installation may have no folder yet.
    if (oldLeaf == newLeaf || !QFileInfo(root.filePath(oldLeaf)).isDir())
        return true;
    // rename() would replace an empty folder of the new name; keep what is there.
    if (QFileInfo::exists(root.filePath(newLeaf)))
        return false;
    if (!root.rename(oldLeaf, newLeaf))
        return false;
    QDir folder(root.filePath(newLeaf));
    if (oldNumber != newNumber && QFileInfo::exists(folder.filePath(StartPage(oldNumber))) &&
        !QFileInfo::exists(folder.filePath(StartPage(newNumber))))
        return folder.rename(StartPage(oldNumber), StartPage(newNumber));
    return true;
}
