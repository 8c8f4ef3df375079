#pragma once

#include <QString>
#include <QtGlobal>

class FunctionRecord;
class Logfile;
class setup;
namespace datastore {
class Orvelix_db;
}

// What the live grids (subgroup monitor, overviews) do around a write or a block command: the
// field and mask bit of a value-row column, the record of a block, the log line of the change,
// and the copy or the change of a function in the shadow file.
class FunctionWrite
{
public:
    // The action texts of the log lines: a changed field, a blocked and an unblocked value.
    static constexpr unsigned kChanged = 63326;
    static constexpr unsigned kBlocked = 63328;
    static constexpr unsigned kUnblocked = 63329;

    // A function of the shadow file as an address names it: 02KL:00:05 is subsystem 2, subgroup
    // KL:00, number 5; KL:00:05 has no subsystem of its own and gets `subsystem`.
    struct ShadowName
    {
        int subsystem = 0;
        QString group;
        int number = 0;
    };
    static ShadowName ShadowNameOf(const QString& address, int subsystem);

    // A value (column 1 or 2) written to the key level of a controller is an access code: the
    // log shows it as "****" and the shadow file never gets it.
    static bool IsKeyCode(const QString& address, int col);

    // The field of a column of the value row (0 description ... 4 input function of line 4).
    static quint8 MaskOfColumn(int col);
    static QString& FieldOfColumn(FunctionRecord& record, int col);

    // Blocking (block) or unblocking the value of the column's line: the record's value field
    // gets "1" or "0"; gives the mask of that line.
    static quint8 PrepareBlock(FunctionRecord& record, int col, bool block);
    // The value as the shadow file keeps it after the block command: a final B added, or taken
    // off with the blanks around what is left.
    static QString BlockedShadowText(QString shown, bool block);
    // On the QM5 family only line 3 of an I/O function (DI, DO, AI, AO) can be blocked.
    static bool QM5CannotBlock(const QString& address, int col);

    // The address as a log line names it: a field of line 4 as KL:00-05.
    static QString LoggedAddress(const QString& address, int col);
    // "In installatie <nr> <naam> " + the action (message `actionId` with the logged address and,
    // for a change, the new text; an access code as "****") in the program log; gives the
    // line's text.
    static QString Log(Logfile& log, const datastore::Orvelix_db& installation, unsigned actionId,
                       const QString& address, int col, const QString& value = QString());
    // "In installatie <nr> <naam> <action>" in the program log; gives the line's text.
    static QString LogAction(Logfile& log, const datastore::Orvelix_db& installation,
                             const QString& action);
    // A failure message (its "%s" the address) the same way.
    static QString LogFailure(Logfile& log, const datastore::Orvelix_db& installation,
                              unsigned messageId, const QString& address);
    // A write the controller refused, as the live grids report it: the link's message logged
    // the same way and shown in a box; gives the line's text.
    static QString ReportRefusal(Logfile& log, const datastore::Orvelix_db& installation,
                                 const setup& settings, unsigned messageId, const QString& address);

    // With "Schaduwbestand up-to-date houden" on, the written text goes into the shadow file
    // too, its change mark left alone; an access code never does. A failed copy is not reported:
    // the controller has the value, the shadow file catches up at its next fetch.
    static void KeepShadow(const setup& settings, int instalNr, const ShadowName& name, quint8 mask,
                           const QString& text);

private:
    static bool IsKeyCodeValue(const ShadowName& name, quint8 mask);
};
