/*
 * Handles the reporter's dialogue in pairs of states: one sends a word, the next waits for the
 * answer and, when it does not come, goes back so that the word is sent again. The pairs share
 * c.m_RetryCount, which must be zero on entering state 10 and which wait clears after each good
 * answer. Failures leave through the escape state, as the modem connection is up by then.
 */
#include "link/ConnectDialUpSteps.h"

#include "datastore/Orvelix_db.h"
#include "link/ConnectContext.h"
#include "link/comm.h"

NextStep ConnectDialUpSteps::Step(int state, ConnectContext& c)
{
    auto& inst = c.Installation();
    switch (state) {
    case 9:
        return fenlask(c);
    case 10:
        return send(c, kDetect, QStringLiteral("code"), 11);
    case 11:
        return wait(c, kDetectResult, QStringLiteral("CODE?"), 10, 12);
    case 12:
        return send(c, kPassword, inst.m_SorvaneWachtwoord, 13);
    case 13:
        return wait(c, kPasswordResult, QStringLiteral("code ok."), 12,
                    inst.m_SorvaneVersie.isEmpty() ? 14 : 16);
    case 14:
        return send(c, kVersion, QStringLiteral("num"), 15);
    // The version is not known beforehand, so the expected text is empty, and what WaitForText
    // leaves in it becomes the installation's version.
    case 15:
        return wait(c, kVersion, QString(), 14, 16, &inst.m_SorvaneVersie);
    case 16:
        // A port word without its port character would make an answer nobody can give.
        if (PortAnswer(inst.m_SorvanePoort).isEmpty()) {
            c.ShowStatus(kPort);
            return c.Fail(kReporterFailed, ConnectContext::kEscape);
        }
        return send(c, kPort, inst.m_SorvanePoort, 17);
    default:
        return wait(c, kPortResult, PortAnswer(inst.m_SorvanePoort), 16, afterDevice(c));
    }
}

QString ConnectDialUpSteps::PortAnswer(const QString& portWord)
{
    // Keeps at(2) within the word: "rs" gives an empty answer, which state 16 turns into a failure
    // before anything is sent.
    if (portWord.size() < kPortWordLength)
        return {};
    return QStringLiteral("RS-%1 ok.").arg(portWord.at(kPortWordLength - 1));
}

int ConnectDialUpSteps::afterDevice(const ConnectContext& c)
{
    return c.Installation().m_Wachtwoord.isEmpty() ? ConnectContext::kReadVersion
                                                   : ConnectContext::kSendPassword;
}

NextStep ConnectDialUpSteps::fenlask(ConnectContext& c)
{
    c.ShowStatus(kFenlask);
    unsigned error = 0;
    if (!c.link.SelectFenlaskPort(&error))
        return c.Fail(error, ConnectContext::kEscape);
    return NextStep::To(afterDevice(c));
}

NextStep ConnectDialUpSteps::send(ConnectContext& c, unsigned status, const QString& word,
                                  int next)
{
    c.ShowStatus(status);
    unsigned id = 0;
    if (!c.link.SendSlow(word, &id))
        return c.Fail(id, ConnectContext::kEscape);
    return NextStep::To(next);
}

NextStep ConnectDialUpSteps::wait(ConnectContext& c, unsigned status, QString expected,
                                  int again, int next, QString* answer)
{
    c.ShowStatus(status);
    unsigned id = 0;
    if (!c.link.WaitForText(&expected, &id)) {
        // The first sending is not counted as a retry: with 2 retries the word goes out three
        // times, and the third missing answer ends the dialogue.
        if (c.m_RetryCount >= c.Retries())
            return c.Fail(kReporterFailed, ConnectContext::kEscape);
        ++c.m_RetryCount;
        return NextStep::To(again);
    }
    c.m_RetryCount = 0;
    if (answer)
        *answer = expected;
    return NextStep::To(next);
}
