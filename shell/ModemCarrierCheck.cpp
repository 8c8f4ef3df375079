/*
 * Answers from the link's carrier query, but only for a modem connection with a number, and keeps
 * one flag between calls to hold back repeated log entries.
 */
#include "shell/ModemCarrierCheck.h"

#include "datastore/Orvelix_db.h"
#include "link/TheLinks.h"
#include "shell/Logfile.h"

namespace {
constexpr unsigned kIdCarrierQueryFailed = 63317;
}

bool ModemCarrierCheck::Present(const datastore::Orvelix_db& installation, Logfile& log)
{
    // Returns without a query, so the failure flag keeps its state.
    if (installation.m_SoortVerbinding != 1 || installation.m_Modemnummer.isEmpty())
        return true;
    bool carrier = true;
    unsigned error = 0;
    if (!theLink.IsCarrierPresent(&carrier, &error)) {
        if (!m_FailureLogged) {
            QString text;
            log.WriteLog(-1, -1, QString(), QString(), &text, QString(), kIdCarrierQueryFailed);
            m_FailureLogged = true;
        }
        return true;
    }
    // Re-arms the log entry: failed, failed, worked, failed gives two entries.
    m_FailureLogged = false;
    return carrier;
}
