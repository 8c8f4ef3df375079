#pragma once

#include "shell/LocalLinkClient.h"

#include <QByteArray>

// The direct alarm reception's end of the line coordination with the scheduler program (port
// 2202 on this computer): the scheduler asks for the line with "Start" and gives it back with
// "Klaar"; the reception answers "Busy", "Ready" or "OK". Bare words without terminator.
class LineLink : public LocalLinkClient
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 2202;
    // The longest text one arrival is read as.
    static constexpr qint64 kMaxWord = 10;
    static inline const QByteArray kStart = QByteArrayLiteral("Start");
    static inline const QByteArray kKlaar = QByteArrayLiteral("Klaar");
    static inline const QByteArray kBusy = QByteArrayLiteral("Busy");
    static inline const QByteArray kReady = QByteArrayLiteral("Ready");
    static inline const QByteArray kOk = QByteArrayLiteral("OK");

    // The scheduler's port; tests point it at a server of their own.
    static quint16 port();
    static void setPort(quint16 port);

    explicit LineLink(QObject* parent = nullptr);

    // What arrived, as one text of at most min(bytesTotal, 10) characters; the rest of the
    // arrival is dropped, so that it cannot run into the next word.
    QByteArray ReadArrival(qint64 bytesTotal);
    // Sends a word while the link is connected; false otherwise.
    bool Answer(const QByteArray& word);
};
