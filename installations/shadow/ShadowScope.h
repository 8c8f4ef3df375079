#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CGridCtrl;
class ShadowForm;
namespace datastore {
class Orvelix_db;
class subsys_db;
} // namespace datastore

// The choice of the subgroups that take part in a shadow-file transfer: the scope (the
// installation, its subsystems, its groups or its subgroups) that fills the available list,
// moving rows between the available and the chosen list, and the function total. Whatever
// the scope, the chosen list holds subgroups: key, name, last function number, SubGroepID.
//
// The write-back offers only subgroups whose functions the shadow file holds.
class ShadowScope
{
public:
    enum Kind
    {
        Fetch,
        WriteBack
    };
    enum Scope : int
    {
        AnyScope = -1, // the next scope operation fills the lists even for the same scope
        Installation = 0,
        Subsystems = 1,
        Groups = 2,
        Subgroups = 3,
    };
    // Columns of a subgroup row.
    enum Column : int
    {
        ColKey = 0,
        ColName = 1,
        ColLast = 2,
        ColId = 3,
    };

    // A table that could not be read: the failure's message id, the table and the database's
    // words. The operation has ended.
    using FailureReport =
        std::function<void(int messageId, const QString& table, const QString& detail)>;

    ShadowScope(Kind kind, ShadowForm& form, const datastore::Orvelix_db& installation,
                const int& seraloMode);

    void setFailureReport(FailureReport report) { m_report = std::move(report); }

    int scope() const { return m_scope; }
    void setScope(int scope) { m_scope = scope; }
    int functionTotal() const { return m_total; }
    // The text of control 1257: the total, or empty.
    const QString& totalText() const { return m_totalText; }

    // Scope operation `scope`; nothing when it is the current one.
    void SelectScope(int scope);
    // Fills the lists of the current scope again; the chosen list ends up empty.
    void Rebuild();
    void Add();
    void Remove();

    // The opening: the installation's row under the installation header.
    void ListInstallation();
    // The opening in Seralo link mode: the subgroups of subsystem 0 under the group header.
    // False when the subsystem or its subgroups cannot be read, or there is no subsystem 0.
    bool ListSeraloSubgroups();
    // Column widths of both lists, from the lists' client widths.
    void SetColumnWidths();
    // The width the key column needs for its headings and keys.
    static int KeyColumnNeed(const CGridCtrl* list);
    // Selects row 1 when the list has one.
    static void SelectFirstRow(CGridCtrl* list);

    bool largeModel() const;
    // The first row of the chosen list whose first cell has the default colour (a subgroup
    // not transferred yet in this run), from row 1 down; -1 when none is pending.
    int FirstPendingRow() const;

private:
    struct Subgroup
    {
        long id = 0;
        QString code; // SubGroepVlmID
        QString name;
        QString last; // SubGroepLaatsteFunctie as text, empty for none
    };

    bool seraloMode() const { return m_seraloMode != 0; }
    bool keysHavePrefix() const { return largeModel() && !seraloMode(); }
    QString keyOf(int subsysNr, const Subgroup& subgroup) const;

    void setHeader(CGridCtrl* list, int scope) const;
    static void setHeaderTexts(CGridCtrl* list, const QString& first, const QString& second);
    static void appendRow(CGridCtrl* list, const QStringList& cells);
    static QStringList rowCells(CGridCtrl* list, int row);
    static void selectRow(CGridCtrl* list, int row);
    void appendSubgroup(CGridCtrl* list, int subsysNr, const Subgroup& subgroup) const;
    void appendInstallation();
    void appendGroup(const QString& code);

    // The subsystem row of number n into *set; false when the table cannot be read.
    bool findSubsystem(datastore::subsys_db& set, int n, bool* found);
    // The subgroups of a subsystem, in the table's order; false when they cannot be read.
    bool readSubgroups(long subsysId, std::vector<Subgroup>* out);
    using SubsystemVisit = std::function<bool(int subsysNr, const datastore::subsys_db& subsystem,
                                              const std::vector<Subgroup>& subgroups)>;
    // Visits every subsystem from `first` to `last` that the installation has, with its
    // subgroups; false when a table cannot be read or the visit stops.
    bool eachSubsystem(int first, int last, const SubsystemVisit& visit);
    // The last selected row below the header, or -1.
    static int selectedRow(CGridCtrl* list);
    // Whether the transfer may take the subgroup (the write-back wants its shadow rows).
    bool offers(const Subgroup& subgroup, bool* offered);
    bool offersAny(const std::vector<Subgroup>& subgroups, const QString& prefix, bool* offered);

    void fillAvailable(int scope);
    bool listSubsystems();
    bool listGroups();
    bool listSubgroups();
    // Appends the subgroups of subsystem `subsysNr` whose code starts with `prefix` to the
    // chosen list, those not chosen yet.
    bool chooseFrom(int subsysNr, const std::vector<Subgroup>& subgroups, const QString& prefix);
    void Recount();
    // The group codes the write-back looks for, in order.
    QStringList groupCodes() const;
    void failed(int messageId, const QString& table, const QString& detail);

    Kind m_kind;
    ShadowForm& m_form;
    const datastore::Orvelix_db& m_installation;
    const int& m_seraloMode;
    int m_scope = Installation;
    int m_total = 0;
    QString m_totalText;
    FailureReport m_report;
};
