/*
 * Tests the pure rules that decide what an embedded player's loads may receive. The rules cover
 * host pattern matching, cross-domain policy grants by domain and scheme, and the verdict for each
 * load and its answer. They also cover recognising a movie by its leading bytes and reading
 * loopback host-mapping rules out of engine command-line flags. Each test feeds a table of cases
 * through one function and names the failing case in the message.
 */
#include "panes/PlayerLoadRules.h"

#include <gtest/gtest.h>

namespace heronfarm {
namespace {

// An exact pattern matches case-insensitively. "*" matches any host. "*.d" matches d itself and
// any depth of subdomain, but not names that merely end in or start with d's text. A bare domain
// does not cover its subdomains, and an empty pattern matches nothing.
TEST(PlayerLoadRules, DomainPatterns) {
    struct Case {
        const char* pattern;
        const char* host;
        bool matches;
    } const cases[] = {
        {"static.farm.test", "static.farm.test", true},
        {"static.farm.test", "STATIC.Farm.test", true},
        {"static.farm.test", "other.farm.test", false},
        {"*", "anything.example", true},
        {"*.farm.test", "farm.test", true},
        {"*.farm.test", "a.b.farm.test", true},
        {"*.farm.test", "evilfarm.test", false},
        {"*.farm.test", "farm.test.evil", false},
        {"farm.test", "static.farm.test", false},
        {"", "farm.test", false},
        {"127.0.0.1", "127.0.0.1", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DomainPatternMatches(c.pattern, c.host), c.matches)
            << c.pattern << " / " << c.host;
    }
}

TEST(PlayerLoadRules, PolicyGrantsByDomainAndScheme) {
    CrossDomainPolicy policy;
    policy.state = CrossDomainPolicy::State::kRead;
    // The bool of a grant decides whether a plain http movie may take data from an https target.
    // The true grant refuses it and the false one allows it, while same-scheme loads pass either
    // way.
    policy.grants = {{"static.farm.test", true}, {"*.open.test", false}};
    struct Case {
        const char* movieScheme;
        const char* movieHost;
        const char* targetScheme;
        bool allowed;
    } const cases[] = {
        {"http", "static.farm.test", "http", true},
        {"https", "static.farm.test", "https", true},
        // An https host's data goes to a plain http movie only where the grant says so.
        {"http", "static.farm.test", "https", false},
        {"http", "a.open.test", "https", true},
        {"http", "other.farm.test", "http", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolicyAllows(policy, c.movieScheme, c.movieHost, c.targetScheme), c.allowed)
            << c.movieScheme << "://" << c.movieHost << " -> " << c.targetScheme;
    }

    // A policy that is missing or unreadable allows nothing, even with grants copied in. A read
    // policy with no grants allows nothing either.
    for (const auto state :
         {CrossDomainPolicy::State::kMissing, CrossDomainPolicy::State::kUnreadable}) {
        CrossDomainPolicy unread = policy;
        unread.state = state;
        EXPECT_FALSE(PolicyAllows(unread, "http", "static.farm.test", "http"));
    }
    EXPECT_FALSE(PolicyAllows(CrossDomainPolicy{CrossDomainPolicy::State::kRead, {}}, "http",
                              "static.farm.test", "http"));
}

TEST(PlayerLoadRules, WhatThePlayerGetsOfEachAnswer) {
    const std::string page = "http://farm.test:80";
    const std::string movie = "http://static.test:80";
    const std::string other = "http://other.test:80";
    CrossDomainPolicy grants{CrossDomainPolicy::State::kRead, {{"static.test", true}}};
    CrossDomainPolicy grantsNobody{CrossDomainPolicy::State::kRead, {{"else.test", true}}};
    const CrossDomainPolicy missing;
    using V = PlayerLoadVerdict;
    struct Case {
        const char* what;
        std::string movie, target, answered;
        bool isMovie;
        const CrossDomainPolicy* policy;
        bool needsPolicy;
        V verdict;
    } const cases[] = {
        {"the root movie, from any host", "", movie, movie, true, &missing, false, V::kHandOver},
        {"not a movie, before there is one", "", other, other, false, &missing, false,
         V::kStatusOnly},
        {"the page's own host, before a movie", "", page, page, false, &missing, false,
         V::kHandOver},
        {"a movie at a level, from a host without policy", movie, other, other, true, &missing,
         false, V::kHandOver},
        {"data of the movie's own host", movie, movie, movie, false, &missing, false, V::kHandOver},
        {"data of a host that grants the movie", movie, page, page, false, &grants, true,
         V::kHandOver},
        {"data of a host without policy, the page's host too", movie, page, page, false, &missing,
         true, V::kRefusedByPolicy},
        {"data of a host granting others", movie, page, page, false, &grantsNobody, true,
         V::kRefusedByPolicy},
        {"data redirected to another host", movie, page, other, false, &grants, false,
         V::kRefusedRedirect},
        {"data redirected to the movie's host", movie, page, movie, false, &missing, false,
         V::kHandOver},
    };
    // Every load uses the same page and the movie scheme and host "http"/"static.test". Only the
    // loaded movie, target, answering address and movie flag vary per case.
    for (const Case& c : cases) {
        const PlayerLoad load{page,     c.movie,    "http", "static.test",
                              c.target, c.answered, "http", c.isMovie};
        EXPECT_EQ(NeedsPolicy(load), c.needsPolicy) << c.what;
        EXPECT_EQ(JudgePlayerLoad(load, *c.policy), c.verdict) << c.what;
    }
}

// The signature must open the data and be followed by more header bytes. The three letters alone,
// or inside other text, do not count.
TEST(PlayerLoadRules, FlashMovieSignatures) {
    using namespace std::string_literals;
    EXPECT_TRUE(LooksLikeFlashMovie("FWS\x0a\x20\x00\x00\x00"s));
    EXPECT_TRUE(LooksLikeFlashMovie("CWS\x09\x20\x00\x00\x00"s));
    EXPECT_TRUE(LooksLikeFlashMovie("ZWS\x0d\x20\x00\x00\x00"s));
    EXPECT_FALSE(LooksLikeFlashMovie("farmName=Heron"));
    EXPECT_FALSE(LooksLikeFlashMovie("FWS"));
    EXPECT_FALSE(LooksLikeFlashMovie("<html><body>FWS</body></html>"));
}

TEST(PlayerLoadRules, LoopbackRulesFromEngineFlags) {
    const auto rules = LoopbackRulesIn(
        R"(--disable-gpu --host-resolver-rules="MAP Game.farm.test 127.0.0.1:4711,MAP login.farm.test:8080 127.0.0.1:4711, MAP *.cdn.test 127.0.0.1:99,MAP far.test 10.0.0.1:80,EXCLUDE x.test,MAP bad.test 127.0.0.1:notaport" --other)");
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].pattern, "game.farm.test");

    // A rule with a port (login.farm.test:8080) matches only that port. The wildcard *.cdn.test
    // maps its subdomains to 99.
    struct Case {
        const char* host;
        int port;
        std::optional<std::uint16_t> local;
    } const cases[] = {
        {"game.farm.test", 80, 4711},
        {"GAME.farm.test", 8080, 4711},  // a rule without a port names every port
        {"login.farm.test", 8080, 4711},
        {"login.farm.test", 80, std::nullopt},
        {"a.cdn.test", 80, 99},
        {"far.test", 80, std::nullopt},
        {"bad.test", 80, std::nullopt},
        {"unknown.test", 80, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoopbackPortFor(rules, c.host, c.port), c.local) << c.host << ":" << c.port;
    }

    // As one argument of a command line, with blanks and without quotes.
    EXPECT_EQ(LoopbackRulesIn("--host-resolver-rules=MAP a.test 127.0.0.1:5,MAP b.test 127.0.0.1:6")
                  .size(),
              2u);
    // Flags without --host-resolver-rules give no rules.
    EXPECT_TRUE(LoopbackRulesIn("--disable-gpu").empty());
}

}  // namespace
}  // namespace heronfarm
