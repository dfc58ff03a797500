#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace heronfarm {

// What the Flash player may load for a movie, by the rules movies were written for: a movie
// from any host may be shown, data only from the movie's own origin or from a host whose
// /crossdomain.xml grants the movie's domain.

// One <allow-access-from> of a policy file.
struct PolicyGrant {
    std::string domain;      // "*", "*.example.com" or an exact host name
    bool secureOnly = true;  // an https host grants http movies only when secure="false"
};

struct CrossDomainPolicy {
    enum class State { kMissing, kUnreadable, kRead };
    State state = State::kMissing;
    std::vector<PolicyGrant> grants;
};

// Whether `pattern` of a grant names `host` (ASCII case ignored). "*.example.com" names
// example.com and every host under it; "*" names every host.
bool DomainPatternMatches(std::string_view pattern, std::string_view host);

// Whether `policy`, served by a host reached over `targetScheme`, lets a movie loaded over
// `movieScheme` from `movieHost` read that host's data.
bool PolicyAllows(const CrossDomainPolicy& policy, std::string_view movieScheme,
                  std::string_view movieHost, std::string_view targetScheme);

// Whether `bytes` begin like a Flash movie file (uncompressed, zlib or LZMA).
bool LooksLikeFlashMovie(std::string_view bytes);

// A "MAP <host[:port]> 127.0.0.1:<port>" rule that the browser engine was given, so that the
// player's own loads reach the same local service as the engine's.
struct LoopbackRule {
    std::string pattern;  // "*", "*.suffix", "host" or "host:port", lower case
    std::uint16_t port = 0;
};

// The loopback MAP rules in a command line or in QTWEBENGINE_CHROMIUM_FLAGS; rules of other
// kinds or to other addresses are left out, since such a host then resolves as usual.
std::vector<LoopbackRule> LoopbackRulesIn(std::string_view flags);

// The local port for `host` (with `port`, the address's own port), by the first rule that
// names it.
std::optional<std::uint16_t> LoopbackPortFor(const std::vector<LoopbackRule>& rules,
                                             std::string_view host, int port);

}  // namespace heronfarm
