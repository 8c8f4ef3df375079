#pragma once

#include "installations/shadow/ShadowTransferView.h"

#include <QString>

class FunctionRecord;

// The shadow-file fetch (form 329): reads every function of the chosen subgroups from the
// connected controller, one request per tick, and stores its texts, values and input functions
// in [Functies] with its change marks cleared.
class Schaduw_oph : public ShadowTransferView
{
    Q_OBJECT

public:
    Schaduw_oph();
    ~Schaduw_oph() override;

protected:
    void RunStep() override;
    QString EndMessage() const override;

private:
    // A function came back: shown, counted and stored.
    void OnRead(FunctionRecord& record);
    void FinishSubgroup();
    void ErrorPrompt(unsigned messageId, const QString& address);
};
