#pragma once

#include "simulator/ConfigurationController.h"
#include "simulator/ConnectController.h"
#include "simulator/CurrentAlarmList.h"
#include "simulator/HistoricalAlarmList.h"
#include "simulator/ProtocolHandler.h"
#include "simulator/SiteDescription.h"
#include "simulator/TrendLoggers.h"

#include <QDateTime>
#include <QList>
#include <memory>

namespace sim {

// One controller of a site description, as the program meets it from the connect on: it fills
// the controller's function store, answers the configuration requests through a
// ConfigurationController, the connect's password, key level, summary (20) and identity line
// through a ConnectController, the historical alarm list (10, 11) with the `history` edges of
// its subsystems, oldest first, the current alarm list (12, "A:1") with every function whose line 3 or 4 shows
// "Alarm", the trend loggers of its RP subgroups (13, 25) through TrendLoggers, and the network
// status (30). Before each request the moving
// values are brought up to date; a value the program writes stops moving.
class SiteController final : public ProtocolHandler
{
public:
    static constexpr int kEndOfAlarmList = -2135; // 60865
    static constexpr int kEndOfTrendData = -2150; // 60850
    // The function the connect writes its access codes into.
    static QString keyLevelFunction(const QString& model);

    SiteController(const SiteDescription::Controller& controller, const QDateTime& start);

    // Fills the store and sets the controller's model, firmware, console and connected
    // subsystem; on the simulator's thread (Simulator::withController).
    void install(ControllerSim& controller);

    QList<int> requestCodes() const override;
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller) override;
    bool takesConsoleLine(const QByteArray& line) const override;
    QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& controller) override;

    // Where the store keeps a function of subsystem `number`: "00" for the connected one.
    QString storePrefix(int number) const;
    // The group counts of every subgroup, "KL01ZO02...", in the order of first appearance.
    static QString groupCounts(const SiteDescription::Controller& controller);
    // Request 29's text of a subsystem made from its subgroups.
    static QString configurationOf(const SiteDescription::Subsystem& subsystem,
                                   const QString& model);

private:
    struct Moving
    {
        QString address;
        QString SimFunction::*field;
        MovingValue value;
        QString last; // what was put there last; anything else was written
    };
    void fill(FunctionStore& store) const;
    // The `alarm` lines, waiting for the direct alarm reception (request 24).
    void addDirectAlarms(ControllerSim& controller) const;
    void addMissing(FunctionStore& store, const QString& address, const QString& description,
                    const QString& value3, const QString& value4) const;
    void move(FunctionStore& store);
    bool isKeyLevelFunction(const QByteArray& payload, ControllerSim& controller) const;

    SiteDescription::Controller m_site;
    QString m_keyLevelFunction;
    QDateTime m_start;
    int m_connected = 1;
    ConfigurationController m_config;
    TrendLoggers m_trend;
    std::unique_ptr<ConnectController> m_connect;
    QList<Moving> m_moving;
    CurrentAlarmList m_alarms;
    HistoricalAlarmList m_history;
};

} // namespace sim
