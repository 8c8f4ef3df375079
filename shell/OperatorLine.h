#pragma once

// What the main window does with the operator's line when the program closes during a
// connection: hang up the modem (3 attempts) and close the port, whatever either answers.
class OperatorLine
{
public:
    static void hangUpAndClose();
};
