#pragma once

#include <QString>

class Logfile;
class setup;
namespace datastore {
class Orvelix_db;
}

// A controller request that failed, as the windows that work on the connected installation
// write it to the log: the message of the id with, for its "%s", the line for the port
// messages and the function address for the others; an id the string table lacks is named by
// its number.
class LinkFailureLog
{
public:
    // Logs the failure and gives the text.
    static QString Write(Logfile& log, const datastore::Orvelix_db& installation,
                         const setup& settings, unsigned messageId, const QString& address);
    // Logs the failure, shows it in a box and gives the text.
    static QString Report(Logfile& log, const datastore::Orvelix_db& installation,
                          const setup& settings, unsigned messageId, const QString& address);
    // The same text, for a failure that is shown but not logged.
    static QString Text(const datastore::Orvelix_db& installation, const setup& settings,
                        unsigned messageId, const QString& address);

    // The name of the line a port message names: the modem port, the direct port, or
    // "internet" for a TCP installation.
    static QString PortName(const datastore::Orvelix_db& installation, const QString& modemPort,
                            const QString& directPort);
    // The ids of the messages that name the port in their text.
    static bool NamesPort(unsigned messageId) { return messageId >= 63001 && messageId <= 63004; }
};
