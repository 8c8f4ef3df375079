/*
 * Writes a temporary Site.ini from a map of port names and makes its folder the current one of the
 * whole process; each later mapping writes the full file again from the map.
 */
#include "simulator/TestSite.h"

#include <QDir>
#include <QFile>

namespace sim {

TestSite::TestSite(const QMap<QString, QString>& ports)
    : m_previous(QDir::currentPath()), m_ports(ports)
{
    write();
    QDir::setCurrent(m_dir.path());
}

TestSite::~TestSite()
{
    // Leaves the folder first, because m_dir removes it only after this body has run.
    QDir::setCurrent(m_previous);
}

void TestSite::mapPort(const QString& portName, const QString& device)
{
    m_ports.insert(portName, device);
    write();
}

void TestSite::write()
{
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("Site.ini")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray text = "[Ports]\r\n";
    for (auto it = m_ports.cbegin(); it != m_ports.cend(); ++it)
        text += it.key().toUtf8() + '=' + it.value().toUtf8() + "\r\n";
    file.write(text);
}

} // namespace sim
