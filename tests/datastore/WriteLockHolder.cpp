/*
 * Runs a helper program that locks an SQLite file and waits for its "locked" line, so that the
 * caller goes on only when another process has the lock.
 */
#include "WriteLockHolder.h"

WriteLockHolder::~WriteLockHolder()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool WriteLockHolder::hold(const QString& sqliteFile, int milliseconds)
{
    m_process.start(QStringLiteral(OVELT_LOCK_HOLDER), {sqliteFile, QString::number(milliseconds)});
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
    }
    return m_process.readLine().trimmed() == "locked";
}

bool WriteLockHolder::released(int timeoutMs)
{
    // waitForFinished() gives false for a process that has already ended, so the state is asked
    // first.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}
