#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace sim {

// A data folder of its own for a test: a "Site.ini" that maps port names to the simulator's
// devices, made the current folder for the test's lifetime (the link reads "Site.ini" there).
class TestSite
{
public:
    explicit TestSite(const QMap<QString, QString>& ports = {});
    ~TestSite();
    TestSite(const TestSite&) = delete;
    TestSite& operator=(const TestSite&) = delete;

    // Maps `portName` ("COM1") to `device` and writes the file anew.
    void mapPort(const QString& portName, const QString& device);
    QString path() const { return m_dir.path(); }

private:
    void write();
    QTemporaryDir m_dir;
    QString m_previous;
    QMap<QString, QString> m_ports;
};

} // namespace sim
