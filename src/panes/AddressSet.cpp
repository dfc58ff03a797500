/*
 * Derives the panes' fixed addresses and status markers from a HostSet, and tells whether an
 * address is on a given host. Each address is put together with HostSet::Site, so a changed scheme
 * or host map changes every address that names that host. The login addresses carry their return
 * targets percent-encoded inside the query.
 */
#include "panes/AddressSet.h"

#include "common/TextRules.h"

namespace heronfarm {

bool IsAddressOnHost(std::string_view address, std::string_view host) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string scheme = AsciiLower(address.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = address.substr(schemeEnd + 3);
    // With no "/", "?" or "#", the whole rest is the authority.
    std::string authority = AsciiLower(rest.substr(0, rest.find_first_of("/?#")));
    // An authority with user info is refused outright instead of being split at "@".
    if (authority.find('@') != std::string::npos) return false;
    const std::string ownPort = scheme == "https" ? ":443" : ":80";
    if (authority.ends_with(ownPort)) authority.resize(authority.size() - ownPort.size());
    // An empty authority never matches, even when host is empty.
    return !authority.empty() && authority == host;
}

AddressSet AddressSet::Build(const HostSet& hosts) {
    const HostSet& h = hosts;
    const std::string& stat = h.staticHost;
    // The scheme as it appears percent-encoded inside a query.
    const std::string encoded = h.scheme + "%3A%2F%2F";
    AddressSet set;
    // The panes compare these strings whole and case-sensitively, so every escape here, encoded or
    // not, must stay spelled exactly as it is.
    set.loginUrlFriends =
        h.Site(h.loginHost) +
        "/cgi-bin/login?link_target=blank&appid=15000101&hide_title_bar=1&s_url=" + encoded + stat +
        "%2Fdorvane%2Fv5%2Floginsucc.html%3fpara%3dizone&f_url=loginerroralert&target=" +
        "top&qlogin_jumpname=jump&qlogin_param=u1%3D" + h.Site(h.friendsGameHost) +
        "%2F%3Ftpl%3Donlyflash&css=" + h.scheme + "%3A//" + stat +
        "//dorvane_v5/izone/css/login_iframe.css";
    // Here s_url encodes only the scheme's "://"; the school game host follows as plain text.
    set.loginUrlSchool =
        h.Site(h.loginHost) +
        "/cgi-bin/"
        "login?appid=15000102&hide_title_bar=1&qlogin_jumpname=xiaoyou_qlogin&s_url=" +
        encoded + h.schoolGameHost + "&css=" + h.Site(stat) +
        "//dorvane_v5/izone/css/login_iframe.css";
    set.gamePageFriends = h.Site(h.friendsGameHost, "/?tpl=onlyflash");
    set.gameMovieSchool = h.Site(h.schoolMovieHost, "/sunacre/sunacre.swf?ver=inu44");
    set.oldGameMovieSchool = h.Site(stat, "/dorvane/third/sunacre/sunacre.swf?v=inu5");
    set.friendsHomePage = h.Site(h.friendsHomeHost);
    set.schoolHomePage = h.Site(h.schoolHomeHost);
    return set;
}

// Brace order follows the fields: the portal marker is the bare site, the next two end in "/", and
// the school index ends in "/index.php".
StatusMarkers StatusMarkers::Build(const HostSet& hosts) {
    const HostSet& h = hosts;
    return {h.Site(h.portalHost), h.Site(h.friendsUserHost, "/"), h.Site(h.schoolGameHost, "/"),
            h.Site(h.schoolHomeHost, "/index.php")};
}

}  // namespace heronfarm
