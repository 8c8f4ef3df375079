#pragma once

#include <QColor>
#include <array>
#include <optional>

// What is drawn at one end of a line: a shape number (0 none), its width and length in pixels,
// flags kept for the caller, and its colour.
struct Connector
{
    int shape = 0;
    float width = 0.0f;
    float length = 0.0f;
    int flags = 0;
    QColor colour = Qt::black;
    bool operator==(const Connector&) const = default;
};

// Connector places by the index callers use: 0 start, 1 end, 4 centre; index 2 is written to
// both ends at once.
enum class ConnectorEnd
{
    Start = 0,
    End = 1,
    Both = 2,
    Centre = 4
};

using Connectors = std::array<Connector, 3>;

// Slot in Connectors of a readable place, none for Both and unknown indexes.
inline std::optional<std::size_t> ConnectorSlot(int index)
{
    switch (index) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 4:
        return 2;
    default:
        return std::nullopt;
    }
}
