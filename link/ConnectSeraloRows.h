#pragma once

class ConnectContext;

// The rows that store a Seralo controller: subsystem 0 of the installation and its nine
// subgroups MK:00 to MK:08, added at the success end when none is stored yet. The rows are
// optional: a set that cannot be opened or written is logged and the connection stands.
class ConnectSeraloRows
{
public:
    static constexpr unsigned kNoName = 63339;
    static constexpr unsigned kGeneral = 63340;
    static constexpr unsigned kInput = 63341;
    static constexpr unsigned kNotStored = 63980;
    static constexpr int kSubgroups = 9;

    // Always true: the success end goes on.
    static bool Create(ConnectContext& c);

private:
    static void subgroup(ConnectContext& c, long subsysId, int index);
};
