#pragma once

#include <string>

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

// The addresses the panes are sent to and compared with, whole and case-sensitive.
struct AddressSet {
    std::string loginUrlFriends;
    std::string loginUrlSchool;
    std::string gamePageFriends;
    std::string gameMovieSchool;
    std::string oldGameMovieSchool;
    std::string friendsHomePage;
    std::string schoolHomePage;

    static AddressSet Build();
};

inline constexpr const char* kBlankPage = "about:blank";

// Texts searched for in a pane's status text.
struct StatusMarkers {
    std::string portal;
    std::string friendsUser;
    std::string schoolFarm;
    std::string schoolIndex;

    static StatusMarkers Build();
};

}  // namespace heronfarm
