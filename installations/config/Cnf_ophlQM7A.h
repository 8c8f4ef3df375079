#pragma once

#include "installations/config/ConfigFetchView.h"

#include <QPersistentModelIndex>
#include <QString>

class QTreeWidgetItem;

// The configuration fetch of an installation of the small family (and of any model outside the
// large and QM5 families): one subsystem, number 1, whose subgroups are asked for group by
// group in the order of the installation's configuration text, function 00 of each subgroup
// until the controller has no further one. What it finds goes into [Subsystems] and
// [Subgroepen] and into the installation tree; at the end the installation is marked fetched
// and gets a first overview from the library when it has none.
class Cnf_ophlQM7A : public ConfigFetchView
{
    Q_OBJECT

public:
    enum State
    {
        Start = 44,
        Reading = 47,
        Finished = 100,
    };

    Cnf_ophlQM7A();
    ~Cnf_ophlQM7A() override;

    void OnInitialUpdate() override;
    void OnStop() override;

    int state() const { return m_State; }

protected:
    void Step() override;

private:
    void StartRun();
    void ReadSubgroup();
    // Stores a subgroup the controller has; false when a table halted the fetch.
    bool StoreSubgroup(const QString& code, const QString& name);
    void NextGroupOrFinish();
    void FinishRun();
    // False when a table halted the fetch.
    bool MarkFetched();
    void AddFirstOverview();
    void ShowLinkFailure(unsigned messageId, const QString& address);

    // The group code of entry `index` of the configuration text.
    QString GroupCode(int index) const;
    QTreeWidgetItem* SubsystemItem() const;
    void RememberSubsystemItem(QTreeWidgetItem* item);

    int m_State = Start;
    int m_GroupIndex = 0;
    int m_SubgroupNumber = 0;
    long m_SubsysID = 0;
    int m_GroupCount = 0;
    QPersistentModelIndex m_SubsystemItem;
};
