#pragma once

#include <string>
#include <string_view>

#include "panes/AddressSet.h"

namespace heronfarm {

enum class FarmScene { kFriends, kSchool, kOldSchool };

// The farm field as inline SVG that scales with its box; `attributes` go on the <svg> element.
std::string FarmPicture(FarmScene scene, std::string_view attributes);

std::string SiteStyleSheet();
// The login frame's style sheet that the login addresses name.
std::string LoginFrameStyleSheet();
std::string FaviconSvg();

struct LoginPageModel {
    std::string farmName;    // shown in the box head, e.g. 好友农场
    std::string formAction;  // the request target to post to, unescaped
    std::string styleSheet;  // an extra style sheet address, or empty
    std::string captchaSrc;  // the captcha picture's address, unescaped
    std::string message;     // shown above the form when not empty
    std::string number;      // put back into the number field
    bool showNormalLogin = false;
};
// The box `login`, the switch `label_switch_normal` and the inputs `u`, `p`, `verifycode`.
std::string LoginPage(const LoginPageModel& model);

std::string LoginSuccessPage(std::string_view nextAddress);
// The friends farm as a small Flash movie (SWF bytes), and the school-mates farms' movies.
std::string FarmMovie(FarmScene scene);
// The friends farm's movie as deployed: the farm, its name in a text field, and the loads of the
// crops and of the farm's variables from the game site `gameSite` ("http://host[:port]").
std::string FriendsFarmMovie(std::string_view gameSite);
// The friends farm is deployed like a real service: its movie comes from the static host, and
// the movie loads the beds' crops (a second movie, at level 1) and the farm's variables from the
// game host.
inline constexpr const char* kFriendsMoviePath = "/dorvane/game/friends/farm.swf";  // static host
inline constexpr const char* kFriendsCropsPath = "/farm/crops.swf";                 // game host
inline constexpr const char* kFriendsFarmInfoPath = "/farm/info";                   // game host
inline constexpr const char* kFriendsCropsColour = "#3f9a2b";
inline constexpr const char* kFriendsFarmNameColour = "#7b2d12";
// The crops drawn over the beds of the friends movie; the stage's background is not drawn.
std::string FriendsCropsMovie();
// The variables the friends movie shows: its farm's name, for the logged-in `number`.
std::string FriendsFarmInfo(std::string_view number);
// The game alone: the Flash object `myContent` playing the movie at `movieAddress`.
std::string FriendsGamePage(std::string_view movieAddress);
std::string FriendsFarmSite(std::string_view gameAddress);
std::string SchoolFarmSite(std::string_view movieAddress);
std::string UserPage(std::string_view number, bool ownSpace, std::string_view gameAddress);
// The pages below link to the hosts of `hosts`.
std::string PortalPage(std::string_view friendsLogin, std::string_view schoolLogin,
                       const HostSet& hosts = HostSet::BuiltIn());
std::string FriendsHomePage(std::string_view publisherAddress, std::string_view gameAddress,
                            const HostSet& hosts = HostSet::BuiltIn());
std::string SchoolHomePage(std::string_view farmAddress, const HostSet& hosts = HostSet::BuiltIn());
std::string ErrorPage(int status, std::string_view message);

}  // namespace heronfarm
