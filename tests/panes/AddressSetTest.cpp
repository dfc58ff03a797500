/*
 * Checks the addresses and status markers built from a host map. The built-in map must give exact
 * strings. No address may contain a status marker or the publisher number. Replacing single hosts,
 * every host, or the scheme must carry through every field of both AddressSet and StatusMarkers.
 * The no-argument Build forms must equal building from HostSet::BuiltIn(), and every built-in host
 * must lie under the shared parent domain.
 */
#include <gtest/gtest.h>

#include "fakes/RenamedHosts.h"
#include "panes/AddressSet.h"

namespace heronfarm {
namespace {

using heronfarm::testing::RenamedHosts;

// Whole strings are compared, so any change in parameter order, escaping or slashes fails. The
// mixed escaping is part of what is expected: %2F in some places and literal slashes in others, a
// lower-case %3f, and a doubled slash before dorvane_v5.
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
    // The blank page is checked with the seven built addresses.
    const AddressSet set = AddressSet::Build();
    const StatusMarkers markers = StatusMarkers::Build();
    for (const std::string& address :
         {set.loginUrlFriends, set.loginUrlSchool, set.gamePageFriends, set.gameMovieSchool,
          set.oldGameMovieSchool, set.friendsHomePage, set.schoolHomePage,
          std::string(kBlankPage)}) {
        // A marker is looked for as a substring anywhere in the address, including inside
        // percent-encoded parameters, and the publisher number is checked the same way.
        for (const std::string& marker : {markers.portal, markers.friendsUser, markers.schoolFarm,
                                          markers.schoolIndex, std::string(kPublisherNumber)}) {
            // One failure is reported per address and marker pair, so a single bad address can
            // fail several times.
            EXPECT_EQ(address.find(marker), std::string::npos) << address << " holds " << marker;
        }
    }
}

TEST(AddressSet, FollowsTheHostMap) {
    struct Case {
        const char* name;
        HostSet hosts;
        AddressSet expected;
        StatusMarkers markers;
    };
    // Only staticHost is set. The expected strings show the other hosts coming out as the built-in
    // ones, while every place that used the static host changes, including inside the encoded
    // s_url and css parameters.
    HostSet oneHost;
    oneHost.staticHost = "cdn.other.test";
    HostSet secure = RenamedHosts();
    secure.scheme = "https";
    // The brace lists fill AddressSet and StatusMarkers by aggregate order. The test holds only
    // while the fields stay declared as loginUrlFriends, loginUrlSchool, gamePageFriends,
    // gameMovieSchool, oldGameMovieSchool, friendsHomePage, schoolHomePage, and portal,
    // friendsUser, schoolFarm, schoolIndex. The markers differ in form: portal has no trailing
    // slash, two end in a slash, and schoolIndex ends in /index.php.
    const Case cases[] = {
        {"built in",
         HostSet::BuiltIn(),
         AddressSet::Build(),
         {"http://www.lumo.example", "http://user.space.lumo.example/",
          "http://farm.school.lumo.example/", "http://school.lumo.example/index.php"}},
        {"only the static host",
         oneHost,
         {"http://ptlogin.lumo.example/cgi-bin/"
          "login?link_target=blank&appid=15000101&hide_title_bar=1&s_url="
          "http%3A%2F%2Fcdn.other.test%2Fdorvane%2Fv5%2Floginsucc.html%3fpara%3dizone&f_url="
          "loginerroralert&target=top&qlogin_jumpname=jump&qlogin_param=u1%3Dhttp://"
          "farm.space.lumo.example%2F%3Ftpl%3Donlyflash&css=http%3A//cdn.other.test//"
          "dorvane_v5/izone/css/login_iframe.css",
          "http://ptlogin.lumo.example/cgi-bin/login?appid=15000102&hide_title_bar=1&"
          "qlogin_jumpname=xiaoyou_qlogin&s_url=http%3A%2F%2Ffarm.school.lumo.example&css="
          "http://cdn.other.test//dorvane_v5/izone/css/login_iframe.css",
          "http://farm.space.lumo.example/?tpl=onlyflash",
          "http://appimg.lumo.example/sunacre/sunacre.swf?ver=inu44",
          "http://cdn.other.test/dorvane/third/sunacre/sunacre.swf?v=inu5",
          "http://space.lumo.example", "http://school.lumo.example"},
         {"http://www.lumo.example", "http://user.space.lumo.example/",
          "http://farm.school.lumo.example/", "http://school.lumo.example/index.php"}},
        {"every host renamed",
         RenamedHosts(),
         {"http://login.farm.test/cgi-bin/"
          "login?link_target=blank&appid=15000101&hide_title_bar=1&s_url="
          "http%3A%2F%2Fstatic.farm.test%2Fdorvane%2Fv5%2Floginsucc.html%3fpara%3dizone&f_url="
          "loginerroralert&target=top&qlogin_jumpname=jump&qlogin_param=u1%3Dhttp://"
          "fgame.farm.test%2F%3Ftpl%3Donlyflash&css=http%3A//static.farm.test//"
          "dorvane_v5/izone/css/login_iframe.css",
          "http://login.farm.test/cgi-bin/login?appid=15000102&hide_title_bar=1&"
          "qlogin_jumpname=xiaoyou_qlogin&s_url=http%3A%2F%2Fsgame.farm.test&css="
          "http://static.farm.test//dorvane_v5/izone/css/login_iframe.css",
          "http://fgame.farm.test/?tpl=onlyflash",
          "http://movie.farm.test/sunacre/sunacre.swf?ver=inu44",
          "http://static.farm.test/dorvane/third/sunacre/sunacre.swf?v=inu5",
          "http://fhome.farm.test", "http://shome.farm.test"},
         {"http://portal.farm.test", "http://fuser.farm.test/", "http://sgame.farm.test/",
          "http://shome.farm.test/index.php"}},
        {"https",
         secure,
         {"https://login.farm.test/cgi-bin/"
          "login?link_target=blank&appid=15000101&hide_title_bar=1&s_url="
          "https%3A%2F%2Fstatic.farm.test%2Fdorvane%2Fv5%2Floginsucc.html%3fpara%3dizone&f_url="
          "loginerroralert&target=top&qlogin_jumpname=jump&qlogin_param=u1%3Dhttps://"
          "fgame.farm.test%2F%3Ftpl%3Donlyflash&css=https%3A//static.farm.test//"
          "dorvane_v5/izone/css/login_iframe.css",
          "https://login.farm.test/cgi-bin/login?appid=15000102&hide_title_bar=1&"
          "qlogin_jumpname=xiaoyou_qlogin&s_url=https%3A%2F%2Fsgame.farm.test&css="
          "https://static.farm.test//dorvane_v5/izone/css/login_iframe.css",
          "https://fgame.farm.test/?tpl=onlyflash",
          "https://movie.farm.test/sunacre/sunacre.swf?ver=inu44",
          "https://static.farm.test/dorvane/third/sunacre/sunacre.swf?v=inu5",
          "https://fhome.farm.test", "https://shome.farm.test"},
         {"https://portal.farm.test", "https://fuser.farm.test/", "https://sgame.farm.test/",
          "https://shome.farm.test/index.php"}},
    };
    // Fields are compared one by one so that a failure names the field, and SCOPED_TRACE adds the
    // case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AddressSet a = AddressSet::Build(c.hosts);
        EXPECT_EQ(a.loginUrlFriends, c.expected.loginUrlFriends);
        EXPECT_EQ(a.loginUrlSchool, c.expected.loginUrlSchool);
        EXPECT_EQ(a.gamePageFriends, c.expected.gamePageFriends);
        EXPECT_EQ(a.gameMovieSchool, c.expected.gameMovieSchool);
        EXPECT_EQ(a.oldGameMovieSchool, c.expected.oldGameMovieSchool);
        EXPECT_EQ(a.friendsHomePage, c.expected.friendsHomePage);
        EXPECT_EQ(a.schoolHomePage, c.expected.schoolHomePage);
        // Markers are built from the same host map as the addresses, so a case checks both against
        // one map.
        const StatusMarkers m = StatusMarkers::Build(c.hosts);
        EXPECT_EQ(m.portal, c.markers.portal);
        EXPECT_EQ(m.friendsUser, c.markers.friendsUser);
        EXPECT_EQ(m.schoolFarm, c.markers.schoolFarm);
        EXPECT_EQ(m.schoolIndex, c.markers.schoolIndex);
    }
}

// Searching for the bare word rather than whole host names catches a built-in name left anywhere,
// even inside an encoded parameter or a marker.
TEST(AddressSet, ARenamingMapLeavesNoBuiltInName) {
    const AddressSet a = AddressSet::Build(RenamedHosts());
    const StatusMarkers m = StatusMarkers::Build(RenamedHosts());
    for (const std::string& text :
         {a.loginUrlFriends, a.loginUrlSchool, a.gamePageFriends, a.gameMovieSchool,
          a.oldGameMovieSchool, a.friendsHomePage, a.schoolHomePage, m.portal, m.friendsUser,
          m.schoolFarm, m.schoolIndex}) {
        EXPECT_EQ(text.find("lumo"), std::string::npos) << text;
    }
}

// The suffix is a dot plus the parent domain, so a host equal to the parent domain itself fails
// too.
TEST(AddressSet, AllHostsShareTheParentDomain) {
    for (const char* host : LumoHosts::kAll) {
        const std::string name = host;
        const std::string suffix = std::string(".") + LumoHosts::kParentDomain;
        // The size check must come first: for a host shorter than the suffix, name.size() -
        // suffix.size() would wrap around and substr would throw. For a host of 18 characters and
        // a suffix of 13, substr(5) compares the last 13.
        ASSERT_GT(name.size(), suffix.size());
        EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix) << name;
    }
}

}  // namespace
}  // namespace heronfarm
