/*
 * Downloads into a byte array and blocks the caller in a local event loop until the reply
 * finishes. The handlers for the timer and for too much data record their reason in result and
 * abort the reply, which also makes it finish and so ends the loop. After the loop, result decides
 * the outcome, and data is emptied unless it is Ok.
 */
#include "editor/PictureDownload.h"

#include "platform/StringTable.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace vexdraw {

namespace {
constexpr unsigned kIdsTooLarge = 40108;
constexpr unsigned kIdsTimedOut = 40109;
} // namespace

bool PictureDownload::IsAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

PictureDownload::Result PictureDownload::Fetch(const QUrl& url, QByteArray& data, QString& error, int timeoutMs,
                                               qint64 maxBytes)
{
    data.clear();
    if (!IsAllowed(url))
        return Result::BadScheme;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects stay on http and https, never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    Result result = Result::Ok;
    auto tooLarge = [&] {
        result = Result::TooLarge;
        reply->abort();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        result = Result::TimedOut;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit stops the transfer early. The header may be absent, so
        // the bytes received are counted as well.
        if (length.isValid() && length.toLongLong() > maxBytes)
            tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // An answer that keeps coming is no silence.
        timer.start(timeoutMs);
        data += reply->readAll();
        // A picture of exactly maxBytes is accepted; by default that is 20971520 bytes.
        if (data.size() > maxBytes)
            tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    // An aborted reply reports an error too, so a reason already recorded must not be replaced by
    // Failed.
    if (result == Result::Ok && reply->error() != QNetworkReply::NoError) {
        result = Result::Failed;
        error = reply->errorString();
    } else if (result == Result::Ok) {
        // Takes the bytes still unread when the reply finished, which need the same size check.
        data += reply->readAll();
        if (data.size() > maxBytes)
            result = Result::TooLarge;
    }
    if (result == Result::TooLarge)
        error = platform::LoadString(kIdsTooLarge);
    else if (result == Result::TimedOut)
        error = platform::LoadString(kIdsTimedOut);
    if (result != Result::Ok)
        data.clear();
    reply->deleteLater();
    return result;
}

} // namespace vexdraw
