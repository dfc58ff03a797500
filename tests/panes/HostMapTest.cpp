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
    const std::string head = "主机映射 my.ini 第 ";
    const std::string tail = "。本次使用内置的主机设置。";
    const Case cases[] = {
        {"[Hosts]\nLoginHost=a.test\nLogonHost=b.test\n", head + "3 行：未知的键 LogonHost" + tail},
        {"[Hosts]\nLoginHost=a.test\nPortalHost=http://b.test\n",
         head + "3 行：键 PortalHost 的值“http://b.test”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=b.test/path\n",
         head + "2 行：键 StaticHost 的值“b.test/path”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=b.test:8080\n",
         head + "2 行：键 StaticHost 的值“b.test:8080”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=\n", head + "2 行：键 StaticHost 的值“”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=a..test\n",
         head + "2 行：键 StaticHost 的值“a..test”不是有效的主机名" + tail},
        {"[Hosts]\nLoginHost=a.test\n\nPublisherNumber=12a\n",
         head + "4 行：键 PublisherNumber 的值“12a”不是数字" + tail},
        {"[Hosts]\nScheme=ftp\n",
         head + "2 行：键 Scheme 的值“ftp”既不是 http 也不是 https" + tail},
        {"LoginHost=a.test\n", head + "1 行：键 LoginHost 出现在 [Hosts] 行之前" + tail},
        {"[Servers]\n", head + "1 行：未知的节 [Servers]，应为 [Hosts]" + tail},
        {"[Hosts\n", head + "1 行：节的标题行缺少“]”" + tail},
        {"[Hosts]\nLoginHost a.test\n", head + "2 行：“LoginHost a.test”不是“键=值”的形式" + tail},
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
