#include "app/version_service.h"

#include "app/maker_addresses.h"
#include "app/version_check.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace velota {
namespace {

// A version reply is a dozen characters; anything far larger is not one.
constexpr qint64 Max_Reply_Size = 64 * 1024;

bool checking = false;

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

bool Check_Version(const QString& base, int timeout_ms)
{
    // While one check waits, events run: a second check asked meanwhile (the
    // timer and the options button) would nest loops, so it answers "none".
    if (checking)
        return false;
    checking = true;
    const QString reply = Fetch_Version_Reply(Version_Request_Url(base), timeout_ms);
    checking = false;
    return Reply_Offers_Newer_Version(reply);
}

} // namespace velota
