#pragma once

#include "installations/shadow/ShadowTransferView.h"

#include <QString>

// The shadow-file write-back (form 339): writes the values the shadow file holds for the
// chosen subgroups back into the connected controllers, one write per tick, passing over the
// controllers' clock and key-level functions; with "Schaduwbestand up-to-date houden" on, the
// change marks of every function written or passed over are cleared.
class Schaduw_wegsch : public ShadowTransferView
{
    Q_OBJECT

public:
    Schaduw_wegsch();
    ~Schaduw_wegsch() override;

protected:
    void RunStep() override;
    QString EndMessage() const override;
    void OnRunStart() override { m_NotWritten = 0; }

private:
    void WriteFunction();
    // `skippedBy`: the id with which the controller refused the subgroup's subsystem, or 0.
    void EndSubgroup(unsigned skippedBy);
    void WriteFailed(unsigned messageId, const QString& address);

    // Functions of this run that the controller refused.
    int m_NotWritten = 0;
};
