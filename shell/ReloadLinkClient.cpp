/*
 * Keeps the port in one variable shared by all instances and gives the base client access to it.
 */
#include "shell/ReloadLinkClient.h"

namespace {
quint16 g_port = ReloadLinkClient::kDefaultPort;
}

quint16 ReloadLinkClient::port()
{
    return g_port;
}

void ReloadLinkClient::setPort(quint16 port)
{
    g_port = port;
}

// Passes the function, not the port number of this moment.
ReloadLinkClient::ReloadLinkClient(QObject* parent) : LocalLinkClient(&ReloadLinkClient::port, parent) {}
