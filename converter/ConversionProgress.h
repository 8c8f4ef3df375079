#pragma once

namespace converter {

// The ten counters of the form, in the order the form declares them.
enum class Counter
{
    Installaties,
    Functies,
    Subgroepen,
    Subsystems,
    HistorischeAlarmen,
    Plots,
    OverzichtNamen,
    Overzichten,
    Alarmen,
    Vorozi
};
constexpr int kCounterCount = 10;

// Where a conversion shows how far it is.
class ConversionProgress
{
public:
    virtual ~ConversionProgress() = default;
    // The counter's text becomes count; it is painted once the last painting is old enough.
    virtual void setCount(Counter counter, long count) = 0;
    // Paints every counter now.
    virtual void paintCounters() = 0;
};

} // namespace converter
