/*
 * Tests LumoSite as a plain request handler, with no sockets: Send turns a web address into the
 * HttpRequest a browser would send, host header with port and target with query, and passes it to
 * Handle. The fixture builds a site whose number source counts up in steps of 7919, and its
 * helpers chain the login: open a login page to get a session cookie, ask the site for that
 * session's captcha, post the form, then take the login cookie from the redirect. The tests cover
 * the content of the pages, captcha rules, escaping of echoed text, where a login may redirect,
 * which hosts need the login cookie, the game host's policy file, the bound on sessions, and sites
 * served under other host names or with moved login paths.
 */
#include <gtest/gtest.h>

#include <string>

#include "localservice/LumoSite.h"
#include "localservice/Pages.h"
#include "panes/AddressSet.h"

namespace heronfarm {
namespace {

// A request to `site` as a browser sends it to `address`: its Host header with the port.
HttpResponse Send(LumoSite& site, const std::string& method, const std::string& address,
                  const std::string& cookie = {}, const std::string& body = {}) {
    // ParseWebAddress splits the address into host, port and the rest, the path with its query; if
    // it fails the test fails, yet a request with target "/" and an empty host is still sent.
    const auto parsed = ParseWebAddress(address);
    EXPECT_TRUE(parsed) << address;
    HttpRequest request;
    request.method = method;
    request.target = parsed ? parsed->rest : "/";
    request.version = "HTTP/1.1";
    request.headers.emplace_back(
        "host", parsed ? parsed->host + (parsed->port.empty() ? "" : ":" + parsed->port) : "");
    if (!cookie.empty()) request.headers.emplace_back("cookie", cookie);
    request.body = body;
    return site.Handle(request);
}

std::string HeaderOf(const HttpResponse& response, const std::string& name) {
    // The first header whose name matches exactly, case included; an empty string when there is
    // none.
    for (const auto& [key, value] : response.headers) {
        if (key == name) return value;
    }
    return {};
}

// Drives the site with requests as a browser would send them, keeping its cookies per host.
class LumoSiteTest : public testing::Test {
  protected:
    LumoSiteTest()
        : site_(LumoSiteOptions{{}, [n = std::uint64_t{0}]() mutable { return n += 7919; }}) {}

    HttpResponse Request(const std::string& method, const std::string& address,
                         const std::string& cookie = {}, const std::string& body = {}) {
        return Send(site_, method, address, cookie, body);
    }
    HttpResponse Get(const std::string& address, const std::string& cookie = {}) {
        return Request("GET", address, cookie);
    }

    // "name=value" of a Set-Cookie header naming that cookie.
    static std::string CookieOf(const HttpResponse& response, const std::string& name) {
        for (const auto& [key, value] : response.headers) {
            // rfind with position 0 is a prefix test; the value is cut at the first ';', dropping
            // the attributes, so it can be sent back as a Cookie header.
            if (key == "Set-Cookie" && value.rfind(name + "=", 0) == 0) {
                return value.substr(0, value.find(';'));
            }
        }
        return {};
    }
    // Unlike CookieOf this returns the whole header with its attributes, for checking Domain, Path
    // and HttpOnly.
    static std::string SetCookieOf(const HttpResponse& response, const std::string& name) {
        for (const auto& [key, value] : response.headers) {
            if (key == "Set-Cookie" && value.rfind(name + "=", 0) == 0) return value;
        }
        return {};
    }

    // Opens a login page and returns its session cookie.
    std::string OpenLoginPage(const std::string& address) {
        const HttpResponse page = Get(address);
        EXPECT_EQ(page.status, 200);
        return CookieOf(page, LumoSite::kSessionCookie);
    }
    std::string CaptchaOf(const std::string& sessionCookie) {
        // The session id is the text after '='; for an empty cookie find gives npos, npos + 1
        // wraps to 0, and the empty string itself is passed.
        return site_.CaptchaFor(sessionCookie.substr(sessionCookie.find('=') + 1));
    }
    HttpResponse PostLogin(const std::string& address, const std::string& session,
                           const std::string& form) {
        return Request("POST", address, session, form);
    }
    // Logs in through the friends login page and returns the login cookie.
    std::string LogIn(const std::string& number = "886") {
        // The session cookie comes from the friends login page, and the captcha asked of the site
        // for that session goes into the form, so a 302 is expected.
        const std::string session = OpenLoginPage(addresses_.loginUrlFriends);
        const HttpResponse done =
            PostLogin(addresses_.loginUrlFriends, session,
                      "u=" + number + "&p=pw&verifycode=" + CaptchaOf(session));
        EXPECT_EQ(done.status, 302);
        return CookieOf(done, LumoSite::kLoginCookie);
    }

    LumoSite site_;
    const AddressSet addresses_ = AddressSet::Build();
};

TEST_F(LumoSiteTest, LoginPagesCarryTheElementsTheProgramTouches) {
    for (const std::string& address : {addresses_.loginUrlFriends, addresses_.loginUrlSchool}) {
        SCOPED_TRACE(address);
        const HttpResponse page = Get(address);
        ASSERT_EQ(page.status, 200);
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        for (const char* element :
             {"id=\"login\"", "id=\"label_switch_normal\"", "id=\"u\" name=\"u\"", "id=\"p\"",
              "id=\"verifycode\"", "id=\"imgVerify\"", "切换到普通登录",
              "<div id=\"web_login\" style=\"display:none\">", "show(false);"}) {
            EXPECT_NE(page.body.find(element), std::string::npos) << element;
        }
        EXPECT_NE(page.body.find("//dorvane_v5/izone/css/login_iframe.css"), std::string::npos);
        // Login pages are sent with no-store, so each visit reaches the site for a fresh session.
        EXPECT_EQ(HeaderOf(page, "Cache-Control"), "no-store");
    }
}

TEST_F(LumoSiteTest, RightCaptchaSetsTheParentDomainCookieAndFollowsSUrl) {
    struct Case {
        std::string login;
        std::string next;
    };
    for (const Case& c : {Case{addresses_.loginUrlFriends,
                               "http://imgcache.lumo.example/dorvane/v5/loginsucc.html?para=izone"},
                          Case{addresses_.loginUrlSchool, "http://farm.school.lumo.example/"}}) {
        SCOPED_TRACE(c.login);
        const std::string session = OpenLoginPage(c.login);
        ASSERT_FALSE(session.empty());
        const std::string code = CaptchaOf(session);
        // A captcha is four characters.
        ASSERT_EQ(code.size(), 4u);

        const HttpResponse captcha =
            Get("http://ptlogin.lumo.example/cgi-bin/getimage?aid=1", session);
        EXPECT_EQ(captcha.contentType, "image/svg+xml");
        EXPECT_EQ(CaptchaOf(session), code) << "the code stays while the session lasts";

        const HttpResponse wrong = PostLogin(c.login, session, "u=886&p=secret&verifycode=0000");
        EXPECT_EQ(wrong.status, 200);
        EXPECT_NE(wrong.body.find("验证码不正确"), std::string::npos);
        EXPECT_NE(wrong.body.find("show(true);"), std::string::npos) << "normal login stays open";
        EXPECT_NE(wrong.body.find("value=\"886\""), std::string::npos);
        EXPECT_EQ(SetCookieOf(wrong, LumoSite::kLoginCookie), "");

        // The code is sent in lower case and still accepted, so the comparison ignores case.
        std::string lower = code;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const HttpResponse right =
            PostLogin(c.login, session, "u=886&p=secret&verifycode=" + lower);
        EXPECT_EQ(right.status, 302);
        EXPECT_EQ(HeaderOf(right, "Location"), c.next);
        const std::string cookie = SetCookieOf(right, LumoSite::kLoginCookie);
        EXPECT_NE(cookie.find("; Domain=lumo.example;"), std::string::npos) << cookie;
        EXPECT_NE(cookie.find("; Path=/;"), std::string::npos) << cookie;
        EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;

        // After a successful login the session's code is replaced.
        EXPECT_NE(CaptchaOf(session), code) << "a used code is not good twice";
    }
}

TEST_F(LumoSiteTest, LoginIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::string form;  // {code} stands for the right captcha
        bool withSession;
        const char* message;
    };
    for (const Case& c :
         {Case{"no number", "u=&p=pw&verifycode={code}", true, "请输入号码和密码"},
          Case{"no password", "u=886&verifycode={code}", true, "请输入号码和密码"},
          Case{"no captcha", "u=886&p=pw&verifycode=", true, "请输入验证码"},
          Case{"no session", "u=886&p=pw&verifycode={code}", false, "验证码已过期"},
          Case{"number too long", "u=" + std::string(65, '1') + "&p=pw&verifycode={code}", true,
               "号码格式不正确"}}) {
        SCOPED_TRACE(c.name);
        const std::string session = OpenLoginPage(addresses_.loginUrlSchool);
        std::string form = c.form;
        // Six is the length of "{code}", so the right captcha takes exactly its place.
        if (const auto at = form.find("{code}"); at != std::string::npos) {
            form.replace(at, 6, CaptchaOf(session));
        }
        const HttpResponse answer =
            PostLogin(addresses_.loginUrlSchool, c.withSession ? session : std::string(), form);
        EXPECT_EQ(answer.status, 200);
        EXPECT_NE(answer.body.find(c.message), std::string::npos);
        EXPECT_EQ(SetCookieOf(answer, LumoSite::kLoginCookie), "");
    }
}

TEST_F(LumoSiteTest, EchoedTextIsEscaped) {
    const std::string target =
        "http://ptlogin.lumo.example/cgi-bin/login?appid=15000101&x=\"><script>alert(1)</script>";
    const std::string session = OpenLoginPage(target);
    // The form's number, %3Cb%3E%22, decodes to <b>", which must come back escaped as
    // &lt;b&gt;&quot; in the value attribute; the script tag in the page's query must not appear
    // raw either.
    const HttpResponse page = PostLogin(target, session, "u=%3Cb%3E%22&p=1&verifycode=no");
    EXPECT_EQ(page.body.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.body.find("<b>"), std::string::npos);
    EXPECT_NE(page.body.find("value=\"&lt;b&gt;&quot;\""), std::string::npos);
}

TEST_F(LumoSiteTest, LoginFollowsOnlyAddressesOfTheService) {
    // An s_url naming another host, a javascript address or nothing all end at the space home
    // page.
    for (const char* next : {"http%3A%2F%2Fevil.example%2F", "javascript%3Aalert(1)", ""}) {
        const std::string login =
            "http://ptlogin.lumo.example/cgi-bin/login?appid=15000101&s_url=" + std::string(next);
        const std::string session = OpenLoginPage(login);
        const HttpResponse done =
            PostLogin(login, session, "u=1&p=1&verifycode=" + CaptchaOf(session));
        EXPECT_EQ(HeaderOf(done, "Location"), "http://space.lumo.example/") << next;
    }
}

TEST_F(LumoSiteTest, FarmsNeedTheLoginCookieElseThePortal) {
    const std::string login = LogIn();
    ASSERT_FALSE(login.empty());
    struct Case {
        std::string address;
        std::string contentType;
        std::string contains;
    };
    const std::string html = "text/html; charset=utf-8";
    const std::string flash = "application/x-shockwave-flash";
    for (const Case& c : {
             Case{addresses_.gamePageFriends, html, "type=\"application/x-shockwave-flash\""},
             Case{addresses_.gameMovieSchool, flash, FarmMovie(FarmScene::kSchool)},
             Case{addresses_.oldGameMovieSchool, flash, FarmMovie(FarmScene::kOldSchool)},
             Case{"http://farm.school.lumo.example/", html, "<svg"},
         }) {
        SCOPED_TRACE(c.address);
        // Both no cookie and a made-up value of the login cookie get the portal redirect; only the
        // cookie the site issued opens the farm, even among other cookies as in "other=1; ".
        for (const std::string& cookie :
             {std::string(), std::string(LumoSite::kLoginCookie) + "=forged"}) {
            const HttpResponse refused = Get(c.address, cookie);
            EXPECT_EQ(refused.status, 302);
            EXPECT_EQ(HeaderOf(refused, "Location"), "http://www.lumo.example/");
        }
        const HttpResponse page = Get(c.address, "other=1; " + login);
        EXPECT_EQ(page.status, 200);
        EXPECT_EQ(page.contentType, c.contentType);
        EXPECT_NE(page.body.find(c.contains), std::string::npos);
    }
}

TEST_F(LumoSiteTest, TheFriendsGameIsDeployedAcrossTheStaticAndTheGameHost) {
    // The friends game page embeds the movie from the static host, while its data stays on the
    // game host.
    const HttpResponse page = Get(addresses_.gamePageFriends, LogIn("10086"));
    EXPECT_NE(page.body.find("<object id=\"myContent\" type=\"application/x-shockwave-flash\" "
                             "data=\"http://imgcache.lumo.example/dorvane/game/friends/farm.swf\" "
                             "width=\"100%\" height=\"100%\">"),
              std::string::npos);

    // The movies need no login, like files on a static host; the farm's data does.
    struct Case {
        const char* address;
        bool withLogin;
        int status;
        const char* contentType;
        std::string body;
    } const cases[] = {
        {"http://imgcache.lumo.example/dorvane/game/friends/farm.swf", false, 200,
         "application/x-shockwave-flash", FriendsFarmMovie("http://farm.space.lumo.example")},
        {"http://farm.space.lumo.example/farm/crops.swf", false, 200,
         "application/x-shockwave-flash", FriendsCropsMovie()},
        {"http://farm.space.lumo.example/farm/info", true, 200, "text/plain; charset=utf-8",
         "farmName=Farm%2010086&level=12"},
        {"http://farm.space.lumo.example/farm/info", false, 403, "text/html; charset=utf-8", ""},
        // Not on the game host any more.
        {"http://farm.space.lumo.example/farm.swf", false, 404, "text/html; charset=utf-8", ""},
    };
    // A fresh login cookie, used only for the case that needs it.
    const std::string login = LogIn("10086");
    for (const Case& c : cases) {
        const HttpResponse answer = Get(c.address, c.withLogin ? login : "");
        EXPECT_EQ(answer.status, c.status) << c.address;
        EXPECT_EQ(answer.contentType, c.contentType) << c.address;
        // An empty body in the table means the body is not compared.
        if (!c.body.empty()) EXPECT_EQ(answer.body, c.body) << c.address;
    }
}

TEST_F(LumoSiteTest, TheGameHostsPolicyFileGrantsWhatItWasToldTo) {
    struct Case {
        GameHostPolicy policy;
        int status;
        bool grantsStaticHost;
    } const cases[] = {
        {GameHostPolicy::kAllowsStaticHost, 200, true},
        {GameHostPolicy::kOtherHostOnly, 200, false},
        {GameHostPolicy::kMissing, 404, false},
    };
    for (const Case& c : cases) {
        LumoSiteOptions options;
        options.gameHostPolicy = c.policy;
        // site_ is replaced by a site with default options apart from the policy, dropping the
        // fixture's number source; only the policy file is checked here.
        site_ = LumoSite(options);
        const HttpResponse answer = Get("http://farm.space.lumo.example/crossdomain.xml");
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body.find("<allow-access-from domain=\"imgcache.lumo.example\"/>") !=
                      std::string::npos,
                  c.grantsStaticHost);
        // Only a served file is checked for the policy's root element; the 404 case has none to
        // check.
        if (c.status == 200)
            EXPECT_NE(answer.body.find("<cross-domain-policy>"), std::string::npos);
    }
}

TEST_F(LumoSiteTest, LoginSuccessGoesOnToTheUserPage) {
    const std::string successPage =
        "http://imgcache.lumo.example/dorvane/v5/loginsucc.html?para=izone";
    // Without the login cookie the success page sends the browser to the portal.
    EXPECT_EQ(HeaderOf(Get(successPage), "Location"), "http://www.lumo.example/");

    const std::string login = LogIn("10086");
    const HttpResponse success = Get(successPage, login);
    // With it, the page refreshes at once to the user page of the number that logged in.
    EXPECT_NE(success.body.find("content=\"0;url=http://user.space.lumo.example/10086\""),
              std::string::npos);
    const HttpResponse user = Get("http://user.space.lumo.example/10086", login);
    EXPECT_EQ(user.status, 200);
    EXPECT_NE(user.body.find("10086 的空间"), std::string::npos);
    EXPECT_NE(user.body.find("欢迎回来"), std::string::npos);
}

TEST_F(LumoSiteTest, EveryHostAnswersItsOwnPagesOnly) {
    struct Case {
        std::string address;
        int status;
        const char* contains;
    };
    // The friends home page must link to the publisher's user page.
    const std::string publisher = "http://user.space.lumo.example/" + std::string(kPublisherNumber);
    for (const Case& c : {
             Case{"http://www.lumo.example/", 200,
                  "cgi-bin/login?appid=15000102&amp;hide_title_bar=1"},
             Case{addresses_.friendsHomePage, 200, publisher.c_str()},
             Case{addresses_.schoolHomePage, 200, "Lumo 校友"},
             Case{"http://school.lumo.example/index.php", 200, "Lumo 校友"},
             Case{"http://user.space.lumo.example/", 302, ""},
             Case{"http://user.space.lumo.example/a/b", 404, ""},
             Case{"http://imgcache.lumo.example//dorvane_v5/izone/css/login_iframe.css", 200,
                  "#login{"},
             Case{"http://imgcache.lumo.example/../../etc/passwd", 404, ""},
             Case{"http://ptlogin.lumo.example/", 404, ""},
             Case{"http://farm.space.lumo.example/sunacre/sunacre.swf", 404, ""},
             Case{"http://appimg.lumo.example/favicon.ico", 200, "<svg"},
             Case{"http://lumo.example/", 404, "没有这个站点"},
             Case{"http://evil.example/", 404, "没有这个站点"},
         }) {
        const HttpResponse response = Get(c.address);
        EXPECT_EQ(response.status, c.status) << c.address;
        EXPECT_NE(response.body.find(c.contains), std::string::npos) << c.address;
    }
}

TEST_F(LumoSiteTest, OnlyTheLoginTakesPosts) {
    // PUT to a page and POST to the game page, even when logged in, get 405; HEAD is served like
    // GET.
    EXPECT_EQ(Request("PUT", addresses_.friendsHomePage).status, 405);
    EXPECT_EQ(Request("POST", addresses_.gamePageFriends, LogIn()).status, 405);
    EXPECT_EQ(Request("HEAD", addresses_.friendsHomePage).status, 200);
}

TEST_F(LumoSiteTest, SessionTableStaysBounded) {
    const std::string first = OpenLoginPage(addresses_.loginUrlFriends);
    std::string last;
    // After the first page, kMaxSessions more are opened, which pushes the first session out, so
    // its captcha is empty while the last one's is the latest.
    for (std::size_t i = 0; i < LumoSite::kMaxSessions; ++i)
        last = OpenLoginPage(addresses_.loginUrlFriends);
    EXPECT_EQ(CaptchaOf(first), "") << "the oldest session made room";
    EXPECT_EQ(CaptchaOf(last), site_.LatestCaptcha());
    EXPECT_NE(site_.LatestCaptcha(), "");
}

TEST(LumoSiteOptions, FixedCaptchaServesEverySession) {
    // With "FARM" fixed and no number source, opening one login page makes the latest captcha
    // exactly that value.
    LumoSite site(LumoSiteOptions{"FARM", {}});
    HttpRequest request;
    request.method = "GET";
    request.target = "/cgi-bin/login?appid=15000101";
    request.version = "HTTP/1.1";
    request.headers.emplace_back("host", LumoHosts::kLoginHost);
    site.Handle(request);
    EXPECT_EQ(site.LatestCaptcha(), "FARM");
}

}  // namespace
}  // namespace heronfarm

namespace heronfarm {
namespace {

// Served under other names, the site answers to those alone and links and sets its cookie there.
TEST(MappedLumoSite, AnswersLinksAndSetsItsCookieUnderTheMappedNames) {
    HostSet hosts;
    hosts.loginHost = "login.farm.test";
    hosts.staticHost = "static.farm.test";
    hosts.friendsUserHost = "fuser.farm.test";
    hosts.portalHost = "portal.farm.test";
    hosts.cookieDomain = "farm.test";
    LumoSiteOptions options;
    options.fixedCaptcha = "ABCD";
    options.hosts = hosts;
    LumoSite site(options);
    const AddressSet a = AddressSet::Build(hosts);
    auto request = [&site](const std::string& method, const std::string& address,
                           const std::string& cookie, const std::string& body) {
        return Send(site, method, address, cookie, body);
    };

    // Once the login host is mapped, the built-in login host name gets a 404.
    EXPECT_EQ(request("GET", "http://ptlogin.lumo.example/cgi-bin/login", "", "").status, 404);
    const HttpResponse page = request("GET", a.loginUrlFriends, "", "");
    ASSERT_EQ(page.status, 200);
    const std::string sessionHeader = HeaderOf(page, "Set-Cookie");
    // The login page's only Set-Cookie is the session; its name=value part is sent back with the
    // form.
    const std::string session = sessionHeader.substr(0, sessionHeader.find(';'));
    const HttpResponse done =
        request("POST", a.loginUrlFriends, session, "u=886&p=pw&verifycode=ABCD");
    ASSERT_EQ(done.status, 302);
    EXPECT_EQ(HeaderOf(done, "Location"),
              "http://static.farm.test/dorvane/v5/loginsucc.html?para=izone");
    const std::string loginCookie = HeaderOf(done, "Set-Cookie");
    // The login cookie's Domain follows the mapped cookie domain.
    EXPECT_NE(loginCookie.find("; Domain=farm.test;"), std::string::npos) << loginCookie;

    const HttpResponse success = request("GET", HeaderOf(done, "Location"),
                                         loginCookie.substr(0, loginCookie.find(';')), "");
    ASSERT_EQ(success.status, 200);
    // The success page links to the user page on the mapped friends user host.
    EXPECT_NE(success.body.find("http://fuser.farm.test/886"), std::string::npos);
    // Without the login cookie the success page redirects to the mapped portal.
    EXPECT_EQ(HeaderOf(request("GET",
                               "http://static.farm.test"
                               "/dorvane/v5/loginsucc.html",
                               "", ""),
                       "Location"),
              "http://portal.farm.test/");
}

// Hosts with ports, a login address that redirects and a form that posts elsewhere: the ways
// real services differ from the built-in one.
TEST(MovedLumoSite, RedirectsItsLoginAndShowsTheFormAgainAtItsTarget) {
    HostSet hosts;
    hosts.loginHost = "login.farm.test:8080";
    hosts.staticHost = "static.farm.test:8081";
    hosts.cookieDomain = "farm.test";
    LumoSiteOptions options;
    options.fixedCaptcha = "ABCD";
    options.hosts = hosts;
    options.loginRedirectPath = "/sso/login";
    options.formTargetPath = "/sso/check";
    LumoSite site(options);
    const AddressSet a = AddressSet::Build(hosts);
    auto request = [&site](const std::string& method, const std::string& address,
                           const std::string& cookie, const std::string& body) {
        return Send(site, method, address, cookie, body);
    };

    // The query of the friends login address, kept from the '?' on.
    const std::string query = a.loginUrlFriends.substr(a.loginUrlFriends.find('?'));
    // The login host without its port gets a 404, so the port is part of the name the site answers
    // to.
    EXPECT_EQ(request("GET", "http://login.farm.test/cgi-bin/login" + query, "", "").status, 404);
    const HttpResponse moved = request("GET", a.loginUrlFriends, "", "");
    ASSERT_EQ(moved.status, 302);
    // The login address redirects to the moved path, keeping both its port and its query.
    EXPECT_EQ(HeaderOf(moved, "Location"), "http://login.farm.test:8080/sso/login" + query);

    const HttpResponse page = request("GET", HeaderOf(moved, "Location"), "", "");
    ASSERT_EQ(page.status, 200);
    // The form posts to the target path with the same query, HTML-escaped as it stands in the
    // attribute, so an '&' in the query appears as &amp;.
    EXPECT_NE(page.body.find("action=\"" + HtmlEscape("/sso/check" + query) + "\""),
              std::string::npos);
    const std::string sessionHeader = HeaderOf(page, "Set-Cookie");
    const std::string session = sessionHeader.substr(0, sessionHeader.find(';'));

    const std::string target = "http://login.farm.test:8080/sso/check" + query;
    // A wrong code posted at the moved target shows the form again with a captcha field, instead
    // of redirecting.
    const HttpResponse again = request("POST", target, session, "u=886&p=pw&verifycode=XXXX");
    ASSERT_EQ(again.status, 200);
    EXPECT_NE(again.body.find("验证码不正确"), std::string::npos);
    EXPECT_NE(again.body.find("id=\"verifycode\""), std::string::npos);

    const HttpResponse done = request("POST", target, session, "u=886&p=pw&verifycode=ABCD");
    ASSERT_EQ(done.status, 302);
    // The success address keeps its port.
    EXPECT_EQ(HeaderOf(done, "Location"),
              "http://static.farm.test:8081/dorvane/v5/loginsucc.html?para=izone");
    // The login page's stylesheet is served by the static host on its port.
    EXPECT_EQ(
        request("GET", "http://static.farm.test:8081/dorvane_v5/izone/css/login_iframe.css", "", "")
            .status,
        200);
}

}  // namespace
}  // namespace heronfarm
