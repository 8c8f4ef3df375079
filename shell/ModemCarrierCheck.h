#pragma once

class Logfile;
namespace datastore {
class Orvelix_db;
}

// The carrier of the operator's line while a window works on a modem connection (an
// installation reached by modem with a telephone number). A carrier that cannot be queried is
// taken to be there; the failure is logged (63317) once, and again only after a query has
// worked, so a window that asks at every tick does not fill the log. Each window keeps one.
class ModemCarrierCheck
{
public:
    // True unless the installation is on a modem line whose carrier has gone.
    bool Present(const datastore::Orvelix_db& installation, Logfile& log);

private:
    bool m_FailureLogged = false;
};
