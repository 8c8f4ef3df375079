/*
 * Works out enable flags and label texts from the connection kind, starting with the flags off and
 * switching on what that kind uses; the modem kind then hands the dialler type to
 * ApplyDiallerRule.
 */
#include "installations/ConnectionFieldStates.h"

std::optional<ConnectionFieldStates> ConnectionFieldStates::For(int kind, const QString& diallerType,
                                                                bool ownInitString)
{
    if (kind < Direct || kind > Internet)
        return std::nullopt;
    ConnectionFieldStates s;
    const bool tcp = kind == Internet;
    s.modemNumberLabel = tcp ? QStringLiteral("IP-adres") : QStringLiteral("Modemnr.");
    s.initLabelText = tcp ? QStringLiteral("Poortnummer") : QStringLiteral("Initialisatie");
    if (kind == Direct) {
        s.serial = true;
        return s;
    }
    s.modemNumber = true;
    s.initLabel = true;
    s.initField = ownInitString;
    s.modemList = true;
    s.serial = !tcp;
    s.diallerType = !tcp;
    if (!tcp)
        s.ApplyDiallerRule(diallerType);
    return s;
}

void ConnectionFieldStates::ApplyDiallerRule(const QString& diallerType)
{
    const bool sorvane = diallerType == QLatin1String("Sorvane");
    const bool seralo = diallerType == QLatin1String("Seralo");
    // The three flags are overwritten here, not added to, so a second call with another type
    // clears what the first one set.
    diallerPassword = sorvane || seralo;
    diallerVersion = sorvane || seralo;
    diallerPort = sorvane;
}
