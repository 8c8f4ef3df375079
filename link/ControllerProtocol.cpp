/*
 * Settles which protocol a request uses; an unknown argument sets only the message id and leaves
 * the chosen protocol untouched.
 */
#include "link/ControllerProtocol.h"

#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"

bool ControllerProtocol::resolve(int protocol, const QString& version, const QString& model,
                                 int* chosen, unsigned* messageId)
{
    switch (protocol) {
    case Binary:
    case Console:
        *chosen = protocol;
        return true;
    // The version counts for the large family only: "1.90" gives Console, "2.00" gives Binary.
    case Choose:
        *chosen = IsQM5Family(model) || (IsLargeFamily(model) &&
                                         FirmwareVersion::from(version, QStringLiteral("2.00")))
                      ? Binary
                      : Console;
        return true;
    default:
        *messageId = UnknownProtocol;
        return false;
    }
}
