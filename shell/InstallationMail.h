#pragma once

#include <QString>

#include <functional>

class Logfile;

// Sends a picture of an installation (a schematic page, a trend graph) to the installation's
// e-mail address. The desktop's mail program shows the prepared message; the operator sends it
// from there.
class InstallationMail
{
public:
    struct Texts
    {
        unsigned subjectId; // the subject is this text, a blank and the installation's name
        unsigned bodyId;    // filled with the name, the present time and the program's name
        unsigned sentLogId; // logged with the name and the address once the mail program has it
    };

    // Tells the operator and stops for an empty address or a desktop without a mail program.
    // Otherwise writeAttachment(path) writes the picture to `attachmentFile` in the current
    // directory, the message goes to the mail program, and the outcome is logged; a failure is
    // shown as well. True when the mail program took the message.
    static bool Send(Logfile& log, const QString& name, const QString& address,
                     const QString& attachmentFile, const Texts& texts,
                     const std::function<void(const QString& path)>& writeAttachment);
};
