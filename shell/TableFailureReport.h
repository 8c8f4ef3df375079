#pragma once

#include <QString>

class Logfile;

// A table a window cannot read or write: message `messageId` (its "%s" the table) goes to the
// log and, with the driver's text below it, into an exclamation box.
void ReportTableFailure(Logfile& log, int messageId, const QString& table, const QString& detail);
