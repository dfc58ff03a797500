/*
 * Checks the text helpers of the local web service, the resolver rules that send game hosts to the
 * loopback port, and the captcha. Each test feeds literal inputs and compares exact outputs, so
 * the cases also record how edge cases behave: broken escapes, duplicate or empty names, trailing
 * dots, default ports and refused addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "localservice/Captcha.h"
#include "localservice/HostRules.h"
#include "localservice/WebText.h"
#include "panes/AddressSet.h"

namespace heronfarm {
namespace {

TEST(WebText, EscapesEverythingThatCouldLeaveTextOrAttribute) {
    // All five characters that can end text or a quoted attribute are replaced, the ampersand
    // included, and non-ASCII text passes through unchanged.
    EXPECT_EQ(HtmlEscape("<a href=\"x\" title='y'>&</a>农场"),
              "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;农场");
}

TEST(WebText, PlaceholdersTakeTheirValuesOnce) {
    struct Case {
        const char* text;
        std::string out;
    };
    // Values go in raw, so "x&amp;" is not escaped a second time; a name that is not in the map, a
    // brace pair left open and an empty pair all stay exactly as written.
    for (const Case& c : {
             Case{"<p>{{a}}</p>{{b}}", "<p>x&amp;</p>{{a}}"},  // a value is not searched again
             Case{"{{a}}{{a}}", "x&amp;x&amp;"},
             Case{"{{unknown}} {{b", "{{unknown}} {{b"},
             Case{"{a}} }} {{", "{a}} }} {{"},
             Case{"{{}}", "{{}}"},
             Case{"", ""},
         }) {
        EXPECT_EQ(FillPlaceholders(c.text, {{"a", "x&amp;"}, {"b", "{{a}}"}}), c.out) << c.text;
    }
}

TEST(WebText, PercentDecodingLeavesBrokenEscapesAlone) {
    struct Case {
        const char* in;
        bool form;
        std::string out;
    };
    // A plus sign becomes a space only when form is true, and hex digits of either case decode. An
    // escape that is cut short or is not hex stays literal and decoding carries on after it, so
    // "%zz%41" gives "%zzA". Escaped UTF-8 bytes join back into one character.
    for (const Case& c :
         {Case{"http%3A%2F%2Fa%3fb%3dc", false, "http://a?b=c"}, Case{"a+b%2B", true, "a b+"},
          Case{"a+b", false, "a+b"}, Case{"%E5%86%9C", false, "农"}, Case{"100%", false, "100%"},
          Case{"%4", false, "%4"}, Case{"%zz%41", false, "%zzA"}}) {
        EXPECT_EQ(PercentDecode(c.in, c.form), c.out) << c.in;
    }
    // Encoding and then decoding gives back spaces, slashes, query signs and non-ASCII text, and
    // digits are left unescaped.
    EXPECT_EQ(PercentDecode(PercentEncode("a b/农?&=")), "a b/农?&=");
    EXPECT_EQ(PercentEncode("12345"), "12345");
}

TEST(WebText, FormAndCookiePairsInOrder) {
    // Pairs keep their order and their duplicates. A piece without "=" gets an empty value, an
    // empty name is kept, and values are percent-decoded.
    const ParamList form = ParseForm("u=886&p=&flag&=x&s_url=http%3A%2F%2Fa%2F&u=2");
    EXPECT_EQ(
        form,
        (ParamList{
            {"u", "886"}, {"p", ""}, {"flag", ""}, {"", "x"}, {"s_url", "http://a/"}, {"u", "2"}}));
    // With a duplicated name the first value wins, so this gives 886 and not 2.
    EXPECT_EQ(FindParam(form, "u"), "886");
    EXPECT_EQ(FindParam(form, "missing"), std::nullopt);

    // Names and values are trimmed and empty pieces are dropped, but values stay percent-encoded.
    EXPECT_EQ(ParseCookies(" a=1;b = 2 ; ;c=x%3D"),
              (ParamList{{"a", "1"}, {"b", "2"}, {"c", "x%3D"}}));
}

TEST(WebText, HostAndTargetParts) {
    // The host is trimmed, lowercased and stripped of its port and of any trailing dot; a
    // bracketed IPv6 literal is kept whole.
    EXPECT_EQ(HostOfHeader(" PTLOGIN.Lumo.Example:8080 "), "ptlogin.lumo.example");
    EXPECT_EQ(HostOfHeader("farm.space.lumo.example."), "farm.space.lumo.example");
    EXPECT_EQ(HostOfHeader("[::1]"), "[::1]");
    // The trailing dot is removed from in front of the port; port 80 is dropped and 8080 is kept.
    EXPECT_EQ(HostAndPortOfHeader(" Login.Farm.Test.:8080 "), "login.farm.test:8080");
    EXPECT_EQ(HostAndPortOfHeader("login.farm.test:80"), "login.farm.test");
    EXPECT_EQ(HostAndPortOfHeader("login.farm.test"), "login.farm.test");
    EXPECT_EQ(HostAndPortOfHeader("[::1]"), "[::1]");

    // A run of slashes in the path folds into one. Only the first "?" splits the target, so the
    // second one stays in the query.
    const TargetParts parts = SplitTarget("//dorvane_v5//izone/css/login_iframe.css?a=1?b");
    EXPECT_EQ(parts.path, "/dorvane_v5/izone/css/login_iframe.css");
    EXPECT_EQ(parts.query, "a=1?b");
    EXPECT_EQ(SplitTarget("/?tpl=onlyflash").path, "/");
}

TEST(WebText, OnlyPlainWebAddressesParse) {
    struct Case {
        const char* in;
        const char* host;  // nullptr: refused
        const char* rest;
    };
    // Only http and https are accepted, in any case, and only with a non-empty host and no user
    // part; host is lowercased and never carries the :80. A missing path becomes "/" in front of
    // the query. Other schemes, scheme-relative input, a non-numeric port and CR LF are all
    // refused.
    for (const Case& c : {Case{"http://farm.school.lumo.example", "farm.school.lumo.example", "/"},
                          Case{"HTTP://A.Lumo.Example:80/x?y#z", "a.lumo.example", "/x?y#z"},
                          Case{"https://a.example?q", "a.example", "/?q"},
                          Case{"javascript:alert(1)", nullptr, nullptr},
                          Case{"//a.lumo.example/", nullptr, nullptr},
                          Case{"http://evil.example@lumo.example/", nullptr, nullptr},
                          Case{"http://a.lumo.example:80x/", nullptr, nullptr},
                          Case{"http://a.lumo.example/\r\nSet-Cookie:", nullptr, nullptr},
                          Case{"http:///path", nullptr, nullptr}}) {
        const auto address = ParseWebAddress(c.in);
        if (!c.host) {
            EXPECT_FALSE(address) << c.in;
            continue;
        }
        ASSERT_TRUE(address) << c.in;
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->rest, c.rest);
    }
    // A host counts as under a domain when it equals the domain or ends in a dot followed by it; a
    // plain prefix or suffix match is not enough.
    EXPECT_TRUE(IsHostUnder("lumo.example", "lumo.example"));
    EXPECT_TRUE(IsHostUnder("farm.space.lumo.example", "lumo.example"));
    EXPECT_FALSE(IsHostUnder("evillumo.example", "lumo.example"));
    EXPECT_FALSE(IsHostUnder("lumo.example.evil", "lumo.example"));
}

TEST(HostRules, MapEveryLumoHostAndNothingElseToTheLocalPort) {
    const std::string argument = HostResolverRulesArgument(8123);
    const std::string prefix = "--host-resolver-rules=";
    ASSERT_EQ(argument.rfind(prefix, 0), 0u);
    std::string rules = argument.substr(prefix.size());
    EXPECT_EQ(rules, HostResolverRules(8123));

    std::vector<std::string> mapped;
    while (!rules.empty()) {
        const std::size_t comma = rules.find(',');
        const std::string rule = rules.substr(0, comma);
        ASSERT_EQ(rule.rfind("MAP ", 0), 0u) << rule;
        ASSERT_TRUE(rule.ends_with(" 127.0.0.1:8123")) << rule;
        mapped.push_back(rule.substr(4, rule.size() - 4 - 15));
        rules = comma == std::string::npos ? "" : rules.substr(comma + 1);
    }
    std::vector<std::string> expected(std::begin(LumoHosts::kAll), std::end(LumoHosts::kAll));
    // Sorting both lists makes the check ignore rule order, yet it still catches a host that is
    // missing, extra or mapped twice.
    std::sort(mapped.begin(), mapped.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(mapped, expected);
    EXPECT_EQ(expected.size(), 9u);
}

TEST(HostRules, FollowAHostMap) {
    HostSet hosts;
    hosts.loginHost = "login.farm.test";
    hosts.portalHost = "portal.farm.test";
    const std::string rules = HostResolverRules(80, hosts);
    EXPECT_EQ(rules.rfind("MAP login.farm.test 127.0.0.1:80,MAP imgcache.lumo.example", 0), 0u)
        << rules;
    EXPECT_NE(rules.find(",MAP portal.farm.test 127.0.0.1:80,"), std::string::npos) << rules;
    EXPECT_EQ(rules.find("ptlogin"), std::string::npos) << rules;
    EXPECT_EQ(rules.find("www.lumo"), std::string::npos) << rules;
}

TEST(HostRules, EnvironmentFlagsKeepWhatWasThereAndQuoteTheRules) {
    const std::string rules = "--host-resolver-rules=\"" + HostResolverRules(80) + "\"";
    // The rules are quoted and joined to the existing flags with one space; a trailing space is
    // not doubled.
    EXPECT_EQ(ChromiumFlagsWithHostRules("", 80), rules);
    EXPECT_EQ(ChromiumFlagsWithHostRules("--no-sandbox", 80), "--no-sandbox " + rules);
    EXPECT_EQ(ChromiumFlagsWithHostRules("--no-sandbox ", 80), "--no-sandbox " + rules);
}

TEST(Captcha, CodesComeFromTheAlphabetAndMatchLoosely) {
    // Seeds at both ends of the 64-bit range still give a code of fixed length drawn only from the
    // alphabet, and a given code always draws the same picture.
    for (std::uint64_t random : {0ull, 1ull, 123456789ull, ~0ull}) {
        const std::string code = MakeCaptchaCode(random);
        ASSERT_EQ(code.size(), kCaptchaLength);
        EXPECT_EQ(code.find_first_not_of(kCaptchaAlphabet), std::string::npos) << code;
        EXPECT_EQ(CaptchaSvg(code), CaptchaSvg(code)) << "the picture of a code never changes";
    }
    EXPECT_NE(MakeCaptchaCode(1), MakeCaptchaCode(2));
    // Matching ignores letter case and surrounding whitespace but not length, and two empty
    // strings do not match.
    EXPECT_TRUE(CaptchaMatches("AB3K", " ab3k\t"));
    EXPECT_FALSE(CaptchaMatches("AB3K", "AB3"));
    EXPECT_FALSE(CaptchaMatches("AB3K", "AB3KK"));
    EXPECT_FALSE(CaptchaMatches("", ""));

    const std::string svg = CaptchaSvg("<&\">");
    EXPECT_EQ(svg.find("<&"), std::string::npos) << "only alphabet letters are drawn";
}

}  // namespace
}  // namespace heronfarm
