/*
 * Fetches data for the Ruffle player on behalf of web pages and answers each request job with an
 * envelope: four bytes of big-endian head length, a compact JSON head, then the body. Start reads
 * the target, method, base64 body, content type and the page's movie from the job's query and
 * refuses non-web or malformed input. Cross-origin sends are checked against the target's
 * /crossdomain.xml through WithPolicy. Fetch then fetches with the profile's cookies and manual
 * redirects, Decide classifies the answer and Finish hands it over or refuses it. Movies handed
 * over are remembered per page origin in moviesByPage_ so that later requests can name them, and
 * policies are cached per origin in policies_.
 */
#include "panes/qt/PlayerLoader.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QXmlStreamReader>

namespace heronfarm {
namespace {

// Only GET requests follow redirects; POST is given none.
constexpr int kMaxRedirects = 5;
// Cap for cookied fetches (64 MiB); policy files get the much smaller kMaxPolicyBytes (64 KiB).
constexpr qint64 kMaxAnswerBytes = qint64{64} * 1024 * 1024;
constexpr qint64 kMaxPolicyBytes = qint64{64} * 1024;
constexpr int kTimeoutMs = 30'000;
// Beyond this, a page's further movies are still handed over but not remembered, so they cannot
// later be named as its movie.
constexpr int kMaxMoviesPerPage = 256;
constexpr qsizetype kMaxPolicies = 256;

// Only http and https addresses with a host pass; anything else is refused or ignored.
bool IsWeb(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

int EffectivePort(const QUrl& url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

QString OriginOf(const QUrl& url) {
    return QStringLiteral("%1://%2:%3").arg(url.scheme(), url.host()).arg(EffectivePort(url));
}

// The host and port as the address shows them, for the Host header.
QByteArray HostHeader(const QUrl& url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (url.port() != -1) host += ':' + QByteArray::number(url.port());
    return host;
}

// The query is dropped from addresses shown in notices.
QString Shown(const QUrl& url) { return url.toDisplayString(QUrl::RemoveQuery); }

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Example: a 20-byte head is prefixed with bytes 00 00 00 14. The buffer is parented to the job,
// so it is freed with it.
void Answer(QWebEngineUrlRequestJob* job, const QJsonObject& head, const QByteArray& body = {}) {
    const QByteArray headBytes = QJsonDocument(head).toJson(QJsonDocument::Compact);
    const auto length = static_cast<quint32>(headBytes.size());
    QByteArray envelope;
    envelope.reserve(4 + headBytes.size() + body.size());
    for (const int shift : {24, 16, 8, 0}) envelope += static_cast<char>((length >> shift) & 0xFF);
    envelope += headBytes;
    envelope += body;
    auto* buffer = new QBuffer(job);
    buffer->setData(envelope);
    job->reply("application/octet-stream", buffer);
}

// Status 0 marks an answer the server never gave: a refusal or a failed connection.
QJsonObject Refusal(const QString& notice) {
    return QJsonObject{{QStringLiteral("status"), 0}, {QStringLiteral("notice"), notice}};
}

// Three notices, all saying the game data was not loaded: the target has no policy file, its
// policy file could not be read, or it was read but does not allow the movie's host.
QString PolicyNotice(const CrossDomainPolicy& policy, const QUrl& target, const QUrl& movie) {
    const QString host = target.host();
    const QString movieHost = movie.host();
    switch (policy.state) {
        case CrossDomainPolicy::State::kMissing:
            return QStringLiteral(
                       "游戏数据没有载入：%1 没有跨域策略文件 /crossdomain.xml，"
                       "来自 %2 的影片不能读取它的数据。")
                .arg(host, movieHost);
        case CrossDomainPolicy::State::kUnreadable:
            return QStringLiteral(
                       "游戏数据没有载入：%1 的跨域策略文件 /crossdomain.xml "
                       "无法识别，来自 %2 的影片不能读取它的数据。")
                .arg(host, movieHost);
        case CrossDomainPolicy::State::kRead:
            // A readable policy falls through to the notice that it does not allow the movie.
            break;
    }
    return QStringLiteral(
               "游戏数据没有载入：%1 的跨域策略文件 /crossdomain.xml "
               "不允许来自 %2 的影片读取它的数据。")
        .arg(host, movieHost);
}

}  // namespace

// Shared by the continuations of one request; the QPointer turns null when the job is destroyed,
// and each step checks it before answering.
struct PlayerLoader::Request {
    QPointer<QWebEngineUrlRequestJob> job;
    QUrl target;
    QByteArray method;
    QByteArray body;
    QByteArray type;
    QString page;  // origin of the page that asks
    QUrl movie;    // the page's movie; empty before one was handed to the page
};

// Mirrors the profile's cookie store into cookies_; loadAllCookies makes the store emit
// cookieAdded for the cookies it already holds.
PlayerLoader::PlayerLoader(QWebEngineProfile* profile, std::vector<LoopbackRule> loopbackRules,
                           QObject* parent)
    : QObject(parent), profile_(profile), loopbackRules_(std::move(loopbackRules)) {
    QWebEngineCookieStore* store = profile_->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this,
            [this](const QNetworkCookie& cookie) { cookies_.insertCookie(cookie); });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this,
            [this](const QNetworkCookie& cookie) { cookies_.deleteCookie(cookie); });
    store->loadAllCookies();
}

void PlayerLoader::Start(QWebEngineUrlRequestJob* job) {
    const QUrlQuery query(job->requestUrl());
    auto request = std::make_shared<Request>();
    request->job = job;
    // StrictMode makes a malformed target invalid, and IsWeb then refuses it.
    request->target =
        QUrl(query.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded), QUrl::StrictMode);
    // No method given means GET.
    request->method = query.queryItemValue(QStringLiteral("m")).toLatin1();
    if (request->method.isEmpty()) request->method = "GET";
    // A body that is not valid base64 makes `decoded` false and denies the job; an empty body
    // decodes to an empty array.
    const auto decoded = QByteArray::fromBase64Encoding(
        query.queryItemValue(QStringLiteral("b"), QUrl::FullyDecoded).toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    request->body = decoded.decoded;
    request->type = query.queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded).toLatin1();
    // The initiator is the page that made the request; it too must be a web origin.
    const QUrl page = job->initiator();
    if (!IsWeb(request->target) || !IsWeb(page) || !decoded ||
        (request->method != "GET" && request->method != "POST")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    request->page = OriginOf(page);
    // Only a movie this page really got counts as its movie; the page's scripts could name any.
    const QUrl movie(query.queryItemValue(QStringLiteral("f"), QUrl::FullyDecoded),
                     QUrl::StrictMode);
    if (IsWeb(movie) &&
        moviesByPage_.value(request->page).contains(movie.toString(QUrl::FullyEncoded))) {
        request->movie = movie;
    }

    // The fetch sends cookies and allows redirects only for GET.
    auto fetch = [this, request] {
        if (!request->job) return;
        Fetch(request->target, request->method, request->body, request->type, true,
              request->method == "GET" ? kMaxRedirects : 0,
              [this, request](const Fetched& fetched) { Decide(request, fetched); });
    };
    const bool sendsData = request->method == "POST";
    // Answered with a refusal notice rather than a failed job, so the player can show the reason.
    if (sendsData && !request->movie.isValid()) {
        // Only a movie sends its variables; a page without one has nothing to send.
        Answer(job, Refusal(QStringLiteral("没有发送到 %1：页面上没有发送它的影片。")
                                .arg(Shown(request->target))));
        return;
    }
    // Without a movie, or within the movie's own origin, nothing needs a policy.
    if (!request->movie.isValid() || OriginOf(request->target) == OriginOf(request->movie)) {
        fetch();
        return;
    }
    // Data goes out only where the host agreed to it; a movie for display needs no agreement.
    WithPolicy(request->target, [request, fetch, sendsData](const CrossDomainPolicy& policy) {
        if (!request->job) return;
        if (sendsData && !PolicyAllows(policy, request->movie.scheme().toStdString(),
                                       request->movie.host().toStdString(),
                                       request->target.scheme().toStdString())) {
            Answer(request->job, Refusal(PolicyNotice(policy, request->target, request->movie)));
            return;
        }
        fetch();
    });
}

// An unanswered fetch becomes a refusal with its error. The verdict comes from JudgePlayerLoad,
// which gets the policy of the final answering origin (after redirects) only when NeedsPolicy asks
// for it.
void PlayerLoader::Decide(const std::shared_ptr<Request>& request, const Fetched& fetched) {
    if (!request->job) return;
    if (!fetched.answered) {
        Answer(
            request->job,
            Refusal(QStringLiteral("没有载入 %1：%2").arg(Shown(request->target), fetched.error)));
        return;
    }
    const bool ok = fetched.status >= 200 && fetched.status < 300;
    PlayerLoad load;
    load.page = request->page.toStdString();
    if (request->movie.isValid()) {
        load.movie = OriginOf(request->movie).toStdString();
        load.movieScheme = request->movie.scheme().toStdString();
        load.movieHost = request->movie.host().toStdString();
    }
    load.target = OriginOf(request->target).toStdString();
    load.answered = OriginOf(fetched.url).toStdString();
    load.answeredScheme = fetched.url.scheme().toStdString();
    // Only a 2xx body that looks like a Flash movie counts as a movie.
    load.isMovie =
        ok && LooksLikeFlashMovie(std::string_view(fetched.body.constData(),
                                                   static_cast<std::size_t>(fetched.body.size())));
    if (!NeedsPolicy(load)) {
        Finish(request, fetched, load.isMovie, JudgePlayerLoad(load, CrossDomainPolicy{}), {});
        return;
    }
    WithPolicy(fetched.url, [this, request, fetched, load](const CrossDomainPolicy& policy) {
        Finish(request, fetched, load.isMovie, JudgePlayerLoad(load, policy), policy);
    });
}

// The head carries the final status, content type and address. A status of 400 or more adds a
// notice, which kStatusOnly keeps instead of its own.
void PlayerLoader::Finish(const std::shared_ptr<Request>& request, const Fetched& fetched,
                          bool isMovie, PlayerLoadVerdict verdict,
                          const CrossDomainPolicy& policy) {
    QWebEngineUrlRequestJob* job = request->job;
    if (!job) return;
    QJsonObject head{{QStringLiteral("status"), fetched.status},
                     {QStringLiteral("type"), QString::fromLatin1(fetched.type)},
                     {QStringLiteral("url"), fetched.url.toString(QUrl::FullyEncoded)}};
    if (fetched.status >= 400) {
        head.insert(QStringLiteral("notice"), QStringLiteral("没有载入 %1：服务器回答 HTTP %2。")
                                                  .arg(Shown(fetched.url))
                                                  .arg(fetched.status));
    }
    switch (verdict) {
        case PlayerLoadVerdict::kHandOver: {
            if (isMovie) {
                // Recording the movie under the page's origin is what lets Start accept it later
                // as the page's movie.
                QSet<QString>& movies = moviesByPage_[request->page];
                if (movies.size() < kMaxMoviesPerPage) {
                    movies.insert(fetched.url.toString(QUrl::FullyEncoded));
                }
                head.insert(QStringLiteral("movie"), true);
            }
            Answer(job, head, fetched.body);
            return;
        }
        case PlayerLoadVerdict::kStatusOnly:
            if (!head.contains(QStringLiteral("notice"))) {
                head.insert(
                    QStringLiteral("notice"),
                    QStringLiteral("没有载入影片 %1：它不是 Flash 影片。").arg(Shown(fetched.url)));
            }
            Answer(job, head);
            return;
        case PlayerLoadVerdict::kRefusedByPolicy:
            // The notice names the host that answered, which after redirects can differ from the
            // target.
            Answer(job, Refusal(PolicyNotice(policy, fetched.url, request->movie)));
            return;
        case PlayerLoadVerdict::kRefusedRedirect:
            Answer(job, Refusal(QStringLiteral("游戏数据没有载入：%1 被转到了另一台主机 %2。")
                                    .arg(Shown(request->target), fetched.url.host())));
            return;
    }
}

// Calls `then` at once when the origin's policy is known; otherwise it is queued, and only the
// first waiter starts the fetch of /crossdomain.xml.
void PlayerLoader::WithPolicy(const QUrl& origin,
                              std::function<void(const CrossDomainPolicy&)> then) {
    const QString key = OriginOf(origin);
    // When the cache is full and the origin is new, entries with no waiters are dropped; an entry
    // still being fetched stays, so its result has somewhere to go.
    if (!policies_.contains(key) && policies_.size() >= kMaxPolicies) {
        // Pages may name any number of hosts; those still being asked stay.
        policies_.removeIf([](const auto& item) { return item.value().waiting.empty(); });
    }
    PolicyEntry& entry = policies_[key];
    if (entry.known) {
        then(entry.policy);
        return;
    }
    entry.waiting.push_back(std::move(then));
    if (entry.waiting.size() > 1) return;  // already asked for
    QUrl policyUrl;
    // The policy address keeps the scheme, host and any explicit port of the origin; it is fetched
    // without cookies or redirects and capped at kMaxPolicyBytes.
    policyUrl.setScheme(origin.scheme());
    policyUrl.setHost(origin.host());
    policyUrl.setPort(origin.port());
    policyUrl.setPath(QStringLiteral("/crossdomain.xml"));
    Fetch(policyUrl, "GET", {}, {}, false, 0, [this, key](const Fetched& fetched) {
        CrossDomainPolicy policy;
        // Any status other than 200 leaves the policy default-constructed.
        if (fetched.answered && fetched.status == 200)
            policy = ParseCrossDomainPolicy(fetched.body);
        PolicyEntry& done = policies_[key];
        // A host that did not answer may yet; an answer holds for the program's run.
        done.known = fetched.answered;
        done.policy = policy;
        // The waiters are moved out and called with the local copy, because a waiter calling
        // WithPolicy again can change policies_ and move or drop `done`.
        const auto waiting = std::move(done.waiting);
        done.waiting.clear();
        for (const auto& then : waiting) then(policy);
    });
}

// Redirects are handled here by hand so that each hop gets a redirect count, a web-address check,
// a method change and its own cookies.
void PlayerLoader::Fetch(const QUrl& url, const QByteArray& method, const QByteArray& body,
                         const QByteArray& type, bool withCookies, int redirectsLeft,
                         FetchDone done) {
    QNetworkRequest request;
    QUrl connection = url;
    if (url.scheme() == QLatin1String("http")) {
        if (const auto port =
                LoopbackPortFor(loopbackRules_, url.host().toStdString(), EffectivePort(url))) {
            connection.setHost(QStringLiteral("127.0.0.1"));
            connection.setPort(*port);
            request.setRawHeader("Host", HostHeader(url));
        }
    }
    request.setUrl(connection);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Cookies come from the mirrored jar and go back to the profile's store, whose cookieAdded
    // signal then updates the jar.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, profile_->httpUserAgent());
    request.setRawHeader("Accept-Language", profile_->httpAcceptLanguage().toUtf8());
    if (withCookies) {
        QByteArray header;
        for (const QNetworkCookie& cookie : cookies_.cookiesForUrl(url)) {
            if (!header.isEmpty()) header += "; ";
            header += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        }
        if (!header.isEmpty()) request.setRawHeader("Cookie", header);
    }
    QNetworkReply* reply = nullptr;
    if (method == "POST") {
        // A POST with no type given is sent as form-urlencoded.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          type.isEmpty() ? QByteArray("application/x-www-form-urlencoded") : type);
        reply = network_.post(request, body);
    } else {
        reply = network_.get(request);
    }
    const qint64 limit = withCookies ? kMaxAnswerBytes : kMaxPolicyBytes;
    // The download is aborted as soon as it passes the limit; the finished handler checks the size
    // again.
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, limit](qint64 received, qint64) {
                if (received > limit) reply->abort();
            });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, url, method, body, type, withCookies, redirectsLeft, limit,
             done = std::move(done)]() mutable {
                reply->deleteLater();
                Fetched fetched;
                fetched.url = url;
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                // A missing status means no HTTP answer. A size abort or a stalled transfer is
                // reported as too big or slow; anything else as a failed connection to the host.
                if (!status.isValid() || reply->bytesAvailable() > limit ||
                    reply->error() == QNetworkReply::OperationCanceledError) {
                    fetched.error = reply->error() == QNetworkReply::OperationCanceledError
                                        ? QStringLiteral("回答太大或太慢。")
                                        : QStringLiteral("连接不上 %1。").arg(url.host());
                    done(std::move(fetched));
                    return;
                }
                if (withCookies) {
                    // The header's Set-Cookie values are split at newlines. Each cookie is
                    // normalized against the address that set it, filling in a missing domain or
                    // path.
                    for (const QByteArray& line : reply->rawHeader("Set-Cookie").split('\n')) {
                        for (QNetworkCookie cookie : QNetworkCookie::parseCookies(line)) {
                            cookie.normalize(url);
                            profile_->cookieStore()->setCookie(cookie, url);
                        }
                    }
                }
                fetched.answered = true;
                fetched.status = status.toInt();
                const QUrl location = url.resolved(
                    reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
                // The redirect target is resolved against the current address, so a relative
                // Location works. Example: a POST answered 302 continues as a GET with no body,
                // while 307 and 308 keep the method and body.
                if (IsRedirect(fetched.status) && redirectsLeft > 0 && IsWeb(location)) {
                    const bool asGet =
                        fetched.status == 303 || (method == "POST" && fetched.status <= 302);
                    // The recursive Fetch reports the final address as fetched.url. When redirects
                    // run out or the target is not web, the redirect answer itself comes back.
                    Fetch(location, asGet ? QByteArray("GET") : method, asGet ? QByteArray() : body,
                          type, withCookies, redirectsLeft - 1, std::move(done));
                    return;
                }
                fetched.type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
                fetched.body = reply->readAll();
                done(std::move(fetched));
            });
}

// Stays kUnreadable unless the document parses and its first element is cross-domain-policy.
// Example: a root holding allow-access-from with domain "*" and secure "false" gives one grant for
// "*" with secure off.
CrossDomainPolicy ParseCrossDomainPolicy(const QByteArray& xml) {
    CrossDomainPolicy policy;
    policy.state = CrossDomainPolicy::State::kUnreadable;
    QXmlStreamReader reader(xml);
    bool inRoot = false;
    bool permitsNone = false;
    std::vector<PolicyGrant> grants;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = reader.name();
        if (!inRoot) {
            if (name != QLatin1String("cross-domain-policy")) return policy;
            inRoot = true;
        } else if (name == QLatin1String("allow-access-from")) {
            const auto attributes = reader.attributes();
            // A grant is secure unless the attribute says "false" (any case); a missing attribute
            // means secure.
            grants.push_back(
                {attributes.value(QLatin1String("domain")).toString().trimmed().toStdString(),
                 attributes.value(QLatin1String("secure"))
                         .compare(QLatin1String("false"), Qt::CaseInsensitive) != 0});
        } else if (name == QLatin1String("site-control")) {
            // The last site-control element decides.
            permitsNone = reader.attributes()
                              .value(QLatin1String("permitted-cross-domain-policies"))
                              .compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
        }
    }
    if (reader.hasError() || !inRoot) return policy;
    policy.state = CrossDomainPolicy::State::kRead;
    // With "none" the file still reads as kRead but grants nothing.
    if (!permitsNone) policy.grants = std::move(grants);
    return policy;
}

}  // namespace heronfarm
