/*
 * Ends the line through theLink, hanging up while the port is still open; neither error code is
 * looked at.
 */
#include "shell/OperatorLine.h"

#include "link/TheLinks.h"

void OperatorLine::hangUpAndClose()
{
    unsigned error = 0;
    theLink.ModemHangUp(3, &error);
    theLink.ClosePort(&error);
}
