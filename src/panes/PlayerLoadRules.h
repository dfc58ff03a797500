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

// One answer to a load of the player, in origins ("scheme://host:port").
struct PlayerLoad {
    std::string page;   // the page whose player asked
    std::string movie;  // the page's movie; empty before the page got one
    std::string movieScheme;
    std::string movieHost;
    std::string target;    // asked for
    std::string answered;  // answered, after redirects
    std::string answeredScheme;
    bool isMovie = false;  // a Flash movie came back
};

enum class PlayerLoadVerdict {
    kHandOver,         // the answer goes to the player
    kStatusOnly,       // its status only: the page has no movie and may not read the body
    kRefusedByPolicy,  // data the answering host's policy does not grant the movie
    kRefusedRedirect,  // data that came from another host than the one asked
};

// Whether judging `load` needs the answering host's policy file.
bool NeedsPolicy(const PlayerLoad& load);

// What becomes of `load`; `policy` is the answering host's when NeedsPolicy says so.
PlayerLoadVerdict JudgePlayerLoad(const PlayerLoad& load, const CrossDomainPolicy& policy);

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
