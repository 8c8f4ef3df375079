#include "shell/InstallationMail.h"

#include "platform/Clock.h"
#include "platform/MailClient.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"

#include <QDir>

namespace {
constexpr unsigned kIdProgramName = 128;
constexpr unsigned kIdNoAddress = 63684;
constexpr unsigned kIdNoMailProgram = 63689;
constexpr unsigned kIdSendFailed = 63690;
} // namespace

bool InstallationMail::Send(Logfile& log, const QString& name, const QString& address,
                            const QString& attachmentFile, const Texts& texts,
                            const std::function<void(const QString& path)>& writeAttachment)
{
    if (address.isEmpty()) {
        platform::MessageBox(platform::FormatString(kIdNoAddress, {name}));
        return false;
    }
    if (!platform::MailClient::Available()) {
        platform::MessageBox(platform::LoadString(kIdNoMailProgram));
        return false;
    }

    const QString path = QDir::current().absoluteFilePath(attachmentFile);
    writeAttachment(path);

    platform::MailMessage message;
    message.recipient = address;
    message.subject = platform::LoadString(texts.subjectId) + QLatin1Char(' ') + name;
    message.body = platform::FormatString(
        texts.bodyId, {name, platform::Clock::now().toString(QStringLiteral("dd-MM-yy HH:mm:ss")),
                       platform::LoadString(kIdProgramName)});
    message.attachments = {path};

    const int result = platform::MailClient::Send(message);
    if (result == 0) {
        log.WriteLog(-1, -1, name, address, nullptr, QString(), texts.sentLogId);
        return true;
    }
    QString text;
    log.WriteLog(-1, -1, address, QString::number(result), &text, QString(), kIdSendFailed);
    platform::MessageBox(text);
    return false;
}
