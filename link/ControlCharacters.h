#pragma once

#include <QByteArray>
#include <QString>

// Texts that go to a controller or modem inside a command line: a CR in one would end the
// command early and let the rest run as a command of its own.
class ControlCharacters
{
public:
    // Bytes below 0x20 and DEL.
    static bool any(const QByteArray& text);
    static bool any(const QString& text);
};
