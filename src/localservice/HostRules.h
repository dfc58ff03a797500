#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panes/AddressSet.h"

namespace heronfarm {

// Chromium's host resolver rules that send each of the nine hosts of `hosts`, and nothing else,
// to the local service: "MAP <host> 127.0.0.1:<port>" joined by commas.
std::string HostResolverRules(std::uint16_t port, const HostSet& hosts = HostSet::BuiltIn());

// The one Chromium argument to pass after --webEngineArgs: "--host-resolver-rules=<rules>".
// Qt WebEngine 6.4 ignores --webEngineArgs while QTWEBENGINE_CHROMIUM_FLAGS is set.
std::string HostResolverRulesArgument(std::uint16_t port,
                                      const HostSet& hosts = HostSet::BuiltIn());

// The value for QTWEBENGINE_CHROMIUM_FLAGS: the existing flags plus the host mapping, quoted
// because Qt WebEngine splits that variable at blanks outside double quotes.
std::string ChromiumFlagsWithHostRules(std::string_view existingFlags, std::uint16_t port,
                                       const HostSet& hosts = HostSet::BuiltIn());

}  // namespace heronfarm
