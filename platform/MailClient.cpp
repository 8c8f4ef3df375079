#include "platform/MailClient.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {
const QString kProgram = QStringLiteral("xdg-email");
// xdg-email returns once the mail program has the message; a desktop that opens the compose
// window modally still answers within this.
constexpr int kFinishMs = 5 * 60 * 1000;
} // namespace

bool MailClient::Available()
{
    return !QStandardPaths::findExecutable(kProgram).isEmpty();
}

int MailClient::Send(const MailMessage& message)
{
    const QString program = QStandardPaths::findExecutable(kProgram);
    if (program.isEmpty())
        return -1;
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
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    if (!process.waitForFinished(kFinishMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace platform
