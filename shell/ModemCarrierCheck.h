#pragma once

class Logfile;
namespace datastore {
class Orvelix_db;
}

// The carrier of the operator's line while a window works on a modem connection (an
// installation reached by modem with a telephone number). A carrier that cannot be queried is
// logged (63317) and taken to be there.
class ModemCarrierCheck
{
public:
    // True unless the installation is on a modem line whose carrier has gone.
    static bool Present(const datastore::Orvelix_db& installation, Logfile& log);
};
