#pragma once

#include <QByteArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "panes/PlayerLoadRules.h"

class QWebEngineProfile;
class QWebEngineUrlRequestJob;

namespace heronfarm {

// Makes the Flash player's loads for the pages of one profile the way the Flash plugin made
// them, outside the browser's cross-origin rules, which would refuse a movie from another host:
// a movie from any host is handed over for display; any other answer only when it comes from
// the origin of the page's movie or from a host whose /crossdomain.xml grants the movie's host
// (policies are kept for the program's run). The profile's cookies go with each request, and
// cookies set by the answers go back to it. Refusals and failures carry a Chinese notice for
// the pane.
//
// The page's player asks through "<scheme>://load/?u=<address>[&m=POST&b=<base64>&t=<type>]
// [&f=<movie address>]"; the answer is an envelope: four bytes (big-endian) giving the length
// of a JSON head {status, type, url, movie, notice}, the head, then the body.
class PlayerLoader final : public QObject {
  public:
    // `loopbackRules` send host names to the local service, as the engine's own rules do.
    PlayerLoader(QWebEngineProfile* profile, std::vector<LoopbackRule> loopbackRules,
                 QObject* parent);

    void Start(QWebEngineUrlRequestJob* job);

  private:
    struct Fetched {
        bool answered = false;  // an HTTP answer arrived
        int status = 0;
        QByteArray type;
        QByteArray body;
        QUrl url;  // after redirects
        QString error;
    };
    struct Request;
    using FetchDone = std::function<void(Fetched)>;

    void Fetch(const QUrl& url, const QByteArray& method, const QByteArray& body,
               const QByteArray& type, bool withCookies, int redirectsLeft, FetchDone done);
    void WithPolicy(const QUrl& origin, std::function<void(const CrossDomainPolicy&)> then);
    void Decide(const std::shared_ptr<Request>& request, const Fetched& fetched);
    void Finish(const std::shared_ptr<Request>& request, const Fetched& fetched, bool isMovie,
                PlayerLoadVerdict verdict, const CrossDomainPolicy& policy);

    QWebEngineProfile* profile_;
    std::vector<LoopbackRule> loopbackRules_;
    QNetworkAccessManager network_;
    QNetworkCookieJar cookies_;
    struct PolicyEntry {
        bool known = false;
        CrossDomainPolicy policy;
        std::vector<std::function<void(const CrossDomainPolicy&)>> waiting;
    };
    QHash<QString, PolicyEntry> policies_;        // by origin
    QHash<QString, QSet<QString>> moviesByPage_;  // movies handed to each page origin
};

// The policy file's grants; a file that is not a policy reads as unreadable.
CrossDomainPolicy ParseCrossDomainPolicy(const QByteArray& xml);

}  // namespace heronfarm
