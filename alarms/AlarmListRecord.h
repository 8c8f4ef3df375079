#pragma once

#include <QString>

// One entry of a controller's current alarm list (the reply text of request 12), read by its
// columns. The large layout (large and QM5 models) has a 20-character description; every other
// model, QM8D included, the small layout with 10 characters and the values further left.
struct AlarmListRecord
{
    QString priority;    // "01" to "03", else two blanks
    QString address;     // the eight-character address of columns 2-9
    QString description; // as it stands, padding included
    QString line3;       // value of display line 3, trimmed
    QString line4;       // value of display line 4, trimmed
    int subsystem = 0;   // LAN address of columns 58-59
    bool endOfPass = false;

    static AlarmListRecord Read(const QString& text, const QString& model);
    static bool IsLargeLayout(const QString& model);
    // The controller's own alarm function AL:00:00 with priority 00 closes every pass through
    // the list; only the first ten characters tell.
    static bool IsEndOfPass(const QString& text);
    // The key and shown address: "%02d%s" of subsystem and address, or the address alone.
    QString Key(bool withSubsystem) const;
};
