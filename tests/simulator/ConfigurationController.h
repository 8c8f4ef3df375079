#pragma once

#include "simulator/BinaryController.h"
#include "simulator/FunctionStore.h"
#include "simulator/ProtocolHandler.h"
#include "simulator/SubgroupController.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <utility>

namespace sim {

// The controllers of a multi-subsystem installation as the configuration fetch meets them:
// each subsystem answers its identification (27) and its configuration text (29) by the
// number in the mask byte, reports a subgroup's last function and module (31), and serves its
// functions by their subsystem prefix (2, 1, with the subsystem selection 15 and 16 of older
// firmware). Every request is recorded with the subsystem selected at the time.
class ConfigurationController final : public ProtocolHandler
{
public:
    static constexpr int kNoSuchFunction = SubgroupController::kNoSuchFunction;       // 60990
    static constexpr int kSubsystemInactive = SubgroupController::kSubsystemInactive; // 60830
    static constexpr int kNoSuchSubsystem = -2140;                                    // 60860

    using Exchange = SubgroupController::Exchange;

    struct Subsystem
    {
        QString identity;      // TEKST of command 27
        QString configuration; // TEKST of command 29
        bool active = true;    // an inactive one answers 27 and 29 with -2170
    };

    // The fields of an identification text.
    struct Identity
    {
        QString version = QStringLiteral("5.00");
        QString model = QStringLiteral("QM8A");
        QString project = QStringLiteral("1234");
        QString freeRam = QStringLiteral("12000");
        QString freeEeprom = QStringLiteral("4000");
        long identification = 0;
        int startUps = 0;
        int qm8bUnits = 0;
        QString lanRole; // "S" for a slave, "M" for a master, empty: none reported
        QString baudRate; // of the controller's own port, empty: none reported
        int primary = 0; // the LAN address the line reaches, 0: none reported
        int highest = 0; // the highest LAN address, 0: none reported
    };

    // Subsystems not set answer 27 and 29 with -2140. Number 0 in a mask is the subsystem the
    // line is connected to.
    void setSubsystem(int number, const Subsystem& subsystem);
    void setActive(int number, bool active);
    void setConnectedSubsystem(int number);

    // The next `times` requests (-1: every one) get this status: command 27 or 29 for a
    // subsystem, or command 31 for a subgroup (the address of its function 00).
    void refuse(int command, int subsystem, int status, int times = -1);
    void refuseLastFunction(const QString& address, int status, int times = -1);

    QList<int> requestCodes() const override;
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller) override;

    QList<Exchange> exchanges() const;
    // The exchanges of one command, in order.
    QList<Exchange> exchanges(int command) const;
    // Refusals and line drops of the function reads and writes.
    SubgroupController& functions() { return m_functions; }

    // An identification text with the fields at their columns; `shifted` puts every field
    // one column later, as firmware "5.00" and later and the QM5 family do.
    static QString identityText(const Identity& identity, bool shifted);
    // A configuration text of presence flags: one record per group 0..23 with the flags of
    // the listed subgroups. `qm5` leaves out the character other controllers end it with.
    static QString bitRecordConfiguration(const QMap<int, QList<int>>& subgroups, int status = 3,
                                          bool qm5 = false);
    // A configuration text of subgroup counts for the groups 0..22 (missing ones 0).
    static QString countConfiguration(const QList<int>& counts, int status = 1, bool qm5 = false);
    // A subgroup ("01KL:03", or "KL:03" for the connected subsystem) of functions 00..last,
    // whose function 00 reports the module code and version in lines 3 and 4.
    static void fillSubgroup(FunctionStore& store, const QString& subgroup, int last,
                             const QString& moduleCode, const QString& moduleVersion,
                             const QString& description = QString());

private:
    // The identity or configuration text of a subsystem, or its refusal.
    FrameAnswer subsystemText(int number, QString Subsystem::*text) const;
    FrameAnswer lastFunction(const QByteArray& payload, ControllerSim& controller);
    static QString closed(const QString& pairs, int status, bool qm5);
    // The status a refusal gives this request, or 0 for none; counts the refusal down.
    int refusal(int command, const QString& target);

    mutable QMutex m_mutex;
    QMap<int, Subsystem> m_subsystems;
    int m_connected = 1;
    BinaryController m_binary;
    SubgroupController m_functions;
    QList<Exchange> m_exchanges;
    struct Refusal
    {
        int status;
        int times;
    };
    QMap<std::pair<int, QString>, Refusal> m_refused; // by command and subsystem or address
};

} // namespace sim
