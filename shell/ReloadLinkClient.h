#pragma once

#include "shell/LocalLinkClient.h"

// The agenda list's end of the scheduler's reload link (port 2201).
class ReloadLinkClient : public LocalLinkClient
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 2201;
    // The scheduler's port; tests point it at a server of their own.
    static quint16 port();
    static void setPort(quint16 port);

    explicit ReloadLinkClient(QObject* parent = nullptr);
};
