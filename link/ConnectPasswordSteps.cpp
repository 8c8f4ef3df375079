/*
 * Runs as a loop of two states: a refused password leads to the question, and a typed one is
 * stored in the installation and sent. Both states choose the field by SeraloMode(), so the mode
 * must not change between them. The loop ends with an accepted password, a cancelled question or
 * too many questions.
 */
#include "link/ConnectPasswordSteps.h"

#include "datastore/Orvelix_db.h"
#include "link/ConnectContext.h"
#include "link/comm.h"

NextStep ConnectPasswordSteps::Step(int state, ConnectContext& c)
{
    return state == ConnectContext::kAskPassword ? ask(c) : send(c);
}

NextStep ConnectPasswordSteps::ask(ConnectContext& c)
{
    if (c.m_RetryCount >= kQuestions) {
        c.m_MessageNumber = kQuestions;
        return c.Fail(kTooManyTries, ConnectContext::kLeaveSorvane);
    }
    // Counted before the operator answers, so an empty entry uses up a question too; from 0, the
    // fourth visit fails.
    ++c.m_RetryCount;
    QString password;
    // Cancel leaves the message of the refusal that led here.
    if (!c.askPassword || !c.askPassword(&password))
        return NextStep::To(ConnectContext::kLeaveSorvane);
    if (password.isEmpty())
        return NextStep::To(ConnectContext::kAskPassword);
    auto& inst = c.Installation();
    (c.SeraloMode() ? inst.m_SorvaneWachtwoord : inst.m_Wachtwoord) = password;
    return NextStep::To(ConnectContext::kSendPassword);
}

NextStep ConnectPasswordSteps::send(ConnectContext& c)
{
    const auto& inst = c.Installation();
    c.ShowStatus(kSending);
    unsigned id = 0;
    const QString& password = c.SeraloMode() ? inst.m_SorvaneWachtwoord : inst.m_Wachtwoord;
    if (!c.link.SendPassword(password, &c.m_ScreenKind, c.Retries(), &id)) {
        c.m_ErrorId = id;
        return NextStep::To(ConnectContext::kAskPassword);
    }
    c.Log(kEntered);
    return NextStep::To(c.SeraloMode() ? ConnectContext::kSeraloIdentity
                                          : ConnectContext::kReadVersion);
}
