#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "localservice/HttpMessage.h"
#include "localservice/WebText.h"
#include "panes/AddressSet.h"

namespace heronfarm {

// What the friends game host's /crossdomain.xml says to movies from other hosts.
enum class GameHostPolicy {
    kAllowsStaticHost,  // as deployed: the static host's movies may read the game host's data
    kMissing,           // no policy file
    kOtherHostOnly,     // a policy file that grants another host only
};

struct LumoSiteOptions {
    // When not empty every captcha shows this code, for trials and tests with a real browser;
    // otherwise each login session draws its own.
    std::string fixedCaptcha;
    // Source of captcha codes and cookie values; empty means a randomly seeded generator.
    std::function<std::uint64_t()> random;
    // The names the service answers to and links with.
    HostSet hosts = HostSet::BuiltIn();
    // Ways real services move their login page, for trials of the program against them. When not
    // empty, the login address redirects to this path (same query), which shows the form.
    std::string loginRedirectPath{};
    // When not empty, the form posts to this path (same query), which shows the form again after
    // a failed login.
    std::string formTargetPath{};
    GameHostPolicy gameHostPolicy = GameHostPolicy::kAllowsStaticHost;
};

// The pages of the Lumo service, chosen by the Host header. Not thread-safe; one owner.
class LumoSite {
  public:
    static constexpr const char* kSessionCookie = "pt_session";  // login host only
    static constexpr const char* kLoginCookie = "lumo_skey";     // the whole parent domain
    static constexpr std::size_t kMaxSessions = 256;
    static constexpr std::size_t kMaxLogins = 1024;

    explicit LumoSite(LumoSiteOptions options = {});

    HttpResponse Handle(const HttpRequest& request);
    const HostSet& Hosts() const { return options_.hosts; }
    // For trials and tests that change the policy while the service runs.
    void SetGameHostPolicy(GameHostPolicy policy) { options_.gameHostPolicy = policy; }

    // The code a login session's captcha shows; empty for an unknown session.
    std::string CaptchaFor(std::string_view sessionId) const;
    // The code of the login session that last showed a login page or captcha.
    std::string LatestCaptcha() const;

  private:
    struct Session {
        std::string code;
        std::uint64_t serial = 0;
    };
    struct Login {
        std::string number;
        std::uint64_t serial = 0;
    };
    struct Context;

    HttpResponse LoginHost(Context& context);
    bool IsLoginFormPath(std::string_view path) const;
    HttpResponse LoginForm(Context& context, const std::string& sessionId, std::string message,
                           std::string number);
    HttpResponse LoginPost(Context& context);
    HttpResponse StaticHost(Context& context);
    HttpResponse OtherHosts(Context& context);

    // The session named by the request's cookie, or a new one announced in the response.
    std::string SessionOf(Context& context);
    std::string NewCode();
    std::string NewToken();
    std::optional<std::string> LoggedInNumber(const Context& context) const;

    // scheme://host followed by `path`, of this service's hosts.
    std::string Site(const std::string& host, std::string_view path = "/") const;
    std::string PortalAddress() const;
    std::string CrossDomainPolicyFile() const;

    LumoSiteOptions options_;
    AddressSet addresses_;
    std::uint64_t serial_ = 0;
    std::map<std::string, Session, std::less<>> sessions_;
    std::map<std::string, Login, std::less<>> logins_;
    std::string latestSession_;
};

}  // namespace heronfarm
