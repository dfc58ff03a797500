/*
 * Rules for the Flash player's loads. JudgePlayerLoad decides whether an answer reaches the
 * player. It calls PolicyAllows, and through it DomainPatternMatches, only for data that the exact
 * host asked answered when that is not the movie. That is also the case NeedsPolicy reports, so
 * the caller can fetch the policy file first. LooksLikeFlashMovie checks a body's signature.
 * LoopbackRulesIn reads the engine's host resolver switch into loopback rules, and LoopbackPortFor
 * looks a host up in them so the player's loads reach the same local port.
 */
#include "panes/PlayerLoadRules.h"

#include <algorithm>

#include "common/IntegerText.h"
#include "common/SplitLine.h"
#include "common/TextRules.h"

namespace heronfarm {
namespace {

// Strips spaces and tabs only; any other whitespace stays part of a word.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Decimal 1 to 65535: "8080" gives 8080, while "0", "70000" or text ReadInteger rejects give no
// port.
std::optional<std::uint16_t> PortNumber(std::string_view text) {
    const auto value = ReadInteger(text, IntegerDigits::Decimal, OutOfRange::Fails);
    if (!value || *value < 1 || *value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

// The words of one rule, split at blanks.
std::vector<std::string_view> Words(std::string_view rule) {
    std::vector<std::string_view> words;
    while (!(rule = Trimmed(rule)).empty()) {
        const std::size_t end = std::min(rule.find(' '), rule.find('\t'));
        words.push_back(rule.substr(0, end));
        rule.remove_prefix(end == std::string_view::npos ? rule.size() : end);
    }
    return words;
}

// The engine's rule patterns are globs; a leading '*' is the only one the program writes.
bool RuleNames(std::string_view pattern, std::string_view host) {
    if (!pattern.empty() && pattern.front() == '*') {
        const std::string_view suffix = pattern.substr(1);
        return host.size() >= suffix.size() &&
               EqualsIgnoringAsciiCase(host.substr(host.size() - suffix.size()), suffix);
    }
    return EqualsIgnoringAsciiCase(pattern, host);
}

}  // namespace

// "*.example.com" with "a.example.com": the parent "example.com" is the host's suffix and the
// character before it is '.', so true; "badexample.com" ends in the parent too, but 'd' precedes
// it, so false. "*." alone is too short and is compared exactly.
bool DomainPatternMatches(std::string_view pattern, std::string_view host) {
    if (pattern.empty() || host.empty()) return false;
    if (pattern == "*") return true;
    if (pattern.size() > 2 && pattern.substr(0, 2) == "*.") {
        const std::string_view parent = pattern.substr(2);
        if (EqualsIgnoringAsciiCase(host, parent)) return true;
        return host.size() > parent.size() + 1 &&
               EqualsIgnoringAsciiCase(host.substr(host.size() - parent.size()), parent) &&
               host[host.size() - parent.size() - 1] == '.';
    }
    return EqualsIgnoringAsciiCase(pattern, host);
}

bool PolicyAllows(const CrossDomainPolicy& policy, std::string_view movieScheme,
                  std::string_view movieHost, std::string_view targetScheme) {
    // A missing or unreadable policy grants nothing.
    if (policy.state != CrossDomainPolicy::State::kRead) return false;
    // Only this case, an http movie reading an https host, needs a grant with secureOnly false;
    // otherwise any grant whose domain names the movie's host allows the load.
    const bool plainMovieReadsSecureHost = EqualsIgnoringAsciiCase(targetScheme, "https") &&
                                           !EqualsIgnoringAsciiCase(movieScheme, "https");
    return std::any_of(policy.grants.begin(), policy.grants.end(), [&](const PolicyGrant& grant) {
        return DomainPatternMatches(grant.domain, movieHost) &&
               !(plainMovieReadsSecureHost && grant.secureOnly);
    });
}

bool NeedsPolicy(const PlayerLoad& load) {
    return !load.isMovie && !load.movie.empty() && load.answered != load.movie &&
           load.answered == load.target;
}

// The order matters: a movie is handed over even after a redirect, and an answer from the movie's
// own origin needs no policy; only data from the exact host asked reaches the policy check.
PlayerLoadVerdict JudgePlayerLoad(const PlayerLoad& load, const CrossDomainPolicy& policy) {
    if (load.isMovie) return PlayerLoadVerdict::kHandOver;
    if (load.movie.empty()) {
        // What the page could read anyway, or nothing.
        return load.answered == load.page ? PlayerLoadVerdict::kHandOver
                                          : PlayerLoadVerdict::kStatusOnly;
    }
    if (load.answered == load.movie) return PlayerLoadVerdict::kHandOver;
    if (load.answered != load.target) return PlayerLoadVerdict::kRefusedRedirect;
    return PolicyAllows(policy, load.movieScheme, load.movieHost, load.answeredScheme)
               ? PlayerLoadVerdict::kHandOver
               : PlayerLoadVerdict::kRefusedByPolicy;
}

// At least the 8-byte header (three signature bytes, the version byte and a 4-byte length); a zero
// version byte is rejected.
bool LooksLikeFlashMovie(std::string_view bytes) {
    if (bytes.size() < 8) return false;
    const std::string_view signature = bytes.substr(0, 3);
    return (signature == "FWS" || signature == "CWS" || signature == "ZWS") && bytes[3] != '\0';
}

std::vector<LoopbackRule> LoopbackRulesIn(std::string_view flags) {
    constexpr std::string_view kSwitch = "--host-resolver-rules=";
    std::vector<LoopbackRule> rules;
    for (std::size_t at = flags.find(kSwitch); at != std::string_view::npos;
         at = flags.find(kSwitch, at + 1)) {
        std::string_view value = flags.substr(at + kSwitch.size());
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            value = value.substr(0, value.find('"'));
        }
        for (const std::string& rule : SplitLine(std::string(value), ',')) {
            const std::vector<std::string_view> words = Words(rule);
            // Only three-word MAP rules count; other rule kinds and MAP rules with another word
            // count are passed over.
            if (words.size() != 3 || !EqualsIgnoringAsciiCase(words[0], "MAP")) continue;
            const std::string_view target = words[2];
            constexpr std::string_view kLoopback = "127.0.0.1:";
            // A target that is not the loopback address with a valid port leaves the host to
            // resolve as usual, so no rule is kept for it.
            if (target.substr(0, kLoopback.size()) != kLoopback) continue;
            if (const auto port = PortNumber(target.substr(kLoopback.size()))) {
                rules.push_back({AsciiLower(words[1]), *port});
            }
        }
    }
    return rules;
}

std::optional<std::uint16_t> LoopbackPortFor(const std::vector<LoopbackRule>& rules,
                                             std::string_view host, int port) {
    // A "host:port" rule must equal the lower-cased host and port exactly: host "A.test" with port
    // 8080 matches "a.test:8080". Rules without a colon match the host alone through RuleNames,
    // and the first matching rule in order wins.
    const std::string withPort = AsciiLower(host) + ":" + std::to_string(port);
    for (const LoopbackRule& rule : rules) {
        if (rule.pattern == withPort) return rule.port;
        if (rule.pattern.find(':') == std::string::npos && RuleNames(rule.pattern, host)) {
            return rule.port;
        }
    }
    return std::nullopt;
}

}  // namespace heronfarm
