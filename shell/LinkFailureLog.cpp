/*
 * Turns a failed controller request into one readable message and, depending on the entry point,
 * logs it, shows it or only returns it. Write leaves the formatting to Logfile::WriteLog, while
 * Text formats by itself; both choose subject and message in the same way, so a change to one
 * belongs in the other too.
 */
#include "shell/LinkFailureLog.h"

#include "datastore/Orvelix_db.h"
#include "platform/MessageBox.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

namespace {
constexpr unsigned kIdUnknownFailure = 64412;
}

QString LinkFailureLog::Write(Logfile& log, const datastore::Orvelix_db& installation,
                              const setup& settings, unsigned messageId, const QString& address)
{
    // Ids 63001 to 63004 take the port name as subject, others the address: 63002 with
    // m_SoortVerbinding 1 names settings.m_ModemPort, 63005 names the address.
    const QString subject =
        NamesPort(messageId)
            ? PortName(installation, settings.m_ModemPort, settings.m_DirectPort)
            : address;
    QString text;
    // The -1 arguments are left out of the message. For an id without a text the number takes the
    // first place and the subject moves to the second, the order Text uses as well.
    if (platform::StringTable::instance().contains(messageId))
        log.WriteLog(-1, -1, subject, QString(), &text, QString(), messageId);
    else
        log.WriteLog(int(messageId), -1, subject, QString(), &text, QString(), kIdUnknownFailure);
    return text;
}

QString LinkFailureLog::Report(Logfile& log, const datastore::Orvelix_db& installation,
                               const setup& settings, unsigned messageId, const QString& address)
{
    // The entry is written before the box opens, so it does not wait for the user to answer.
    const QString text = Write(log, installation, settings, messageId, address);
    platform::MessageBox(text, platform::MB_ICONEXCLAMATION);
    return text;
}

QString LinkFailureLog::Text(const datastore::Orvelix_db& installation, const setup& settings,
                             unsigned messageId, const QString& address)
{
    const QString subject =
        NamesPort(messageId)
            ? PortName(installation, settings.m_ModemPort, settings.m_DirectPort)
            : address;
    if (platform::StringTable::instance().contains(messageId))
        return platform::formatMessage(platform::LoadString(messageId), {subject});
    return platform::formatMessage(platform::LoadString(kIdUnknownFailure),
                                   {int(messageId), subject});
}

QString LinkFailureLog::PortName(const datastore::Orvelix_db& installation,
                                 const QString& modemPort, const QString& directPort)
{
    switch (installation.m_SoortVerbinding) {
    case 0:
        return directPort;
    case 1:
        return modemPort;
    default:
        return QStringLiteral("internet");
    }
}
