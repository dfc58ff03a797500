#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "panes/HostMap.h"

namespace heronfarm {
namespace {

TEST(HostMap, GoodMapsReplaceOnlyTheKeysTheyName) {
    struct Case {
        const char* name;
        const char* text;
        HostSet expected;
    };
    HostSet login;
    login.loginHost = "login.farm.test";
    HostSet all;
    all.loginHost = "a.test";
    all.staticHost = "b.test";
    all.friendsGameHost = "c.test";
    all.schoolMovieHost = "d.test";
    all.schoolGameHost = "e.test";
    all.portalHost = "f.test";
    all.friendsUserHost = "g.test";
    all.schoolHomeHost = "h.test";
    all.friendsHomeHost = "i.test";
    all.cookieDomain = "test";
    all.publisherNumber = "42";
    all.scheme = "https";
    const Case cases[] = {
        {"empty file", "", HostSet::BuiltIn()},
        {"section only", "[Hosts]\r\n", HostSet::BuiltIn()},
        {"one host, blanks, comments and key case",
         "; a comment\n# another\n [ hosts ] \n\n  loginhost =  login.farm.test  \n", login},
        {"every key",
         "[Hosts]\nLoginHost=a.test\nStaticHost=b.test\nFriendsGameHost=c.test\n"
         "SchoolMovieHost=d.test\nSchoolGameHost=e.test\nPortalHost=f.test\n"
         "FriendsUserHost=g.test\nSchoolHomeHost=h.test\nFriendsHomeHost=i.test\n"
         "CookieDomain=test\nPublisherNumber=42\nScheme=https\n",
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostMapResult r = ParseHostMap(c.text, "Hosts.ini");
        EXPECT_EQ(r.error, "");
        EXPECT_TRUE(r.hosts == c.expected);
    }
}

TEST(HostMap, BadMapsNameFileLineAndKeyAndChangeNothing) {
    struct Case {
        const char* text;
        std::string error;
    };
    const std::string tail = "; the built-in host set is used";
    const Case cases[] = {
        {"[Hosts]\nLoginHost=a.test\nLogonHost=b.test\n",
         "my.ini, line 3: unknown key LogonHost" + tail},
        {"[Hosts]\nLoginHost=a.test\nPortalHost=http://b.test\n",
         "my.ini, line 3: key PortalHost: \"http://b.test\" is not a valid host name" + tail},
        {"[Hosts]\nStaticHost=b.test/path\n",
         "my.ini, line 2: key StaticHost: \"b.test/path\" is not a valid host name" + tail},
        {"[Hosts]\nStaticHost=b.test:8080\n",
         "my.ini, line 2: key StaticHost: \"b.test:8080\" is not a valid host name" + tail},
        {"[Hosts]\nStaticHost=\n",
         "my.ini, line 2: key StaticHost: \"\" is not a valid host name" + tail},
        {"[Hosts]\nStaticHost=a..test\n",
         "my.ini, line 2: key StaticHost: \"a..test\" is not a valid host name" + tail},
        {"[Hosts]\nLoginHost=a.test\n\nPublisherNumber=12a\n",
         "my.ini, line 4: key PublisherNumber: \"12a\" is not a number" + tail},
        {"[Hosts]\nScheme=ftp\n",
         "my.ini, line 2: key Scheme: \"ftp\" is neither http nor https" + tail},
        {"LoginHost=a.test\n",
         "my.ini, line 1: key LoginHost stands before the [Hosts] line" + tail},
        {"[Servers]\n", "my.ini, line 1: unknown section [Servers], expected [Hosts]" + tail},
        {"[Hosts]\nLoginHost a.test\n",
         "my.ini, line 2: \"LoginHost a.test\" is not Key=Value" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HostMapResult r = ParseHostMap(c.text, "my.ini");
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.hosts == HostSet::BuiltIn());
    }
}

TEST(HostMap, HostNames) {
    const std::string label63(63, 'a');
    const std::string label64(64, 'a');
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"lumo.example", true},     {"a", true},
        {"x-1.B2.test", true},      {label63 + ".test", true},
        {label64 + ".test", false}, {"", false},
        {".test", false},           {"test.", false},
        {"-a.test", false},         {"a-.test", false},
        {"a_b.test", false},        {"a.test:80", false},
        {"a.test/x", false},        {"http://a.test", false},
        {"a test", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidHostName(c.name), c.valid) << c.name;
}

TEST(HostMap, ReadsAFileAndReportsAMissingOne) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("heronfarm-hostmap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "Hosts.ini";
    std::ofstream(file) << "[Hosts]\nScheme=https\n";
    const HostMapResult good = ReadHostMap(file);
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.hosts.scheme, "https");
    const HostMapResult missing = ReadHostMap(dir / "none.ini");
    EXPECT_NE(missing.error.find("none.ini"), std::string::npos) << missing.error;
    EXPECT_TRUE(missing.hosts == HostSet::BuiltIn());
    std::filesystem::remove_all(dir);
}

TEST(HostMap, DescribesEveryRoleAndTheDerivedAddresses) {
    HostSet hosts;
    hosts.loginHost = "login.farm.test";
    const std::string text = DescribeHostSet(hosts);
    EXPECT_NE(text.find("LoginHost=login.farm.test\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Scheme=http\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PublisherNumber=20917\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FriendsLoginPage: " + AddressSet::Build(hosts).loginUrlFriends + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("SchoolHomePage: http://school.lumo.example\n"), std::string::npos);
}

}  // namespace
}  // namespace heronfarm
