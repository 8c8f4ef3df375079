#include "platform/MailClient.h"

#include <QProcess>

namespace platform {
namespace {
// xdg-email returns once the mail program has the message; a desktop that opens the compose
// window modally still answers within this.
constexpr int kFinishMs = 5 * 60 * 1000;
} // namespace

bool MailClient::Send(const MailMessage& message, QString* failure)
{
    QStringList arguments{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        arguments << QStringLiteral("--body") << message.body;
    for (const QString& file : message.attachments)
        arguments << QStringLiteral("--attach") << file;
    // As the value of --to, an address is never taken for an option or a mailto: address.
    arguments << QStringLiteral("--to") << message.recipient;

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("xdg-email"), arguments);
    if (!process.waitForStarted()) {
        *failure = process.errorString();
        return false;
    }
    if (!process.waitForFinished(kFinishMs)) {
        *failure = process.errorString();
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        *failure = process.errorString();
        return false;
    }
    if (process.exitCode() != 0) {
        *failure = QString::number(process.exitCode());
        return false;
    }
    return true;
}

} // namespace platform
