#pragma once

#include <QProcess>
#include <QString>

// Another program writing an SQLite file: a process of its own that holds the file's write
// lock for a given time.
class WriteLockHolder
{
public:
    WriteLockHolder() = default;
    ~WriteLockHolder();
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;

    // True once the other process holds the lock; it lets go after milliseconds.
    bool hold(const QString& sqliteFile, int milliseconds);
    // Waits until the other process has let go.
    bool released(int timeoutMs = 30000);
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QString m_error;
};
