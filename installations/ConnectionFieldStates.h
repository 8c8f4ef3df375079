#pragma once

#include <QString>
#include <optional>

// Which communication and dialler fields of the installation form are usable for a connection
// kind, and what the two kind-dependent labels say. The controller password is usable for
// every kind; only the lock of a connected installation disables it.
struct ConnectionFieldStates
{
    enum Kind
    {
        Direct = 0,
        Modem = 1,
        Internet = 2,
    };

    bool modemNumber = false;   // 1022 with its label 1021
    QString modemNumberLabel;   // 1021: "Modemnr." or "IP-adres"
    bool initLabel = false;     // 1018
    QString initLabelText;      // 1018: "Initialisatie" or "Poortnummer"
    bool initField = false;     // 1019
    bool modemList = false;     // 1581 with its label, and button 1488
    bool serial = false;        // 1014, 1016, 1015, 1017
    bool diallerType = false;   // 1084
    bool diallerPassword = false; // 1058 with 1059
    bool diallerPort = false;     // 1051 with 1054
    bool diallerVersion = false;  // 1060

    // ownInitString: "Anders" is the chosen modem, so the installation keeps a string of its
    // own. Nothing for a kind outside the three.
    static std::optional<ConnectionFieldStates> For(int kind, const QString& diallerType,
                                                    bool ownInitString);

    // The dialler fields for a dialler type: "Sorvane" all three, "Seralo" password and
    // version, anything else none. Set only for the modem kind.
    void ApplyDiallerRule(const QString& diallerType);
};
