#include "online/online.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace velota::online {
namespace {

// A version reply is a dozen characters; anything far larger is not one.
constexpr qint64 Max_Reply_Size = 64 * 1024;

} // namespace

QString Fetch_Version_Reply(const QString& url, int timeout_ms)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // No cookies are sent or kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply* reply = manager.get(request);

    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool timed_out = false;
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [reply](qint64 received, qint64) {
        if (received > Max_Reply_Size)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timeout.start(timeout_ms);
    if (!reply->isFinished())
        loop.exec();
    timeout.stop();

    QString body;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!timed_out && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        const QByteArray bytes = reply->readAll();
        if (bytes.size() <= Max_Reply_Size)
            body = QString::fromLatin1(bytes);
    }
    delete reply;
    return body;
}

} // namespace velota::online
