/*
 * Answers every HTTP request of a local copy of the Lumo service, choosing the page by the Host
 * header and then the path. Handle checks the method and host, then hands a Context to LoginHost,
 * StaticHost or OtherHosts. The login host keeps per-browser sessions in sessions_, each holding
 * the captcha code it shows. A login that passes the captcha adds a token to logins_, and the
 * other hosts read that token from the login cookie. Both tables share the serial_ counter, which
 * orders their entries for eviction, and any Set-Cookie that SessionOf gathers in Context::extra
 * is added to the chosen response at the end.
 */
#include "localservice/LumoSite.h"

#include <algorithm>
#include <random>

#include "localservice/Captcha.h"
#include "localservice/Pages.h"

namespace heronfarm {
namespace {

constexpr std::string_view kLoginPath = "/cgi-bin/login";
constexpr std::string_view kCaptchaPath = "/cgi-bin/getimage";
// Longest account number that is echoed back into the form or accepted as a user page owner.
constexpr std::size_t kMaxNumberLength = 64;

HttpResponse NotFound() { return HttpResponse::Html(404, ErrorPage(404, "找不到你要的页面。")); }

constexpr const char* kFlashMovieType = "application/x-shockwave-flash";

// Cacheable answers get an hour-long Cache-Control, and that header also stops Handle from adding
// its no-store default.
HttpResponse Content(std::string type, std::string body, bool cacheable) {
    HttpResponse response;
    response.contentType = std::move(type);
    response.body = std::move(body);
    if (cacheable) response.headers.emplace_back("Cache-Control", "max-age=3600");
    return response;
}

// Oldest entry out when a table is full, so a flood of requests cannot grow memory.
template <typename Map>
void MakeRoom(Map& map, std::size_t limit) {
    // Each insert takes ++serial_, so the smallest serial is the oldest entry. Testing size >=
    // limit leaves room for the caller's one insert, so the table never holds more than limit
    // entries: a full table of 256 loses one, and the insert brings it back to 256. Each erase
    // scans the whole map.
    while (map.size() >= limit) {
        map.erase(std::min_element(map.begin(), map.end(), [](const auto& a, const auto& b) {
            return a.second.serial < b.second.serial;
        }));
    }
}

bool HasControlCharacters(std::string_view text) {
    // The cast keeps bytes of 0x80 and above, such as UTF-8 Chinese, from counting as control
    // characters; only bytes below 0x20 and DEL do.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

// Lives for one call of Handle only; request is a reference to the caller's request.
struct LumoSite::Context {
    const HttpRequest& request;
    TargetParts target;
    ParamList cookies;
    HttpResponse extra;  // headers gathered before the page is chosen
};

// options_ is declared before addresses_, so AddressSet::Build reads the hosts after they have
// been moved into options_.
LumoSite::LumoSite(LumoSiteOptions options)
    : options_(std::move(options)), addresses_(AddressSet::Build(options_.hosts)) {
    if (!options_.random) {
        // The engine is seeded once and owned by the lambda, so later draws continue one sequence.
        options_.random = [engine = std::mt19937_64(std::random_device{}())]() mutable {
            return engine();
        };
    }
}

HttpResponse LumoSite::Handle(const HttpRequest& request) {
    Context context{request, SplitTarget(request.target), {}, {}};
    // Header names are compared in lower case. Cookies from several Cookie headers are gathered in
    // the order they came.
    for (const auto& [name, value] : request.headers) {
        if (name != "cookie") continue;
        const ParamList some = ParseCookies(value);
        context.cookies.insert(context.cookies.end(), some.begin(), some.end());
    }

    HttpResponse response;
    const bool post = request.method == "POST";
    // Unsupported methods are rejected before the host is looked at, so even unknown hosts answer
    // 405 to them.
    if (request.method != "GET" && request.method != "HEAD" && !post) {
        response = HttpResponse::Html(405, ErrorPage(405, "不支持这种请求。"));
        response.headers.emplace_back("Allow", "GET, HEAD, POST");
        return response;
    }
    // The host, with any port, must equal one of the configured names exactly; a missing Host
    // header becomes an empty string.
    const std::string host = HostAndPortOfHeader(request.Header("host").value_or(""));
    const std::vector<std::string> hosts = options_.hosts.Hosts();
    const bool known = std::find(hosts.begin(), hosts.end(), host) != hosts.end();
    if (!known) {
        response = HttpResponse::Html(404, ErrorPage(404, "没有这个站点。"));
    } else if (post &&
               !(host == options_.hosts.loginHost && IsLoginFormPath(context.target.path))) {
        response = HttpResponse::Html(405, ErrorPage(405, "不支持这种请求。"));
        response.headers.emplace_back("Allow", "GET, HEAD");
    } else if (context.target.path == "/favicon.ico") {
        response = Content("image/svg+xml", FaviconSvg(), true);
    } else if (host == options_.hosts.loginHost) {
        response = LoginHost(context);
    } else if (host == options_.hosts.staticHost) {
        response = StaticHost(context);
    } else {
        response = OtherHosts(context);
    }
    if (std::none_of(response.headers.begin(), response.headers.end(),
                     [](const auto& h) { return h.first == "Cache-Control"; })) {
        // Pages depend on the login cookie, so the browser must ask every time.
        response.headers.emplace_back("Cache-Control", "no-store");
    }
    // Headers gathered while the page was chosen, such as a new session cookie, are added to
    // whatever response was chosen, errors and redirects included.
    response.headers.insert(response.headers.end(), context.extra.headers.begin(),
                            context.extra.headers.end());
    return response;
}

HttpResponse LumoSite::LoginHost(Context& context) {
    const std::string& path = context.target.path;
    if (path == kCaptchaPath) {
        // SessionOf always leaves an entry for the id it returns, so operator[] here never adds
        // one. A first captcha request therefore also starts a session and sets its cookie.
        const std::string code = sessions_[SessionOf(context)].code;
        // Not cacheable, so a reload always shows the session's current code.
        HttpResponse response = Content("image/svg+xml", CaptchaSvg(code), false);
        return response;
    }
    if (!IsLoginFormPath(path)) return NotFound();
    if (context.request.method == "POST") return LoginPost(context);
    // The redirect keeps the query, and an empty query still leaves a trailing "?".
    if (path == kLoginPath && !options_.loginRedirectPath.empty()) {
        return HttpResponse::Redirect(Site(
            options_.hosts.loginHost, options_.loginRedirectPath + "?" + context.target.query));
    }
    return LoginForm(context, SessionOf(context), {}, {});
}

bool LumoSite::IsLoginFormPath(std::string_view path) const {
    // With both options empty, only kLoginPath shows the form.
    return path == kLoginPath ||
           (!options_.loginRedirectPath.empty() && path == options_.loginRedirectPath) ||
           (!options_.formTargetPath.empty() && path == options_.formTargetPath);
}

HttpResponse LumoSite::LoginForm(Context& context, const std::string& sessionId,
                                 std::string message, std::string number) {
    const ParamList query = ParseForm(context.target.query);
    const std::string appid = FindParam(query, "appid").value_or("");
    LoginPageModel model;
    // The appid query parameter picks the farm name shown; any other value, or none, gets the
    // generic community name.
    model.farmName = appid == "15000101"   ? "好友农场"
                     : appid == "15000102" ? "校友农场"
                                           : "Lumo 社区";
    // Without a form target path the form posts back to the exact target it was shown at, query
    // included.
    model.formAction = options_.formTargetPath.empty()
                           ? context.request.target
                           : options_.formTargetPath + "?" + context.target.query;
    if (const auto css = FindParam(query, "css")) {
        const auto address = ParseWebAddress(*css);
        // A style sheet from the css parameter is linked only when its host lies under the cookie
        // domain; otherwise the page has no extra link.
        if (address && IsHostUnder(address->host, options_.hosts.cookieDomain))
            model.styleSheet = *css;
    }
    model.captchaSrc = std::string(kCaptchaPath) + "?aid=" + PercentEncode(appid) +
                       "&r=" + std::to_string(sessions_[sessionId].serial);
    // A message means an earlier attempt failed, so the page opens on the normal form.
    model.showNormalLogin = !message.empty();
    model.message = std::move(message);
    model.number = std::move(number);
    return HttpResponse::Html(200, LoginPage(model));
}

HttpResponse LumoSite::LoginPost(Context& context) {
    const ParamList form = ParseForm(context.request.body);
    const std::string number = FindParam(form, "u").value_or("");
    const std::string password = FindParam(form, "p").value_or("");
    const std::string typed = FindParam(form, "verifycode").value_or("");

    // knownSession must be decided before SessionOf, which makes a new session for a missing or
    // unknown cookie. Otherwise that fresh session would count as known and its code could be
    // checked against what the user typed from an older image.
    const auto cookie = FindParam(context.cookies, kSessionCookie);
    const bool knownSession = cookie && sessions_.count(*cookie) != 0;
    const std::string sessionId = SessionOf(context);
    // The typed number is echoed only if it is short enough and has no control characters;
    // otherwise the form comes back empty.
    const std::string keptNumber =
        number.size() <= kMaxNumberLength && !HasControlCharacters(number) ? number : "";

    // Checks run in this order: missing fields, bad number, expired session, missing captcha,
    // wrong captcha. Any non-empty password passes.
    if (number.empty() || password.empty()) {
        return LoginForm(context, sessionId, "请输入号码和密码。", keptNumber);
    }
    if (keptNumber.empty()) return LoginForm(context, sessionId, "号码格式不正确。", {});
    if (!knownSession) return LoginForm(context, sessionId, "验证码已过期，请重新输入。", number);
    if (typed.empty()) return LoginForm(context, sessionId, "请输入验证码。", number);
    Session& session = sessions_[sessionId];
    if (!CaptchaMatches(session.code, typed)) {
        return LoginForm(context, sessionId, "验证码不正确，请重新输入。", number);
    }

    session.code = NewCode();  // a used code is never good twice
    MakeRoom(logins_, kMaxLogins);
    const std::string token = NewToken();
    // The token maps to the number that logged in and takes the next shared serial for eviction
    // order.
    logins_[token] = Login{number, ++serial_};

    // Only addresses of the service itself are followed, so the page is no open redirect.
    std::string next = Site(options_.hosts.friendsHomeHost);
    // s_url comes from the query of the posted address, not from the form body.
    if (const auto target = FindParam(ParseForm(context.target.query), "s_url")) {
        const auto address = ParseWebAddress(*target);
        if (address && IsHostUnder(address->host, options_.hosts.cookieDomain)) {
            // The address is rebuilt from its parsed parts rather than copied from the parameter.
            next = address->scheme + "://" + address->host +
                   (address->port.empty() ? "" : ":" + address->port) + address->rest;
        }
    }
    HttpResponse response = HttpResponse::Redirect(next);
    // Domain is the parent domain, so every host under it sees the login, unlike the session
    // cookie.
    response.headers.emplace_back("Set-Cookie", std::string(kLoginCookie) + "=" + token +
                                                    "; Domain=" + options_.hosts.cookieDomain +
                                                    "; Path=/; HttpOnly; SameSite=Lax");
    return response;
}

HttpResponse LumoSite::StaticHost(Context& context) {
    const std::string& path = context.target.path;
    if (path == "/dorvane_v5/izone/css/login_iframe.css") {
        return Content("text/css; charset=utf-8", LoginFrameStyleSheet(), true);
    }
    // Only a logged-in visitor gets the success page, which points to their user page with the
    // number percent-encoded.
    if (path == "/dorvane/v5/loginsucc.html") {
        const auto number = LoggedInNumber(context);
        if (!number) return HttpResponse::Redirect(PortalAddress());
        return HttpResponse::Html(200, LoginSuccessPage(Site(options_.hosts.friendsUserHost,
                                                             "/" + PercentEncode(*number))));
    }
    // The friends movie needs no login and may be cached.
    if (path == kFriendsMoviePath) {
        return Content(kFlashMovieType, FriendsFarmMovie(Site(options_.hosts.friendsGameHost, "")),
                       true);
    }
    if (path == "/dorvane/third/sunacre/sunacre.swf") {
        if (!LoggedInNumber(context)) return HttpResponse::Redirect(PortalAddress());
        // The old-school movie is never cached and needs a login.
        return Content(kFlashMovieType, FarmMovie(FarmScene::kOldSchool), false);
    }
    return NotFound();
}

HttpResponse LumoSite::OtherHosts(Context& context) {
    const std::string host = HostAndPortOfHeader(context.request.Header("host").value_or(""));
    const std::string& path = context.target.path;
    if (host == options_.hosts.friendsGameHost && path == "/") {
        if (!LoggedInNumber(context)) return HttpResponse::Redirect(PortalAddress());
        // tpl=onlyflash gives the bare movie page on the static host; any other value gives the
        // full farm site.
        const bool onlyFlash =
            FindParam(ParseForm(context.target.query), "tpl").value_or("") == "onlyflash";
        return HttpResponse::Html(
            200, onlyFlash ? FriendsGamePage(Site(options_.hosts.staticHost, kFriendsMoviePath))
                           : FriendsFarmSite(addresses_.gamePageFriends));
    }
    if (host == options_.hosts.friendsGameHost) {
        if (path == kFriendsCropsPath) {
            return Content(kFlashMovieType, FriendsCropsMovie(), true);
        }
        if (path == kFriendsFarmInfoPath) {
            const auto number = LoggedInNumber(context);
            if (!number) return HttpResponse::Html(403, ErrorPage(403, "请先登录。"));
            return Content("text/plain; charset=utf-8", FriendsFarmInfo(*number), false);
        }
        // With kMissing the request falls through to NotFound.
        if (path == "/crossdomain.xml" && options_.gameHostPolicy != GameHostPolicy::kMissing) {
            return Content("text/x-cross-domain-policy", CrossDomainPolicyFile(), true);
        }
    }
    if (host == options_.hosts.schoolMovieHost && path == "/sunacre/sunacre.swf") {
        if (!LoggedInNumber(context)) return HttpResponse::Redirect(PortalAddress());
        return Content(kFlashMovieType, FarmMovie(FarmScene::kSchool), false);
    }
    if (host == options_.hosts.schoolGameHost && path == "/") {
        if (!LoggedInNumber(context)) return HttpResponse::Redirect(PortalAddress());
        return HttpResponse::Html(200, SchoolFarmSite(addresses_.gameMovieSchool));
    }
    if (host == options_.hosts.portalHost && path == "/") {
        return HttpResponse::Html(
            200, PortalPage(addresses_.loginUrlFriends, addresses_.loginUrlSchool, options_.hosts));
    }
    if (host == options_.hosts.friendsUserHost) {
        if (path == "/") return HttpResponse::Redirect(Site(options_.hosts.friendsHomeHost));
        // The owner is the whole path after the leading slash, percent-decoded. Empty, over-long
        // or control-character names, or names with a slash, get 404.
        const std::string owner = PercentDecode(std::string_view(path).substr(1));
        if (owner.empty() || owner.size() > kMaxNumberLength ||
            owner.find('/') != std::string::npos || HasControlCharacters(owner)) {
            return NotFound();
        }
        const auto visitor = LoggedInNumber(context);
        // The page counts as the visitor's own only when the logged-in number equals the owner.
        return HttpResponse::Html(
            200, UserPage(owner, visitor && *visitor == owner, addresses_.gamePageFriends));
    }
    if (host == options_.hosts.schoolHomeHost && (path == "/" || path == "/index.php")) {
        return HttpResponse::Html(
            200, SchoolHomePage(Site(options_.hosts.schoolGameHost), options_.hosts));
    }
    if (host == options_.hosts.friendsHomeHost && path == "/") {
        return HttpResponse::Html(200, FriendsHomePage(Site(options_.hosts.friendsUserHost,
                                                            "/" + options_.hosts.publisherNumber),
                                                       addresses_.gamePageFriends, options_.hosts));
    }
    return NotFound();
}

std::string LumoSite::SessionOf(Context& context) {
    const auto cookie = FindParam(context.cookies, kSessionCookie);
    std::string id;
    if (cookie && sessions_.count(*cookie) != 0) {
        id = *cookie;
    } else {
        // Unknown or missing cookies get a fresh session with a new code. Its cookie has no
        // Domain, so only the login host gets it back.
        MakeRoom(sessions_, kMaxSessions);
        id = NewToken();
        sessions_[id] = Session{NewCode(), ++serial_};
        context.extra.headers.emplace_back("Set-Cookie", std::string(kSessionCookie) + "=" + id +
                                                             "; Path=/; HttpOnly; SameSite=Lax");
    }
    // Updated on every call, so it follows whichever session last fetched a form, captcha or post.
    latestSession_ = id;
    return id;
}

std::string LumoSite::NewCode() {
    // A fixed captcha overrides every draw, including codes replaced after a successful login.
    return options_.fixedCaptcha.empty() ? MakeCaptchaCode(options_.random())
                                         : options_.fixedCaptcha;
}

std::string LumoSite::NewToken() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int part = 0; part < 2; ++part) {
        // Two 64-bit draws give 32 hex characters, lowest nibble first: bits ending in 0x2f start
        // the part with "f2".
        std::uint64_t bits = options_.random();
        for (int i = 0; i < 16; ++i, bits >>= 4) token += kHex[bits & 15];
    }
    return token;
}

std::optional<std::string> LumoSite::LoggedInNumber(const Context& context) const {
    const auto token = FindParam(context.cookies, kLoginCookie);
    if (!token) return std::nullopt;
    const auto found = logins_.find(*token);
    // Logins never expire; one disappears only when MakeRoom evicts it.
    if (found == logins_.end()) return std::nullopt;
    return found->second.number;
}

std::string LumoSite::CaptchaFor(std::string_view sessionId) const {
    // std::less<> lets the map be searched with a string_view without building a string.
    const auto found = sessions_.find(sessionId);
    return found == sessions_.end() ? std::string() : found->second.code;
}

std::string LumoSite::Site(const std::string& host, std::string_view path) const {
    return options_.hosts.Site(host, std::string(path));
}

std::string LumoSite::CrossDomainPolicyFile() const {
    // Under kAllowsStaticHost the policy grants the static host without its port; any other policy
    // that reaches here grants a fixed other host.
    const std::string granted = options_.gameHostPolicy == GameHostPolicy::kAllowsStaticHost
                                    ? HostOfHeader(options_.hosts.staticHost)
                                    : std::string("partner.example");
    return "<?xml version=\"1.0\"?>\r\n"
           "<!DOCTYPE cross-domain-policy SYSTEM "
           "\"http://www.adobe.com/xml/dtds/cross-domain-policy.dtd\">\r\n"
           "<cross-domain-policy>\r\n"
           "  <site-control permitted-cross-domain-policies=\"master-only\"/>\r\n"
           "  <allow-access-from domain=\"" +
           HtmlEscape(granted) +
           "\"/>\r\n"
           "</cross-domain-policy>\r\n";
}

std::string LumoSite::PortalAddress() const { return Site(options_.hosts.portalHost); }

// Empty until some request has gone through SessionOf.
std::string LumoSite::LatestCaptcha() const { return CaptchaFor(latestSession_); }

}  // namespace heronfarm
