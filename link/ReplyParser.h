#pragma once

#include "link/FunctionRecord.h"

#include <QString>

// Fills a FunctionRecord from the payload of a binary reply. The payload is read only within
// its `size` bytes; what lies beyond reads as zeros, so a short reply gives empty texts and
// zero numbers.
class ReplyParser
{
public:
    // Masked fields (commands 2, 3, 31), the text replies, the current alarm text (12), the
    // trend record (13) and the alarm record (24); any other command leaves the record as it
    // is. Changes the controller's degree byte in the payload in place. Always true.
    static bool ParseReply(quint8 command, quint8 mask, quint8* payload, qsizetype size,
                           FunctionRecord& record, const QString& model);

    // Seconds and sixteen values as "%011lu" and sixteen times " %4.1f".
    static QString TrendRecordText(const quint8* payload, qsizetype size);
    // The alarm as "time installation address description edge priority", each text padded to
    // its column (10, 10, 20 and 9 characters), so that the reader finds every field in its
    // place; nothing when the payload is neither an alarm nor the "no alarm" answer.
    static bool AlarmRecordText(const quint8* payload, qsizetype size, QString* text);

private:
    static void parseMaskedFields(quint8 mask, quint8* payload, qsizetype size,
                                  FunctionRecord& record, const QString& model);
};
