#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A prepared message for the desktop's mail program.
struct MailMessage
{
    QString recipient;
    QString subject;
    QString body;
    QStringList attachments;
};

// Hands a message to the desktop's mail program through xdg-email, which opens the mail
// program's compose window with it; the operator sends it from there.
class MailClient
{
public:
    // True when the mail program took the message. Otherwise *failure is xdg-email's exit
    // status as a number, or why it could not be run.
    static bool Send(const MailMessage& message, QString* failure);
};

} // namespace platform
