/*
 * Runs the connect procedure as a chain of one-shot timer ticks. DoModal sets the first timer, and
 * exec's event loop then brings the ticks to ConnectStep, which hands the state number in m_c to
 * the first phase that takes it and arms the timer again with the state that phase answers. Two
 * state values end the chain: successEnd stores what was learnt and accepts, failureEnd reports,
 * closes the line and rejects. Stop does not close the dialog but redirects the state to one that
 * takes the line down. m_ended marks the end, after which a tick does nothing.
 */
#include "link/Maak_verbinding.h"

#include "datastore/Orvelix_db.h"
#include "link/ConnectClockSteps.h"
#include "link/ConnectDialUpSteps.h"
#include "link/ConnectLineSteps.h"
#include "link/ConnectLogOnSteps.h"
#include "link/ConnectPasswordSteps.h"
#include "link/ConnectSeraloRows.h"
#include "link/ConnectSeraloSteps.h"
#include "link/ConnectShutdownSteps.h"
#include "link/Invoer_wachtwoord.h"
#include "link/comm.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

Maak_verbinding::Maak_verbinding(const MainFrameMembers& members, comm& link, comm& alarmLink,
                                 QWidget* parent)
    : QDialog(parent), m_c(members, link, alarmLink),
      m_timers([this](unsigned id) {
          if (id == kTimerId)
              ConnectStep();
      })
{
    setWindowTitle(QStringLiteral("Bezig met verbinding maken"));
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("1026"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setMinimumWidth(300);
    m_animation = new QLabel(this);
    m_animation->setObjectName(QStringLiteral("1031"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    m_stopButton = new QPushButton(QStringLiteral("Stoppen"), this);
    m_stopButton->setObjectName(QStringLiteral("1028"));
    // Buttons in a dialog are auto-default from the start, so without this the Enter key would
    // press Stop.
    m_stopButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stopButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_animation);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    connect(m_stopButton, &QPushButton::clicked, this, &Maak_verbinding::StopConnect);

    // A phase gets just its state and the context, so these two callbacks are its way to the
    // status line and the password dialog.
    m_c.statusLine = [this](const QString& text) { showStatus(text); };
    m_c.askPassword = [this](QString* password) { return askPassword(password); };

    // The order counts: ConnectStep takes the first phase whose Handles accepts the state, so a
    // phase added later cannot take over a state that an earlier one claims.
    m_phases.push_back(std::make_unique<ConnectLineSteps>());
    m_phases.push_back(std::make_unique<ConnectPasswordSteps>());
    m_phases.push_back(std::make_unique<ConnectLogOnSteps>());
    m_phases.push_back(std::make_unique<ConnectClockSteps>());
    m_phases.push_back(std::make_unique<ConnectShutdownSteps>());
    AddPhase(std::make_unique<ConnectDialUpSteps>());
    AddPhase(std::make_unique<ConnectSeraloSteps>());
    SetSeraloRows(&ConnectSeraloRows::Create);
}

Maak_verbinding::~Maak_verbinding() = default;

void Maak_verbinding::AddPhase(std::unique_ptr<ConnectPhase> phase)
{
    m_phases.push_back(std::move(phase));
}

void Maak_verbinding::SetSeraloRows(std::function<bool(ConnectContext&)> create)
{
    m_seraloRows = std::move(create);
}

int Maak_verbinding::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void Maak_verbinding::OnInitDialog()
{
    m_animation->hide();
    m_progress->setRange(0, 0); // runs without an end
    // Connection kind 2 is TCP here as well as in closeLine; other kinds are treated as a port.
    m_StatusText = LoadString(m_c.Installation().m_SoortVerbinding == 2 ? kOpeningTcp
                                                                       : kOpeningPort);
    m_c.SeraloMode() = 0;
    showStatus(m_StatusText);
    m_c.m_State = 0;
    m_TimerId = m_timers.SetTimer(kTimerId, kFirstTick);
}

void Maak_verbinding::showStatus(const QString& text)
{
    m_StatusText = text;
    m_statusLabel->setText(text);
    // Draws at once, so the text is visible even when the running step keeps the event loop
    // waiting.
    m_statusLabel->repaint();
}

bool Maak_verbinding::askPassword(QString* password)
{
    Invoer_wachtwoord dialog(m_c.members, this);
    // On cancel the caller's text is left untouched and false is the answer.
    if (dialog.DoModal() != IDOK)
        return false;
    *password = dialog.m_Password;
    return true;
}

void Maak_verbinding::ConnectStep()
{
    // Stopped before the step runs, so that no second tick can enter while a step sits in an event
    // loop of its own, such as that of the password dialog.
    m_timers.KillTimer(kTimerId);
    if (m_ended)
        return;
    const int state = m_c.m_State;
    // The two end states are tested before the phases, so a phase never receives them.
    if (state == ConnectContext::kSuccess) {
        successEnd();
        return;
    }
    if (state == ConnectContext::kFailure) {
        failureEnd();
        return;
    }
    for (const auto& phase : m_phases) {
        if (!phase->Handles(state))
            continue;
        const NextStep next = phase->Step(state, m_c);
        // Without rearm the state stays as it was, and StopConnect can still choose the way down
        // from it.
        if (next.rearm && !m_ended) {
            m_c.m_State = next.next;
            m_TimerId = m_timers.SetTimer(kTimerId, next.intervalMs);
        }
        return;
    }
}

void Maak_verbinding::StopConnect()
{
    // The pending tick would still run the old state, so it goes before the state is changed.
    m_timers.KillTimer(kTimerId);
    // The disabled button also tells reject that a stop is under way, which keeps the take-down
    // from being started twice.
    m_stopButton->setEnabled(false);
    // As long as this value stands, failureEnd writes no log line and shows no box: a stop by the
    // operator is not reported as a failure.
    m_c.m_ErrorId = ConnectContext::kNoMessage;
    const auto& inst = m_c.Installation();
    if (m_c.m_LineOpen)
        m_c.Log(kStopped, inst.m_InstalNr, -1, inst.m_Naam);
    const int state = m_c.m_State;
    int next = ConnectContext::kHangUp;
    // The way down depends on how far the procedure got: state 12 goes to kHangUp, state 20 to
    // kEscape and state 30 to kShutdown. States below 7 keep the kHangUp set above.
    if (state >= 7)
        next = state < 18 ? ConnectContext::kHangUp
               : state < 28 ? ConnectContext::kEscape
                            : ConnectContext::kShutdown;
    m_c.m_State = next;
    m_TimerId = m_timers.SetTimer(kTimerId, kStopTick);
}

void Maak_verbinding::reject()
{
    // Escape and the window's close button arrive here. QDialog::reject is deliberately not
    // called: the dialog stays open until the take-down has reached one of the end states.
    if (!m_ended && m_stopButton->isEnabled())
        StopConnect();
}

bool Maak_verbinding::writeBack(QString* error)
{
    const auto& inst = m_c.Installation();
    // A row object of its own on the same data source, found by name, so the current record in
    // memory is not moved or reloaded.
    datastore::Orvelix_db row(inst.dataSource());
    row.setFilter(QStringLiteral("Naam = ?"), {inst.m_Naam});
    if (!row.Open()) {
        *error = row.lastError();
        return false;
    }
    bool stored = false;
    // BOF and EOF together mean that no row has this name; nothing is written then and the result
    // stays false.
    if (!row.IsBOF() || !row.IsEOF()) {
        if (row.CanUpdate() && row.Edit()) {
            row.m_Connect_to_sys_nr = inst.m_Connect_to_sys_nr;
            row.m_Brix_type = inst.m_Brix_type;
            row.m_Hoogste_lan_adress = inst.m_Hoogste_lan_adress;
            row.m_Tot_cnf = inst.m_Tot_cnf;
            row.m_Versie = inst.m_Versie;
            row.m_Wachtwoord = inst.m_Wachtwoord;
            row.m_Baudrate = inst.m_Baudrate;
            row.m_TypeModemKiezer = inst.m_TypeModemKiezer;
            row.m_SorvaneWachtwoord = inst.m_SorvaneWachtwoord;
            // For other dialler types the version is cleared in the row, whatever the record in
            // memory holds.
            const bool keepsVersion = inst.m_TypeModemKiezer == QLatin1String("Sorvane")
                                      || inst.m_TypeModemKiezer == LoadString(kSeraloText);
            // Empty texts are stored as NULL.
            row.m_SorvaneVersie = keepsVersion ? inst.m_SorvaneVersie : QString();
            row.m_SubTypeQM7B = inst.m_SubTypeQM7B;
            stored = row.Update();
        }
        *error = row.lastError();
    }
    row.Close();
    return stored;
}

void Maak_verbinding::successEnd()
{
    auto& inst = m_c.Installation();
    // An unchanged record is not written, so a data source that refuses updates does not spoil a
    // connection that taught nothing new.
    const bool changed = ConnectContext::Snapshot::Of(inst) != m_c.m_Snapshot;
    if (changed) {
        QString error;
        if (!writeBack(&error)) {
            // What the controller told cannot be kept, so the connection is not taken as
            // made: the failure end shows why, after the shutdown steps took the line down.
            m_c.m_ErrorId = kNotStored;
            m_c.m_MessageNumber = -1;
            m_c.SetMessageText1(inst.m_Naam);
            m_c.m_MessageText2 = error; // the data source's own text, whole
            m_c.m_State = ConnectContext::kShutdown;
            m_TimerId = m_timers.SetTimer(kTimerId, NextStep::kInterval);
            return;
        }
    }
    m_c.Log(kConnected, inst.m_InstalNr, -1, inst.m_Naam);
    // When the rows cannot be created, no timer is set and m_ended stays false, so the dialog
    // remains until Stop.
    if (changed && inst.m_TypeModemKiezer == LoadString(kSeraloText) && m_seraloRows
        && !m_seraloRows(m_c)) {
        Beep();
        return;
    }
    if (inst.m_Cnf_opgehaald != inst.m_Hoogste_lan_adress)
        m_c.LinkState() = 1;
    // Set before done, so that a late tick or a reject finds the procedure finished.
    m_ended = true;
    QDialog::done(QDialog::Accepted);
}

void Maak_verbinding::failureEnd()
{
    if (m_c.m_ErrorId != ConnectContext::kNoMessage) {
        m_animation->hide();
        // Log gets m_MessageOut by address; the box shows what it then holds, and an empty text
        // gives no box.
        m_c.Log(m_c.m_ErrorId, m_c.m_MessageNumber, -1, m_c.m_MessageText1, m_c.m_MessageText2,
                &m_c.m_MessageOut);
        if (!m_c.m_MessageOut.isEmpty())
            MessageBox(m_c.m_MessageOut, MB_OK | MB_ICONEXCLAMATION, QString(), this);
    }
    closeLine();
    // A Seralo switched to on the way is not left on for the next connection.
    m_c.SeraloMode() = 0;
    m_ended = true;
    QDialog::done(QDialog::Rejected);
}

// A line that the direct alarm reception holds (owner below 0) stays open: the link only lets
// go of its share.
void Maak_verbinding::closeLine()
{
    unsigned error = 0;
    // A reference, so the 0 below reaches the shared value and not a copy.
    int& owner = m_c.LineOwner();
    if (m_c.Installation().m_SoortVerbinding == 2)
        m_c.link.CloseTcp(&error);
    else
        m_c.link.ClosePort(&error);
    if (owner > 0)
        owner = 0;
}
