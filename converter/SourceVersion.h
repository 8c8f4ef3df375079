#pragma once

#include <QList>
#include <QString>

namespace platform {
class SiteSettings;
}

namespace converter {

// One version an older database can have, as the form offers it (source index 0 to 6), with
// the layouts its tables are read with.
struct SourceVersion
{
    int index;
    QString label;          // "V1.20", the version row of a database of that version
    QString button;         // "Van V1.20"
    QString dataSourceName; // "OveltV120", the ODBC data source of that version on Windows

    static const QList<SourceVersion>& all();
    // Null for an index outside 0 to 6.
    static const SourceVersion* byIndex(int index);

    // Where the database of this version is read: the key of this version in [Convert] of
    // "Site.ini" ("sqlite:<path>", or an ODBC data source name or connection string); without
    // one, the version's data source name.
    QString connect(const platform::SiteSettings& site) const;

    QString installationsClass() const;
    QString agendaClass() const;
    // [Alarmen] exists from V2.10 on.
    bool hasAlarms() const { return index >= 5; }

    static QString settingsSection() { return QStringLiteral("Convert"); }
};

} // namespace converter
