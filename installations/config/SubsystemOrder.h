#pragma once

#include <QList>

// The order in which a fetch below firmware "5.00" visits the subsystems 1..n: ascending, with
// the subsystem the PC is connected to last, so the line to it stays usable for the others.
class SubsystemOrder
{
public:
    static constexpr int kHighestLanAddress = 96;
    // The message for an installation whose highest LAN address is outside 1..96 (%d: it).
    static constexpr unsigned kInvalidHighestLanMessage = 64420;

    // False, leaving the order empty, when highestLanAddress is outside 1..96. A connectTo
    // outside 1..n gives the plain ascending order.
    bool Build(int highestLanAddress, int connectTo);
    bool IsValid() const { return !m_order.isEmpty(); }
    int Count() const { return static_cast<int>(m_order.size()); }
    // The subsystem at a position 1..Count(); 0 outside.
    int At(int position) const;

private:
    QList<int> m_order;
};
