#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// One alarm the controller sends to the direct alarm reception (the reply text of request 24
// with field mask 5), read by its columns: seconds 0-10, the installation's identification
// 12-21, the address 23-32, the description 34-53, the edge word 55-63, the priority 65.
struct DirectAlarmRecord
{
    qint64 seconds = 0;
    int identification = 0;
    QString address;     // eight characters, without subsystem
    QString description; // blanks on the right removed
    QString edge;        // "Opkomend" or "Afvallend"
    int priority = 0;

    // A reply text that carries an alarm: longer than 3 characters (the NAK answer never is).
    static bool IsAlarm(const QString& text) { return text.size() > 3; }
    static DirectAlarmRecord Read(const QString& text);

    // The subsystem digits of columns 23-24, when both are digits; 0 otherwise.
    int subsystemDigits() const { return m_subsystemDigits; }
    // The subgroup of the address, "KL:00", for the look-up when no digits give the subsystem.
    QString subgroup() const { return m_subgroup; }
    // The subsystem by the rules of the reception: 1 on a single-subsystem installation, else
    // the digits, else 0 (the caller looks the subgroup up).
    int SubsystemFor(int lanCount) const;

    // The controller's time, broken down as UTC and kept without a zone.
    QDateTime ControllerTime() const;
    // "%d-%m-%Y  %H:%M:%S".
    static QString FormatTime(const QDateTime& time);
    // The text the label shows and the log keeps.
    QString Text() const;

private:
    int m_subsystemDigits = 0;
    QString m_subgroup;
};
