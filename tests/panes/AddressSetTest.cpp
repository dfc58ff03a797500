#include <gtest/gtest.h>

#include "panes/AddressSet.h"

namespace heronfarm {
namespace {

TEST(AddressSet, IsComposedLetterForLetter) {
    const AddressSet set = AddressSet::Build();
    EXPECT_EQ(
        set.loginUrlFriends,
        "http://ptlogin.lumo.example/cgi-bin/"
        "login?link_target=blank&appid=15000101&hide_title_bar=1&s_url="
        "http%3A%2F%2Fimgcache.lumo.example%2Fdorvane%2Fv5%2Floginsucc.html%3fpara%3dizone&f_url="
        "loginerroralert&target=top&qlogin_jumpname=jump&qlogin_param=u1%3Dhttp://"
        "farm.space.lumo.example"
        "%2F%3Ftpl%3Donlyflash&css=http%3A//imgcache.lumo.example//dorvane_v5/izone/css/"
        "login_iframe.css");
    EXPECT_EQ(
        set.loginUrlSchool,
        "http://ptlogin.lumo.example/cgi-bin/login?appid=15000102&hide_title_bar=1&qlogin_jumpname="
        "xiaoyou_qlogin&s_url=http%3A%2F%2Ffarm.school.lumo.example&css=http://"
        "imgcache.lumo.example//"
        "dorvane_v5/izone/css/login_iframe.css");
    EXPECT_EQ(set.gamePageFriends, "http://farm.space.lumo.example/?tpl=onlyflash");
    EXPECT_EQ(set.gameMovieSchool, "http://appimg.lumo.example/sunacre/sunacre.swf?ver=inu44");
    EXPECT_EQ(set.oldGameMovieSchool,
              "http://imgcache.lumo.example/dorvane/third/sunacre/sunacre.swf?v=inu5");
    EXPECT_EQ(set.friendsHomePage, "http://space.lumo.example");
    EXPECT_EQ(set.schoolHomePage, "http://school.lumo.example");
}

// A page whose own address held a marker would send its pane away (or re-log in) forever.
TEST(AddressSet, NoAddressHoldsAStatusMarkerOrThePublisherNumber) {
    const AddressSet set = AddressSet::Build();
    const StatusMarkers markers = StatusMarkers::Build();
    for (const std::string& address :
         {set.loginUrlFriends, set.loginUrlSchool, set.gamePageFriends, set.gameMovieSchool,
          set.oldGameMovieSchool, set.friendsHomePage, set.schoolHomePage,
          std::string(kBlankPage)}) {
        for (const std::string& marker : {markers.portal, markers.friendsUser, markers.schoolFarm,
                                          markers.schoolIndex, std::string(kPublisherNumber)}) {
            EXPECT_EQ(address.find(marker), std::string::npos) << address << " holds " << marker;
        }
    }
}

TEST(AddressSet, AllHostsShareTheParentDomain) {
    for (const char* host : LumoHosts::kAll) {
        const std::string name = host;
        const std::string suffix = std::string(".") + LumoHosts::kParentDomain;
        ASSERT_GT(name.size(), suffix.size());
        EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix) << name;
    }
}

}  // namespace
}  // namespace heronfarm
