#pragma once

// Finds the highest function number of a subgroup by probing single functions, on controllers
// that cannot report it. It assumes the functions are numbered from 00 without gaps: the first
// probe is the table value, then the step halves around the border between existing and
// missing functions.
class HighestFunctionSearch
{
public:
    void Start(int firstProbe);
    // The function number to read next; meaningful while not Done().
    int NextProbe() const { return m_function; }
    bool Done() const { return m_done; }
    // The highest existing function number found; meaningful once Done().
    int Result() const { return m_result; }
    // Whether the function NextProbe() named exists.
    void Answer(bool exists);

private:
    void finish(int result);

    int m_first = 0;    // the first probe, also the upper bound of the search
    int m_function = 0; // the function probed now
    int m_step = 64;
    bool m_atFirst = true;
    int m_lastFound = 0; // the last probe that existed
    bool m_done = true;
    int m_result = 0;
};
