#include "link/ConnectShutdownSteps.h"

#include "datastore/Orvelix_db.h"
#include "link/ConnectContext.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FunctionRecord.h"
#include "link/KeyLevelCodeTable.h"
#include "link/ModelFamily.h"
#include "link/comm.h"

namespace {

bool isSorvane(const ConnectContext& c)
{
    return c.Installation().m_TypeModemKiezer == QLatin1String("Sorvane");
}

} // namespace

NextStep ConnectShutdownSteps::Step(int state, ConnectContext& c)
{
    switch (state) {
    case 49:
        return resetAccess(c);
    case 50:
        c.ShowStatus(kLeaving);
        return sorvaneWord(c, "stop", 51);
    case 51:
        return sorvaneLeaveResult(c);
    case 52:
        c.ShowStatus(kDisconnecting);
        return sorvaneWord(c, "code", 53);
    case 53:
        return sorvaneDisconnectResult(c);
    case 54:
        return carrier(c);
    case 55:
        return escape(c);
    case 56:
        return hangUp(c);
    default:
        return pulseDtr(c);
    }
}

NextStep ConnectShutdownSteps::resetAccess(ConnectContext& c)
{
    const auto& inst = c.Installation();
    c.AlarmOnConnect() = 0;
    unsigned id = 0;

    // A controller whose key level this attempt raised is not left at that level: "0" drops
    // it to level 0, as the disconnect does, whatever codes the site has.
    if (c.m_KeyLevelRaised) {
        c.m_KeyLevelRaised = false;
        FunctionRecord record;
        record.FUNCTIE = c.KeyLevelFunction();
        record.INV_3 = QString::fromLatin1(KeyLevelCodeTable::kDropToZero);
        c.Request(INP_M_RET, FieldMask::Inv3, record, &id);
    }

    if (IsLargeOrQM5(inst.m_Brix_type) && !inst.m_Wachtwoord.isEmpty()) {
        c.ShowStatus(kResettingLevel);
        if (!c.link.ResetPassword(c.Retries(), &id))
            c.Log(kResetFailed);
    }
    // The repeats of "stop" are counted from here: counting them anew after each send would
    // never end with a reporter that takes the word and does not answer.
    c.m_RetryCount = 0;
    return NextStep::To(inst.m_Modemnummer.isEmpty() ? ConnectContext::kFailure
                                                        : ConnectContext::kLeaveSorvane);
}

NextStep ConnectShutdownSteps::sorvaneWord(ConnectContext& c, const char* word, int success)
{
    unsigned id = 0;
    if (!isSorvane(c) || !c.link.SendSlow(QString::fromLatin1(word), &id))
        return NextStep::To(ConnectContext::kCarrierCheck);
    return NextStep::To(success);
}

NextStep ConnectShutdownSteps::sorvaneLeaveResult(ConnectContext& c)
{
    c.ShowStatus(kLeaveResult);
    QString expected = QStringLiteral("stop ok.");
    unsigned id = 0;
    if (c.link.WaitForText(&expected, &id)) {
        c.m_RetryCount = 0;
        return NextStep::To(52);
    }
    if (c.m_RetryCount >= c.Retries())
        return NextStep::To(ConnectContext::kCarrierCheck);
    ++c.m_RetryCount;
    return NextStep::To(50);
}

NextStep ConnectShutdownSteps::sorvaneDisconnectResult(ConnectContext& c)
{
    c.ShowStatus(kDisconnectResult);
    QString expected = QStringLiteral("CODE?");
    unsigned id = 0;
    const bool ok = c.link.WaitForText(&expected, &id);
    // Compared without arithmetic on the retries, which Ovelt.stp may set to any value.
    if (ok ? c.m_RetryCount > 3 : c.m_RetryCount >= c.Retries())
        return NextStep::To(ConnectContext::kCarrierCheck);
    ++c.m_RetryCount;
    return NextStep::To(52);
}

NextStep ConnectShutdownSteps::carrier(ConnectContext& c)
{
    bool present = false;
    unsigned error = 0;
    if (!c.link.IsCarrierPresent(&present, &error))
        c.Log(kCarrierFailed);
    return NextStep::To(present ? ConnectContext::kEscape : ConnectContext::kFailure);
}

// The modem dialogue applies to a modem line only: a TCP controller or a direct cable would
// take "+++" and "ATH0" for data.
NextStep ConnectShutdownSteps::escape(ConnectContext& c)
{
    c.ShowStatus(kBreaking);
    if (!c.IsModemLine())
        return NextStep::To(ConnectContext::kFailure);
    unsigned error = 0;
    if (!c.link.ModemEscape(c.Retries(), &error))
        c.Log(kEscapeFailed);
    return NextStep::To(ConnectContext::kHangUp);
}

NextStep ConnectShutdownSteps::hangUp(ConnectContext& c)
{
    c.ShowStatus(kBreaking);
    if (!c.IsModemLine())
        return NextStep::To(ConnectContext::kFailure);
    unsigned error = 0;
    if (!c.link.ModemHangUp(c.Retries(), &error))
        c.Log(kHangUpFailed);
    return NextStep::To(57);
}

NextStep ConnectShutdownSteps::pulseDtr(ConnectContext& c)
{
    unsigned error = 0;
    if (!c.link.PulseDtr(&error))
        c.Log(kDtrFailed, -1, -1, c.m_PortName);
    return NextStep::To(ConnectContext::kFailure);
}
