#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace heronfarm {

// The Lumo service's host names. They share one parent domain, so the login cookie set on it
// serves both farms.
struct LumoHosts {
    static constexpr const char* kParentDomain = "lumo.example";
    static constexpr const char* kLoginHost = "ptlogin.lumo.example";
    static constexpr const char* kStaticHost = "imgcache.lumo.example";
    static constexpr const char* kFriendsFarmHost = "farm.space.lumo.example";
    static constexpr const char* kAppImageHost = "appimg.lumo.example";
    static constexpr const char* kSchoolFarmHost = "farm.school.lumo.example";
    static constexpr const char* kPortalHost = "www.lumo.example";
    static constexpr const char* kFriendsUserHost = "user.space.lumo.example";
    static constexpr const char* kSchoolSiteHost = "school.lumo.example";
    static constexpr const char* kFriendsHomeHost = "space.lumo.example";

    static constexpr const char* kAll[] = {kLoginHost,       kStaticHost,     kFriendsFarmHost,
                                           kAppImageHost,    kSchoolFarmHost, kPortalHost,
                                           kFriendsUserHost, kSchoolSiteHost, kFriendsHomeHost};
};

// The publisher's own account number; a home page showing it in the status text is emptied.
inline constexpr const char* kPublisherNumber = "20917";

// The hosts the panes use, by role, with everything else the addresses are derived from. The
// built-in set names the Lumo service; a host map replaces any of it.
struct HostSet {
    std::string loginHost = LumoHosts::kLoginHost;              // both farms' login pages
    std::string staticHost = LumoHosts::kStaticHost;            // login styles, old school movie
    std::string friendsGameHost = LumoHosts::kFriendsFarmHost;  // friends farm game page
    std::string schoolMovieHost = LumoHosts::kAppImageHost;     // school-mates game movie
    std::string schoolGameHost = LumoHosts::kSchoolFarmHost;    // school-mates farm after login
    std::string portalHost = LumoHosts::kPortalHost;            // portal a failed login ends on
    std::string friendsUserHost = LumoHosts::kFriendsUserHost;  // friends farm after login
    std::string schoolHomeHost = LumoHosts::kSchoolSiteHost;    // school-mates home page
    std::string friendsHomeHost = LumoHosts::kFriendsHomeHost;  // friends home page
    // The domain the login cookie is set on; it serves both farms.
    std::string cookieDomain = LumoHosts::kParentDomain;
    std::string publisherNumber = kPublisherNumber;
    std::string scheme = "http";  // "http" or "https"

    static HostSet BuiltIn() { return {}; }

    // scheme://host followed by `path`.
    std::string Site(const std::string& host, const std::string& path = "") const {
        return scheme + "://" + host + path;
    }
    // The nine hosts, in role order.
    std::vector<std::string> Hosts() const {
        return {loginHost,  staticHost,      friendsGameHost, schoolMovieHost, schoolGameHost,
                portalHost, friendsUserHost, schoolHomeHost,  friendsHomeHost};
    }

    bool operator==(const HostSet&) const = default;
};

// The addresses the panes are sent to and compared with, whole and case-sensitive.
struct AddressSet {
    std::string loginUrlFriends;
    std::string loginUrlSchool;
    std::string gamePageFriends;
    std::string gameMovieSchool;
    std::string oldGameMovieSchool;
    std::string friendsHomePage;
    std::string schoolHomePage;

    static AddressSet Build(const HostSet& hosts = HostSet::BuiltIn());
};

inline constexpr const char* kBlankPage = "about:blank";

// Whether an http or https address is on `host` ("name" or "name:port", lower case, without the
// port of the address's scheme): its host and port, not its scheme, path or query, decide.
bool IsAddressOnHost(std::string_view address, std::string_view host);

// Texts searched for in a pane's status text.
struct StatusMarkers {
    std::string portal;
    std::string friendsUser;
    std::string schoolFarm;
    std::string schoolIndex;

    static StatusMarkers Build(const HostSet& hosts = HostSet::BuiltIn());
};

}  // namespace heronfarm
