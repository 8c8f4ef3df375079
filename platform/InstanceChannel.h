#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

// The local socket by which a program that runs once per user is found: the running one
// listens, another asks it to come to the front. Stands where the Windows programs looked
// for each other's window titles.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    explicit InstanceChannel(const QString& programName, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Listens for requests; false when another instance holds the channel. Only the holder of
    // the channel's lock file listens, and it keeps the channel until it goes: the local server
    // alone would take a live instance's name over.
    bool listen();

    // Asks the running instance of the program to come to the front; false when none answers
    // within the time-out.
    static bool askToFront(const QString& programName, int timeoutMs = 1000);

    // The socket name of a program for the current user.
    static QString socketName(const QString& programName);

Q_SIGNALS:
    void frontRequested();

private:
    QString m_name;
    QLocalServer* m_server;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
