#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace vexdraw {

// Fetches a picture over http or https, waiting for it: nothing but those two schemes, a
// limit on the time without an answer and on the size.
class PictureDownload
{
public:
    static constexpr int kTimeoutMs = 30000;
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

    enum class Result
    {
        Ok,
        BadScheme,
        TooLarge,
        TimedOut,
        Failed
    };

    static bool IsAllowed(const QUrl& url);
    // error gets the reason for the operator when the result is not Ok.
    static Result Fetch(const QUrl& url, QByteArray& data, QString& error, int timeoutMs = kTimeoutMs,
                        qint64 maxBytes = kMaxBytes);
};

} // namespace vexdraw
