#pragma once

#include <QDir>
#include <QList>
#include <QString>

class DrawingControl;
namespace datastore {
class Orvelix_db;
class SubGrpQuery;
}

// The first pages of a connected installation whose start page is missing: the library start
// page of its model, a copy of the library page of each known subgroup type (at most 16), and
// the start page's zoom fields and title pointed at them. Runs on the view's drawing control.
class PageGeneration
{
public:
    static constexpr int kMaxPages = 16;
    static constexpr int kMaxReads = 100;

    struct Page
    {
        QString id;   // "01ZO01"
        QString name; // SubGroepNaam
        QString type; // SubGroepType
        QString file; // "Rad01ZO01.mdp"
    };

    // base holds "InstallSchema"; stamp is line 00 of every tag written.
    PageGeneration(DrawingControl& control, const QDir& base, const QString& stamp);

    // Generates into the page folder when the folder is new and the configuration has been
    // fetched; true when a start page copy was tried.
    bool Run(const datastore::Orvelix_db& installation, const QString& folder,
             datastore::SubGrpQuery& query);
    const QList<Page>& pages() const { return m_Pages; }

private:
    void ReadSubgroups(const datastore::Orvelix_db& installation, const QString& folder,
                       datastore::SubGrpQuery& query, QStringList& copied);
    void RewriteGroupPage(const QString& path, const QString& file);
    void SetUpStartPage(const datastore::Orvelix_db& installation, const QString& path);

    DrawingControl& m_Control;
    QDir m_Base;
    QString m_Stamp;
    QList<Page> m_Pages;
};
