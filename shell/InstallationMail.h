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

    // Writes the picture to the file; false with *error when it could not.
    using WritePicture = std::function<bool(const QString& path, QString* error)>;

    // An empty or unusable address is refused with a message. Otherwise the picture is written
    // anew to `attachmentFile` in the current directory and goes with the message to the mail
    // program; the outcome is logged, and a failure shown as well. True when the mail program
    // took the message.
    static bool Send(Logfile& log, const QString& name, const QString& address,
                     const QString& attachmentFile, const Texts& texts,
                     const WritePicture& writePicture);

    // One plain address: xdg-email makes a mailto link of it, so a second address, a header
    // or an option must not ride along.
    static bool IsPlainAddress(const QString& address);
};
