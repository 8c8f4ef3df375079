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
    // False when the desktop has no xdg-email to hand a message to.
    static bool Available();
    // 0 when the mail program took the message; otherwise xdg-email's exit status, or -1 when
    // it could not be started or did not finish.
    static int Send(const MailMessage& message);
};

} // namespace platform
