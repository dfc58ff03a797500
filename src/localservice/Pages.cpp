/*
 * Builds the service's HTML pages, SVG pictures and SWF movies by filling named placeholders in
 * the text templates of pagefiles. Each farm scene has a Palette that is shared by its SVG picture
 * and its movie, so both show the same colours. SitePage and StagePage wrap the page bodies in the
 * common frames. The friends farm movie loads a crops movie into level 1 and variables into level
 * 0 from the game site it is given, and FriendsFarmInfo supplies those variables.
 */
#include "localservice/Pages.h"

#include "localservice/PageFiles.h"
#include "localservice/SwfMovie.h"
#include "localservice/WebText.h"
#include "panes/AddressSet.h"

namespace heronfarm {
namespace {

struct Palette {
    const char* key;  // keeps the gradients of two pictures on one page apart
    const char* skyTop;
    const char* skyBottom;
    const char* hillFar;
    const char* hillNear;
    const char* grassTop;
    const char* grassBottom;
    const char* soil;
    const char* label;
};

// The default case also covers kFriends and any value outside the enum.
Palette PaletteOf(FarmScene scene) {
    switch (scene) {
        case FarmScene::kSchool:
            return {"s",       "#93cdf7", "#eef8ff", "#b7df80", "#96cd5c",
                    "#86c74c", "#64a734", "#a56c38", "校友农场"};
        case FarmScene::kOldSchool:
            return {"o",       "#f3c283", "#fdf1da", "#d9b66c",        "#c59c52",
                    "#c9a748", "#a8872f", "#8f5e32", "校友农场 · 旧版"};
        case FarmScene::kFriends:
        default:
            return {"f",       "#78c6f4", "#e3f5ff", "#a9d86e", "#8cc653",
                    "#7abf41", "#5a9d2c", "#a86f3a", "好友农场"};
    }
}

// The common frame of the site's ordinary pages.
std::string SitePage(std::string_view title, std::string_view nav, std::string_view main,
                     std::string_view head = {}) {
    // Only the title is escaped here; nav, main and head go in as given, so callers escape any
    // values they put into them.
    return FillPlaceholders(pagefiles::kSiteFrameHtml, {{"title", HtmlEscape(title)},
                                                        {"style", pagefiles::kSiteCss},
                                                        {"head", head},
                                                        {"nav", nav},
                                                        {"main", main}});
}

// A page that is nothing but a picture filling the window.
std::string StagePage(std::string_view title, std::string_view content) {
    return FillPlaceholders(
        pagefiles::kStageFrameHtml,
        {{"title", HtmlEscape(title)}, {"style", pagefiles::kSiteCss}, {"content", content}});
}

// "#rrggbb" as a movie's colour.
SwfColor SwfColorOf(std::string_view hex) {
    // Offsets 1, 3 and 5 skip the leading '#': "#a86f3a" gives 168, 111 and 58. A value that is
    // not hexadecimal makes std::stoi throw.
    const auto byte = [hex](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
    };
    return {byte(1), byte(3), byte(5)};
}

std::string PortalAddress(const HostSet& hosts) {
    return HtmlEscape(hosts.Site(hosts.portalHost, "/"));
}

}  // namespace

// The old-school scene uses the autumn beds template; every scene fills its beds with the
// palette's soil colour. attributes goes in unescaped.
std::string FarmPicture(FarmScene scene, std::string_view attributes) {
    const Palette p = PaletteOf(scene);
    const std::string beds = FillPlaceholders(
        scene == FarmScene::kOldSchool ? pagefiles::kFarmBedsAutumnSvg : pagefiles::kFarmBedsSvg,
        {{"soil", p.soil}});
    // The palette key goes into the picture so that two pictures on one page keep their gradients
    // apart.
    return FillPlaceholders(pagefiles::kFarmSvg, {{"attributes", attributes},
                                                  {"key", p.key},
                                                  {"skyTop", p.skyTop},
                                                  {"skyBottom", p.skyBottom},
                                                  {"hillFar", p.hillFar},
                                                  {"hillNear", p.hillNear},
                                                  {"grassTop", p.grassTop},
                                                  {"grassBottom", p.grassBottom},
                                                  {"beds", beds},
                                                  {"label", p.label}});
}

std::string SiteStyleSheet() { return std::string(pagefiles::kSiteCss); }

std::string LoginFrameStyleSheet() { return std::string(pagefiles::kLoginCss); }

std::string FaviconSvg() { return std::string(pagefiles::kFaviconSvg); }

std::string LoginPage(const LoginPageModel& model) {
    // The extra style link and the message block are left out entirely when their fields are
    // empty.
    const std::string styleSheetLink =
        model.styleSheet.empty() ? std::string()
                                 : FillPlaceholders(pagefiles::kLoginStyleLinkHtml,
                                                    {{"address", HtmlEscape(model.styleSheet)}});
    const std::string message = model.message.empty()
                                    ? std::string()
                                    : FillPlaceholders(pagefiles::kLoginMessageHtml,
                                                       {{"message", HtmlEscape(model.message)}});
    // The page's switch only ever reveals the normal form, so a second click changes nothing.
    return FillPlaceholders(pagefiles::kLoginHtml,
                            {{"siteStyle", pagefiles::kSiteCss},
                             {"loginStyle", pagefiles::kLoginCss},
                             {"styleSheetLink", styleSheetLink},
                             {"farmName", HtmlEscape(model.farmName)},
                             {"message", message},
                             {"formAction", HtmlEscape(model.formAction)},
                             {"number", HtmlEscape(model.number)},
                             {"captchaSrc", HtmlEscape(model.captchaSrc)},
                             {"normalLogin", model.showNormalLogin ? "true" : "false"}});
}

std::string LoginSuccessPage(std::string_view nextAddress) {
    // The next address is escaped once and placed both in the page body and in its head.
    const std::string next = HtmlEscape(nextAddress);
    return SitePage("登录成功", "",
                    FillPlaceholders(pagefiles::kLoginSuccessHtml, {{"next", next}}),
                    FillPlaceholders(pagefiles::kLoginSuccessHeadHtml, {{"next", next}}));
}

namespace {

SwfMovieModel FarmMovieModel(FarmScene scene) {
    const Palette p = PaletteOf(scene);
    SwfMovieModel movie;
    // Layers: sky, far and near hills, then grass whose lower band is darker.
    movie.width = 760;
    movie.height = 560;
    movie.background = SwfColorOf(p.skyBottom);
    movie.rectangles = {
        {0, 0, 760, 200, SwfColorOf(p.skyTop)},       {0, 200, 420, 90, SwfColorOf(p.hillFar)},
        {340, 230, 420, 60, SwfColorOf(p.hillNear)},  {0, 290, 760, 270, SwfColorOf(p.grassTop)},
        {0, 470, 760, 90, SwfColorOf(p.grassBottom)},
    };
    // Three rows of four beds.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Beds sit at x 70 + 160·column and y 320 + 70·row, so the last bed, at column 3 and
            // row 2, covers x 550 to 680 and y 460 to 506, inside the grass.
            movie.rectangles.push_back(
                {70 + column * 160, 320 + row * 70, 130, 46, SwfColorOf(p.soil)});
        }
    }
    return movie;
}

}  // namespace

std::string FarmMovie(FarmScene scene) { return SwfMovie(FarmMovieModel(scene)); }

std::string FriendsFarmMovie(std::string_view gameSite) {
    SwfMovieModel movie = FarmMovieModel(FarmScene::kFriends);
    SwfTextField name;
    name.x = 20;
    name.y = 20;
    name.width = 440;
    name.height = 60;
    // The text field is bound to the movie variable farmName. FriendsFarmInfo supplies that
    // variable when it is loaded into level 0.
    name.color = SwfColorOf(kFriendsFarmNameColour);
    name.fontHeight = 40;
    name.variableName = "farmName";
    movie.textFields.push_back(name);
    const std::string site(gameSite);
    // The crops movie goes into level 1, above the farm, and the variables are loaded into level
    // 0, which is this movie itself. Both addresses are built on the given game site.
    movie.actions = {
        {SwfAction::Kind::kLoadMovieNum, site + kFriendsCropsPath, 1},
        {SwfAction::Kind::kLoadVariablesNum, site + kFriendsFarmInfoPath, 0},
    };
    return SwfMovie(movie);
}

std::string FriendsCropsMovie() {
    SwfMovieModel movie;
    movie.width = 760;
    movie.height = 560;
    // The background matches the friends farm sky so that this movie lines up with the root movie.
    movie.background = SwfColorOf(PaletteOf(FarmScene::kFriends).skyBottom);
    // A row of seedlings in each bed of the root movie (three rows of four, 130 x 46 at 70 + 160 c,
    // 320 + 70 r).
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Each seedling row is inset 15 across and 13 down inside its bed: the first is at 85,
            // 333 in the bed at 70, 320, and at 100 by 20 it fits within the 130 by 46 bed.
            movie.rectangles.push_back(
                {85 + column * 160, 333 + row * 70, 100, 20, SwfColorOf(kFriendsCropsColour)});
        }
    }
    return SwfMovie(movie);
}

std::string FriendsFarmInfo(std::string_view number) {
    // Gives URL-encoded movie variables; the farm name is the number after the word Farm, and the
    // level is always 12.
    return "farmName=" + PercentEncode("Farm " + std::string(number)) + "&level=12";
}

std::string FriendsGamePage(std::string_view movieAddress) {
    return StagePage(
        "悦禾田园 - 好友农场",
        FillPlaceholders(pagefiles::kFriendsGameHtml, {{"movie", HtmlEscape(movieAddress)}}));
}

std::string FriendsFarmSite(std::string_view gameAddress) {
    return SitePage("悦禾田园 - 好友农场", "",
                    FillPlaceholders(pagefiles::kFriendsFarmSiteHtml,
                                     {{"farm", FarmPicture(FarmScene::kFriends, "")},
                                      {"gameAddress", HtmlEscape(gameAddress)}}));
}

std::string SchoolFarmSite(std::string_view movieAddress) {
    return SitePage("悦禾田园 - 校友农场", "",
                    FillPlaceholders(pagefiles::kSchoolFarmSiteHtml,
                                     {{"farm", FarmPicture(FarmScene::kSchool, "")},
                                      {"movieAddress", HtmlEscape(movieAddress)}}));
}

std::string UserPage(std::string_view number, bool ownSpace, std::string_view gameAddress) {
    // The page title is escaped by SitePage, and the number in the body is escaped here.
    return SitePage(std::string(number) + " 的空间", "",
                    FillPlaceholders(pagefiles::kUserHtml,
                                     {{"number", HtmlEscape(number)},
                                      {"greeting", ownSpace ? "欢迎回来！今天的庄稼长得不错。"
                                                            : "来串个门，顺便看看他的农场。"},
                                      {"gameAddress", HtmlEscape(gameAddress)}}));
}

std::string PortalPage(std::string_view friendsLogin, std::string_view schoolLogin,
                       const HostSet& hosts) {
    // The portal gets the community home and school home links in its navigation bar and both
    // farms' login links in its body.
    return SitePage(
        "Lumo 门户",
        FillPlaceholders(pagefiles::kPortalNavHtml,
                         {{"friendsHome", HtmlEscape(hosts.Site(hosts.friendsHomeHost, "/"))},
                          {"schoolSite", HtmlEscape(hosts.Site(hosts.schoolHomeHost, "/"))}}),
        FillPlaceholders(pagefiles::kPortalHtml, {{"farm", FarmPicture(FarmScene::kFriends, "")},
                                                  {"friendsLogin", HtmlEscape(friendsLogin)},
                                                  {"schoolLogin", HtmlEscape(schoolLogin)}}));
}

std::string FriendsHomePage(std::string_view publisherAddress, std::string_view gameAddress,
                            const HostSet& hosts) {
    return SitePage(
        "Lumo 空间",
        FillPlaceholders(pagefiles::kFriendsHomeNavHtml, {{"portal", PortalAddress(hosts)}}),
        FillPlaceholders(pagefiles::kFriendsHomeHtml,
                         {{"farm", FarmPicture(FarmScene::kFriends, "")},
                          {"gameAddress", HtmlEscape(gameAddress)},
                          {"publisherAddress", HtmlEscape(publisherAddress)}}));
}

std::string SchoolHomePage(std::string_view farmAddress, const HostSet& hosts) {
    return SitePage(
        "Lumo 校友",
        FillPlaceholders(
            pagefiles::kSchoolHomeNavHtml,
            {{"portal", PortalAddress(hosts)},
             {"schoolIndex", HtmlEscape(hosts.Site(hosts.schoolHomeHost, "/index.php"))}}),
        FillPlaceholders(pagefiles::kSchoolHomeHtml, {{"farm", FarmPicture(FarmScene::kSchool, "")},
                                                      {"farmAddress", HtmlEscape(farmAddress)}}));
}

std::string ErrorPage(int status, std::string_view message) {
    // The status number serves both as the page title and as the heading in the body.
    return SitePage(std::to_string(status), "",
                    FillPlaceholders(pagefiles::kErrorHtml, {{"status", std::to_string(status)},
                                                             {"message", HtmlEscape(message)}}));
}

}  // namespace heronfarm
