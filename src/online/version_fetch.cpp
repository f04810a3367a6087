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

// What the network layer may hold unread: it stops reading the socket when
// this is full, so an endless reply never costs more than this and the
// reply's own Max_Reply_Size.
constexpr qint64 Read_Buffer_Size = 16 * 1024;

// The request being waited for. Events run while it waits, and a second
// check asked meanwhile (the timer and the options button) runs inside that
// wait: it waits for this request instead of answering at once.
struct Request {
    QString Url;
    QNetworkReply* Reply = nullptr;
    QByteArray Body;
    bool Done = false;
    Version_Reply Result; // valid once Done
};
Request* pending = nullptr;

Version_Reply Wait_For(Request& earlier)
{
    if (!earlier.Done) {
        QEventLoop wait;
        // Connected after the request's own handler, so Result is set when this runs.
        QObject::connect(earlier.Reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return earlier.Result;
}

} // namespace

Version_Reply Fetch_Version(const QString& url, int timeout_ms)
{
    if (pending) {
        const Version_Reply answer = Wait_For(*pending);
        if (pending->Url == url)
            return answer;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // No cookies are sent or kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    Request mine;
    mine.Url = url;
    mine.Reply = manager.get(request);
    QNetworkReply* reply = mine.Reply;
    reply->setReadBufferSize(Read_Buffer_Size);

    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool timed_out = false;
    bool too_large = false;
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        reply->abort();
    });
    // The body is taken as it arrives, and the request ends the moment it
    // passes the cap: nothing more is read.
    const auto take = [&] {
        if (too_large)
            return;
        mine.Body += reply->read(Max_Reply_Size + 1 - mine.Body.size());
        if (mine.Body.size() > Max_Reply_Size) {
            too_large = true;
            mine.Body.clear();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        take();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        using F = Version_Reply::Failure;
        Version_Reply& r = mine.Result;
        if (timed_out)
            r.Failed = F::Timeout;
        else if (too_large)
            r.Failed = F::Too_Large;
        else if (status != 0 && (status < 200 || status >= 300))
            r.Failed = F::Status, r.Status = status;
        else if (reply->error() != QNetworkReply::NoError)
            r.Failed = F::Network, r.Detail = reply->errorString();
        else
            r.Body = QString::fromLatin1(mine.Body);
        mine.Done = true;
        loop.quit();
    });

    Request* outer = pending;
    pending = &mine;
    timeout.start(timeout_ms);
    if (!mine.Done)
        loop.exec();
    timeout.stop();
    pending = outer;

    delete reply;
    return mine.Result;
}

} // namespace velota::online
