#pragma once

#include <QDir>
#include <QString>

// The folder that holds the schematic pages of one installation:
// "InstallSchema/<name>_<number>" below the program's folder, with the first 12 characters of
// the installation's name and its number in five digits. The name part is cleaned first, so
// whatever a stored name holds, the folder stays one level below "InstallSchema".
class SchemaFolder
{
public:
    static constexpr const char* kRoot = "InstallSchema";
    static constexpr int kNameLength = 12;

    // "Ketelhuis_00012".
    static QString LeafName(const QString& name, int number);
    // The folder relative to base, as shown in messages: "InstallSchema/Ketelhuis_00012".
    static QString RelativePath(const QString& name, int number);
    static QString Path(const QString& name, int number, const QDir& base = QDir::current());
    // The page every schematic opens on: "Begin00012.mdp".
    static QString StartPage(int number);

    // Moves the folder of (oldName, oldNumber) to the one of (newName, newNumber) when it
    // exists; an existing target is never replaced. A new number renames the start page with it,
    // since the pages are looked for by the number. False when the move failed, with both
    // relative paths for the message.
    static bool Rename(const QString& oldName, int oldNumber, const QString& newName, int newNumber,
                       QString* from = nullptr, QString* to = nullptr,
                       const QDir& base = QDir::current());
};
