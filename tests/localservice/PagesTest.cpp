/*
 * Checks the HTML page builders from the outside by rendering each page and searching the output
 * text. One test renders every page with sample values and finds no leftover "{{" placeholder.
 * Another checks that values are HTML-escaped in both text and attribute positions, and that the
 * login script's show(...) call follows the model's flag. A last test checks that the friends home
 * page links the given address under a generic label and leaves out a personal name.
 */
#include <gtest/gtest.h>

#include <string>

#include "localservice/Pages.h"

namespace heronfarm {
namespace {

// Every value of every page comes from the program: a placeholder name that the page file and
// the code spell differently would show up as "{{name}}" in the browser.
TEST(Pages, EveryPlaceholderIsFilledIn) {
    // Optional strings are left empty and the flag false, so placeholders that only apply when a
    // value exists are also checked in their empty form.
    LoginPageModel bare{"好友农场", "/login", "", "/captcha", "", "", false};
    LoginPageModel full{"校友农场", "/login", "/style.css", "/captcha", "号码不对", "10086", true};
    struct Case {
        const char* name;
        std::string page;
    };
    for (const Case& c : {
             Case{"farm", FarmPicture(FarmScene::kFriends, "id=\"x\"")},
             Case{"old farm", FarmPicture(FarmScene::kOldSchool, "")},
             Case{"login", LoginPage(bare)},
             Case{"login with everything", LoginPage(full)},
             Case{"success", LoginSuccessPage("http://user.space.lumo.example/1")},
             Case{"friends game", FriendsGamePage("http://s/farm.swf")},
             Case{"friends site", FriendsFarmSite("http://a/")},
             Case{"school site", SchoolFarmSite("http://a/")},
             Case{"user", UserPage("10086", true, "http://a/")},
             Case{"visited user", UserPage("10086", false, "http://a/")},
             Case{"portal", PortalPage("http://a/", "http://b/")},
             Case{"friends home", FriendsHomePage("http://a/", "http://b/")},
             Case{"school home", SchoolHomePage("http://a/")},
             Case{"error", ErrorPage(404, "找不到")},
         }) {
        // Searching for "{{" anywhere catches any placeholder whose name differs between the page
        // file and the code, whatever that name is.
        EXPECT_EQ(c.page.find("{{"), std::string::npos) << c.name;
    }
}

TEST(Pages, ValuesAreEscapedWhereTheyGoIn) {
    // Each value carries <, >, & or " so that every insertion point shows its escaping: text gets
    // &lt;/&gt;, attributes also get &amp; and &quot;.
    LoginPageModel model{"<农场>", "/login?a=1&b=2", "/s.css?a&b", "/c?x=\"1\"",
                         "<错误>", "1\"2",           true};
    const std::string login = LoginPage(model);
    for (const char* part :
         {"<small>&lt;农场&gt;</small>", "action=\"/login?a=1&amp;b=2\"", "href=\"/s.css?a&amp;b\"",
          "src=\"/c?x=&quot;1&quot;\"", "role=\"alert\">&lt;错误&gt;</div>", "value=\"1&quot;2\"",
          "show(true);})();"}) {
        EXPECT_NE(login.find(part), std::string::npos) << part;
    }
    // A default-constructed model renders show(false) and no alert element, so the alert markup
    // depends on the model's values rather than always being present.
    EXPECT_NE(LoginPage({}).find("show(false);})();"), std::string::npos);
    EXPECT_EQ(LoginPage({}).find("role=\"alert\""), std::string::npos);
    EXPECT_NE(UserPage("<1>", false, "/").find("<h1>&lt;1&gt; 的空间</h1>"), std::string::npos);
    // The numeric status goes in as is, while the message text is escaped.
    EXPECT_NE(ErrorPage(405, "a&b").find("<h1>405</h1><p>a&amp;b</p>"), std::string::npos);
}

TEST(Pages, TheHomePageLinksTheAuthorsSpaceWithoutTheAuthorsName) {
    const std::string home = FriendsHomePage("http://user.space.lumo.example/20917", "/game");
    EXPECT_NE(home.find("<a href=\"http://user.space.lumo.example/20917\">作者的空间</a>"),
              std::string::npos);
    // Only absence is checked, so the home page can credit the author's space without naming
    // anyone.
    EXPECT_EQ(home.find("青岚客"), std::string::npos);
}

}  // namespace
}  // namespace heronfarm
