#pragma once

#include "panes/AddressSet.h"

namespace heronfarm::testing {

// A host map that renames every role: not one built-in name may survive in what it gives.
inline HostSet RenamedHosts() {
    HostSet h;
    h.loginHost = "login.farm.test";
    h.staticHost = "static.farm.test";
    h.friendsGameHost = "fgame.farm.test";
    h.schoolMovieHost = "movie.farm.test";
    h.schoolGameHost = "sgame.farm.test";
    h.portalHost = "portal.farm.test";
    h.friendsUserHost = "fuser.farm.test";
    h.schoolHomeHost = "shome.farm.test";
    h.friendsHomeHost = "fhome.farm.test";
    h.cookieDomain = "farm.test";
    h.publisherNumber = "31337";
    return h;
}

}  // namespace heronfarm::testing
