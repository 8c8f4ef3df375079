/*
 * Gives the connect steps one view of the main window's data and of the two links. Settings and
 * the installation are reached through pointers at each call, so a step sees the values as they
 * stand then, including those an earlier step wrote. Status and log texts go out through callbacks
 * that may be unset. Fail notes an id and returns the state to go to, which the step must return
 * in turn.
 */
#include "link/ConnectContext.h"

#include "datastore/Orvelix_db.h"
#include "link/ControllerProtocol.h"
#include "link/FunctionRecord.h"
#include "link/ModelFamily.h"
#include "link/comm.h"
#include "platform/StringTable.h"

// Copies the values, so that a change made later in the installation, such as the speed that
// ConnectLineSteps::connected stores, shows when two snapshots are compared. A column added to the
// struct must be copied here too, or both sides hold its default and the change goes unseen.
ConnectContext::Snapshot ConnectContext::Snapshot::Of(const datastore::Orvelix_db& i)
{
    Snapshot s;
    s.Connect_to_sys_nr = i.m_Connect_to_sys_nr;
    s.Brix_type = i.m_Brix_type;
    s.Hoogste_lan_adress = i.m_Hoogste_lan_adress;
    s.Tot_cnf = i.m_Tot_cnf;
    s.Versie = i.m_Versie;
    s.Wachtwoord = i.m_Wachtwoord;
    s.Baudrate = i.m_Baudrate;
    s.SorvaneVersie = i.m_SorvaneVersie;
    s.TypeModemKiezer = i.m_TypeModemKiezer;
    s.SorvaneWachtwoord = i.m_SorvaneWachtwoord;
    s.SubTypeQM7B = i.m_SubTypeQM7B;
    return s;
}

ConnectContext::ConnectContext(const MainFrameMembers& m, comm& l, comm& a)
    : members(m), link(l), alarmLink(a)
{
}

datastore::Orvelix_db& ConnectContext::Installation() const
{
    return *members.installation;
}

int ConnectContext::Retries() const
{
    return *members.settings.retries;
}

int ConnectContext::TimeOut() const
{
    return *members.settings.timeOut;
}

bool ConnectContext::ClockCheck() const
{
    return *members.settings.clockCheck != 0;
}

bool ConnectContext::AlarmCheck() const
{
    return *members.settings.alarmCheck != 0;
}

int ConnectContext::MaxClockDeviation() const
{
    return *members.settings.maxClockDeviation;
}

QString ConnectContext::ModemPort() const
{
    return *members.settings.modemPort;
}

QString ConnectContext::DirectPort() const
{
    return *members.settings.directPort;
}

void ConnectContext::ShowStatus(const QString& text) const
{
    if (statusLine)
        statusLine(text);
}

void ConnectContext::ShowStatus(unsigned id) const
{
    ShowStatus(platform::LoadString(id));
}

// The callback gets a valid text pointer even when the caller passes none; without a callback *out
// stays untouched.
void ConnectContext::Log(unsigned id, int num1, int num2, const QString& text1,
                         const QString& text2, QString* out) const
{
    QString scratch;
    if (members.writeLog)
        members.writeLog(num1, num2, text1, text2, out ? out : &scratch, QString(), id);
}

NextStep ConnectContext::Fail(unsigned id, int next)
{
    m_ErrorId = id;
    return NextStep::To(next);
}

int ConnectContext::Request(quint8 command, quint8 fieldMask, FunctionRecord& record,
                            unsigned* id, int attempts, bool checkAddress) const
{
    const auto& i = Installation();
    return link.Transact(command, fieldMask, &record, i.m_Versie, i.m_Brix_type,
                         ControllerProtocol::Choose, attempts < 0 ? Retries() : attempts,
                         checkAddress, id);
}

int ConnectContext::NextAfterLineOpen() const
{
    return Installation().m_Wachtwoord.isEmpty() ? kReadVersion : kSendPassword;
}

// The kind is tested as well as the number, because a TCP line (kind 2) keeps its address in
// m_Modemnummer.
bool ConnectContext::IsModemLine() const
{
    const auto& i = Installation();
    return i.m_SoortVerbinding == 1 && !i.m_Modemnummer.isEmpty();
}

QString ConnectContext::KeyLevelFunction() const
{
    return IsLargeOrQM5(Installation().m_Brix_type) ? QStringLiteral("SE:00:03")
                                                   : QStringLiteral("I0:00:00");
}
