#include "panes/AddressSet.h"

namespace heronfarm {

AddressSet AddressSet::Build() {
    using H = LumoHosts;
    const std::string login = H::kLoginHost;
    const std::string stat = H::kStaticHost;
    AddressSet set;
    set.loginUrlFriends =
        "http://" + login +
        "/cgi-bin/login?link_target=blank&appid=15000101&hide_title_bar=1&s_url=" +
        "http%3A%2F%2F" + stat +
        "%2Fdorvane%2Fv5%2Floginsucc.html%3fpara%3dizone&f_url=loginerroralert&target=" +
        "top&qlogin_jumpname=jump&qlogin_param=u1%3Dhttp://" + H::kFriendsFarmHost +
        "%2F%3Ftpl%3Donlyflash&css=http%3A//" + stat + "//dorvane_v5/izone/css/login_iframe.css";
    set.loginUrlSchool =
        "http://" + login +
        "/cgi-bin/"
        "login?appid=15000102&hide_title_bar=1&qlogin_jumpname=xiaoyou_qlogin&s_url=http%3A%2F%2F" +
        H::kSchoolFarmHost + "&css=http://" + stat + "//dorvane_v5/izone/css/login_iframe.css";
    set.gamePageFriends = "http://" + std::string(H::kFriendsFarmHost) + "/?tpl=onlyflash";
    set.gameMovieSchool =
        "http://" + std::string(H::kAppImageHost) + "/sunacre/sunacre.swf?ver=inu44";
    set.oldGameMovieSchool = "http://" + stat + "/dorvane/third/sunacre/sunacre.swf?v=inu5";
    set.friendsHomePage = "http://" + std::string(H::kFriendsHomeHost);
    set.schoolHomePage = "http://" + std::string(H::kSchoolSiteHost);
    return set;
}

StatusMarkers StatusMarkers::Build() {
    using H = LumoHosts;
    return {"http://" + std::string(H::kPortalHost),
            "http://" + std::string(H::kFriendsUserHost) + "/",
            "http://" + std::string(H::kSchoolFarmHost) + "/",
            "http://" + std::string(H::kSchoolSiteHost) + "/index.php"};
}

}  // namespace heronfarm
