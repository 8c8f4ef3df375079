#pragma once

#include "simulator/SimEndpoint.h"

namespace sim {

// The line as a pseudo-terminal: the program opens the slave device, the simulator holds the
// master. The simulator keeps a descriptor of the slave open as well, so the master does not
// report a hang-up while the program has its port closed.
class PtyEndpoint final : public SimEndpoint
{
public:
    PtyEndpoint() = default;
    ~PtyEndpoint() override;

    bool open(QString* error);
    QString address() const override { return m_slavePath; }
    void addPollFds(std::vector<pollfd>& fds) const override;
    bool service(const std::vector<pollfd>& fds, QByteArray* received) override;
    void write(const QByteArray& bytes) override;
    void drop() override;
    // The slave's descriptor, to read the port settings the program set.
    int slaveDescriptor() const { return m_slave; }

private:
    void closeAll();
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

} // namespace sim
