#pragma once

#include "installations/config/ConfigFetchView.h"
#include "installations/config/FetchCursor.h"
#include "installations/config/SubsystemOrder.h"
#include "installations/config/TotalConfiguration.h"

#include <QString>
#include <array>
#include <memory>

class FunctionRecord;
class QTreeWidgetItem;
namespace datastore {
class subgrp_db;
class subsys_db;
} // namespace datastore

// The configuration fetch of the large family and the QM5 family: reads the subsystems of the
// connected installation (identification, service list, configuration) and their subgroups
// (module type, version, highest function number) into [Subsystems] and [Subgroepen], one
// request or table step per tick, and keeps [Installaties].Cnf_opgehaald at the number of
// subsystems finished so that a stopped fetch resumes where it was.
class Cnf_ophl : public ConfigFetchView
{
    Q_OBJECT

public:
    enum State
    {
        Start = 40,
        RefreshRow = 41,
        RefreshController = 42,
        RefreshStore = 43,
        Prepare = 44,
        NextSubsystem = 45,
        StoreSubgroup = 46,
        ReadSubgroup = 47,
        ServiceList = 48,
        Close = 100,
    };
    // Ticks a missing installation row is waited for before the fetch gives up.
    static constexpr int kRowAttempts = 20;
    static constexpr int kMeasureMs = 1000;
    static constexpr int kMaxTreeText = 40;

    Cnf_ophl();
    ~Cnf_ophl() override;

    void OnInitialUpdate() override;
    void OnStop() override;
    void OnVScroll() { RestartIdleCountdown(); }
    void OnHScroll() { RestartIdleCountdown(); }

    int state() const { return m_State; }
    const FetchCursor& cursor() const { return m_Cursor; }

    // The name of a subgroup from its module code and version.
    static void SubgroupTypeName(const QString& moduleCode, const QString& moduleVersion,
                                 QString& name);

protected:
    void Step() override;

private:
    // States of the fetch as a whole.
    void StepStart();
    void StepPrepare();
    void StepNextSubsystem();
    void End();
    // Identification refresh and subsystem start.
    void StepRefreshRow();
    void StepRefreshController();
    void StepRefreshStore();
    void StartSubsystem();
    void ReadConfiguration();
    void StepServiceList();
    void ApplyServiceFunction(const FunctionRecord& record);
    void StoreSubsystem();
    // Subgroups.
    void StepReadSubgroup();
    void ReadSubgroupBelow500();
    void ReadSubgroupFrom500();
    void ReadSubgroupQM5();
    void StepStoreSubgroup();
    // Below "5.00" on several subsystems: moves to the first subgroup of the current entry no
    // other subsystem holds; false when the subsystem has nothing left.
    bool SearchUnclaimedSubgroup();
    bool SubgroupClaimedElsewhere(const QString& code, bool* claimed);
    void OnSubgroupRead(const FunctionRecord& record);
    void CompleteSubgroup(int lastFunction, const QString& code, const QString& version);
    void MoveToNextSubgroup();
    // A read that failed: a missing subgroup moves on, another error asks the operator.
    void SubgroupReadFailed(unsigned messageId, const QString& address);
    void SubgroupMissing();
    void AskAfterError(unsigned messageId, const QString& address);
    bool ReadQM5SubgroupName();
    bool SubsystemFinished() const;
    void FinishSubsystem();

    // The next state and the tick after it.
    void Next(int state, int milliseconds = kStepMs);
    void NextPosition();
    bool PastLastPosition() const { return m_Cursor.position > HighestLan(); }

    // Family and firmware of the installation.
    bool IsQM5() const;
    // From "5.00" and in the QM5 family a position is the subsystem number.
    bool NumbersByPosition() const;
    bool Below500() const;
    int HighestLan() const;
    // The subsystem of the current pass.
    int CurrentSubsystem() const;
    // The two-digit prefix the pass addresses its subsystem with: "00" for the subsystem the
    // line is connected to (or the only one).
    QString Prefix(bool byPosition) const;
    QString Mnemonic(int group) const;
    // One request on the operator's link; the record's TEKST is emptied first.
    bool Request(quint8 command, quint8 mask, FunctionRecord& record, int attempts,
                 bool onSubsystem, unsigned* messageId);
    // The progress marker of the installation row; false after a table failure.
    bool WriteProgressMarker(int finished);

    bool TableFailed(const QString& table, const QString& detail);
    static QString TreeText(const QString& text);
    void AddSubsystemNode(const QString& name, const QString& model, int number);
    void AddSubgroupNode(int subsystem, const QString& code, const QString& name);
    bool NodeStillInTree(QTreeWidgetItem* item) const;

    int m_State = Start;
    int m_OutdatedAtStart = 0;
    int m_ConfigurationEntries = 0;
    std::array<QString, 7> m_Mnemonics;
    QString m_StoredProjectNumber;
    QString m_StoredConfiguration;
    QString m_ModelText = QStringLiteral("QM8A");
    // The name of the subsystem from its service list (from "5.00" and in the QM5 family).
    QString m_ServiceName;
    SubsystemOrder m_Order;
    bool m_FirstPass = false;
    int m_RowAttempts = 0;
    TotalConfiguration m_Total{QString()};
    QString* m_pSubsystemConfig[SubsystemOrder::kHighestLanAddress] = {};

    QTreeWidgetItem* m_LastSubsystemItem = nullptr;
    QTreeWidgetItem* m_LastSubgroupItem = nullptr;

    std::unique_ptr<datastore::subsys_db> m_SubsystemValues;
    std::unique_ptr<datastore::subgrp_db> m_SubgroupValues;

    FetchCursor m_Cursor;
};
