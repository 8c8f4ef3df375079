#pragma once

// What one step of the connect procedure leads to: the state of the next step and the
// interval until it runs, or no timer at all (the tick ends and the dialog waits for Stop).
struct NextStep
{
    static constexpr int kInterval = 25;

    int next = 0;
    int intervalMs = kInterval;
    bool rearm = true;

    static NextStep To(int next, int intervalMs = kInterval) { return {next, intervalMs, true}; }
    static NextStep Wait() { return {0, 0, false}; }
};
