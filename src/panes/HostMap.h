#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "panes/AddressSet.h"

namespace heronfarm {

// A host map ("Hosts.ini"): one "[Hosts]" section whose keys replace parts of the built-in host
// set; keys left out keep their built-in value; a key may appear once. The file is UTF-8 (with or
// without a byte order mark), UTF-16 with a byte order mark, or GBK. Keys and the scheme are
// compared without regard to ASCII case. The hosts may carry a port ("login.farm.test:8080") and
// may be internationalised names, kept in their ASCII form; the port of the scheme is dropped.
// Keys:
//   LoginHost        the login pages of both farms
//   StaticHost       login page styles and the older school-mates movie
//   FriendsGameHost  the friends farm game page
//   SchoolMovieHost  the school-mates game movie
//   SchoolGameHost   the school-mates farm a login ends on
//   PortalHost       the portal a failed login ends on
//   FriendsUserHost  the friends farm a login ends on
//   SchoolHomeHost   the school-mates home page
//   FriendsHomeHost  the friends home page
//   CookieDomain     the domain the login cookie is set on (no port; a leading dot is dropped)
//   PublisherNumber  the publisher's account number (digits)
//   Scheme           http or https
inline constexpr const char* kHostMapFileName = "Hosts.ini";
inline constexpr const char* kHostMapSection = "Hosts";

struct HostMapResult {
    HostSet hosts;      // the built-in set whole when `error` is set
    std::string error;  // empty when the map was read; else names the file, line and key
};

// Reads a map file's bytes (see DecodeMapText); `fileName` only names it in messages.
HostMapResult ParseHostMap(std::string_view bytes, const std::string& fileName);
// Reads the file; one that cannot be read is an error.
HostMapResult ReadHostMap(const std::filesystem::path& path);

// Letters, digits, hyphens and dots; labels of 1 to 63 characters, none starting or ending with a
// hyphen; no scheme, path or port.
bool IsValidHostName(std::string_view name);

// The ASCII form of a host name: ASCII letters in lower case, and each label that holds other
// characters as "xn--" and its Punycode; the ideographic full stops separate labels too. Empty
// when `name` is not UTF-8 or the result is not a valid host name.
std::string AsciiHostName(std::string_view name);

// A map file's bytes as UTF-8 text: a byte order mark names UTF-8 or UTF-16 (and goes); text
// without one is UTF-8 when it is valid UTF-8, else GBK.
std::string DecodeMapText(std::string_view bytes);

// One line per role ("LoginHost=ptlogin.lumo.example"), then the addresses derived from them.
std::string DescribeHostSet(const HostSet& hosts);

}  // namespace heronfarm
