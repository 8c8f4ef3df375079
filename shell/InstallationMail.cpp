/*
 * Prepares a mail with a freshly written picture and hands it to the desktop's mail program. Send
 * checks the address, has the caller's function write the picture, fills in the message and passes
 * it on. Each step runs only if the one before it succeeded, and failures after the address check
 * share one path that logs and shows them.
 */
#include "shell/InstallationMail.h"

#include "platform/Clock.h"
#include "platform/MailClient.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"

#include <QDir>
#include <QFile>

namespace {
constexpr unsigned kIdProgramName = 128;
constexpr unsigned kIdNoAddress = 63684;
constexpr unsigned kIdSendFailed = 63690;
} // namespace

// Exactly one "@" is required, which also rules out an empty address. A comma would add a second
// address, "?" or "&" a mailto field, and a leading "-" would read as an option.
bool InstallationMail::IsPlainAddress(const QString& address)
{
    if (address.count(QLatin1Char('@')) != 1 || address.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char(',') ||
            c == QLatin1Char('?') || c == QLatin1Char('&'))
            return false;
    }
    return true;
}

bool InstallationMail::Send(Logfile& log, const QString& name, const QString& address,
                            const QString& attachmentFile, const Texts& texts,
                            const WritePicture& writePicture)
{
    if (!IsPlainAddress(address)) {
        platform::MessageBox(platform::FormatString(kIdNoAddress, {name}));
        return false;
    }

    // WriteLog fills text before it opens the log, so the box has its message even when the log
    // cannot be written.
    const auto fail = [&](const QString& failure) {
        QString text;
        log.WriteLog(-1, -1, address, failure, &text, QString(), kIdSendFailed);
        platform::MessageBox(text);
        return false;
    };

    // Never an older picture under the new message.
    const QString path = QDir::current().absoluteFilePath(attachmentFile);
    QFile::remove(path);
    QString failure;
    if (!writePicture(path, &failure))
        return fail(failure);

    platform::MailMessage message;
    message.recipient = address;
    message.subject = platform::LoadString(texts.subjectId) + QLatin1Char(' ') + name;
    message.body = platform::FormatString(
        texts.bodyId, {name, platform::Clock::now().toString(QStringLiteral("dd-MM-yy HH:mm:ss")),
                       platform::LoadString(kIdProgramName)});
    message.attachments = {path};

    if (!platform::MailClient::Send(message, &failure))
        return fail(failure);
    // The picture stays on disk, as the mail program may still have to read it.
    log.WriteLog(-1, -1, name, address, nullptr, QString(), texts.sentLogId);
    return true;
}
