/*
 * The tests cover host-map text parsing through ParseHostMap, the ASCII forms and validity of host
 * names, reading a map from a file, and describing a host set. A good map replaces only the keys
 * it names. Any error leaves the whole set at the built-in hosts and yields a message giving the
 * file, the line and the key. Several text encodings that editors save must parse to the same
 * result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/GbkCodec.h"
#include "panes/HostMap.h"

namespace heronfarm {
namespace {

TEST(HostMap, GoodMapsReplaceOnlyTheKeysTheyName) {
    struct Case {
        const char* name;
        const char* text;
        HostSet expected;
    };
    // Each expected set starts from a default HostSet and sets only what its case's text names.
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
    HostSet written;  // values as users write them
    written.loginHost = "login.farm.test:8080";
    written.cookieDomain = "farm.test";
    written.scheme = "https";
    HostSet idn;
    idn.loginHost = "xn--j7qu0l.test";
    idn.portalHost = "xn--fsqu00a.xn--0zwm56d:8443";
    idn.friendsHomeHost = "xn--bcher-kva.test";
    idn.cookieDomain = "xn--j7qu0l.test";
    // With https as the scheme, port 443 is dropped but 80 is kept. A leading zero in 08080 is
    // also dropped, and the scheme applies even though its line comes after the hosts.
    HostSet ports;  // the scheme's own port is the address without a port
    ports.loginHost = "a.test";
    ports.staticHost = "b.test:80";
    ports.portalHost = "c.test:8080";
    ports.scheme = "https";
    HostSet lower;
    lower.loginHost = "login.farm.test";
    lower.staticHost = "static.farm.test:81";
    // Together the cases show several rules: keys, section names and host names are not
    // case-sensitive; blanks, comment lines starting with ";" or "#", and CRLF endings are
    // skipped; the scheme is lowercased; a cookie domain loses its leading dot; and names with
    // non-ASCII letters or an ideographic full stop are stored in the ASCII forms shown in the
    // expected sets.
    const Case cases[] = {
        {"empty file", "", HostSet::BuiltIn()},
        {"the default scheme spelled out", "[Hosts]\nScheme=http\n", HostSet::BuiltIn()},
        {"scheme in capitals, leading-dot domain, a port",
         "[Hosts]\nScheme=HTTPS\nCookieDomain=.farm.test\nLoginHost=login.farm.test:8080\n",
         written},
        {"internationalised names and an ideographic full stop",
         "[Hosts]\nLoginHost=农场.test\nPortalHost=例子。测试:8443\nFriendsHomeHost=Bücher.test\n"
         "CookieDomain=.农场.test\n",
         idn},
        {"default ports dropped wherever the scheme line is",
         "[Hosts]\nLoginHost=a.test:443\nStaticHost=b.test:80\nPortalHost=c.test:08080\n"
         "Scheme=https\n",
         ports},
        {"names in capitals",
         "[Hosts]\nLoginHost=Login.FARM.test\nStaticHost=STATIC.farm.test:81\n", lower},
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
        // The file name is used only in error messages.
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
    // Every message is this head, then the line number, the fault and this tail. Blank lines count
    // toward the line number.
    const std::string head = "主机映射 my.ini 第 ";
    const std::string tail = "。本次使用内置的主机设置。";
    // Each case is one fault. Where earlier lines were good, they are dropped as well. A port of
    // 0, of 65536 or more, or an empty port is out of range, while a port with a non-digit fails
    // as a host name. A repeated key is found whatever its case and is reported under its own
    // spelling with the line of its first use. A publisher number is trimmed before it is checked,
    // so " 12 3" is reported as "12 3".
    const Case cases[] = {
        {"[Hosts]\nLoginHost=a.test\nLogonHost=b.test\n", head + "3 行：未知的键 LogonHost" + tail},
        {"[Hosts]\nLoginHost=a.test\nPortalHost=http://b.test\n",
         head + "3 行：键 PortalHost 的值“http://b.test”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=b.test/path\n",
         head + "2 行：键 StaticHost 的值“b.test/path”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=b.test:0\n",
         head + "2 行：键 StaticHost 的值“b.test:0”的端口不是 1 到 65535 之间的数" + tail},
        {"[Hosts]\nStaticHost=b.test:65536\n",
         head + "2 行：键 StaticHost 的值“b.test:65536”的端口不是 1 到 65535 之间的数" + tail},
        {"[Hosts]\nStaticHost=b.test:\n",
         head + "2 行：键 StaticHost 的值“b.test:”的端口不是 1 到 65535 之间的数" + tail},
        {"[Hosts]\nStaticHost=b.test:8o\n",
         head + "2 行：键 StaticHost 的值“b.test:8o”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=b.test:123456\n",
         head + "2 行：键 StaticHost 的值“b.test:123456”的端口不是 1 到 65535 之间的数" + tail},
        {"[Hosts]\nStaticHost=:80\n",
         head + "2 行：键 StaticHost 的值“:80”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=农场..test\n",
         head + "2 行：键 StaticHost 的值“农场..test”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=农_场.test\n",
         head + "2 行：键 StaticHost 的值“农_场.test”不是有效的主机名" + tail},
        {"[Hosts]\nCookieDomain=farm.test:8080\n",
         head + "2 行：键 CookieDomain 的值“farm.test:8080”不是有效的域名（域名不带端口）" + tail},
        {"[Hosts]\nCookieDomain=..farm.test\n",
         head + "2 行：键 CookieDomain 的值“..farm.test”不是有效的域名（域名不带端口）" + tail},
        {"[Hosts]\nCookieDomain=.\n",
         head + "2 行：键 CookieDomain 的值“.”不是有效的域名（域名不带端口）" + tail},
        {"[Hosts]\nLoginHost=a.test\nStaticHost=b.test\nloginhost=c.test\n",
         head + "4 行：键 LoginHost 已在第 2 行给出，一个键只能出现一次" + tail},
        {"[Hosts]\nScheme=https\nScheme=https\n",
         head + "3 行：键 Scheme 已在第 2 行给出，一个键只能出现一次" + tail},
        // An empty number would match every status text and empty the home pane each time.
        {"[Hosts]\nPublisherNumber=\n", head + "2 行：键 PublisherNumber 的值“”不是数字" + tail},
        {"[Hosts]\nPublisherNumber= 12 3\n",
         head + "2 行：键 PublisherNumber 的值“12 3”不是数字" + tail},
        {"[Hosts]\nStaticHost=\n", head + "2 行：键 StaticHost 的值“”不是有效的主机名" + tail},
        {"[Hosts]\nStaticHost=a..test\n",
         head + "2 行：键 StaticHost 的值“a..test”不是有效的主机名" + tail},
        {"[Hosts]\nLoginHost=a.test\n\nPublisherNumber=12a\n",
         head + "4 行：键 PublisherNumber 的值“12a”不是数字" + tail},
        {"[Hosts]\nScheme=ftp\n",
         head + "2 行：键 Scheme 的值“ftp”既不是 http 也不是 https" + tail},
        {"[Hosts]\nScheme=http://\n",
         head + "2 行：键 Scheme 的值“http://”既不是 http 也不是 https" + tail},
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

// The bytes of UTF-16 text with its byte order mark.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    // The byte order mark comes first, in the requested byte order.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each UTF-16 unit is split into its high and low bytes; big-endian writes the high byte
    // first, so unit 0x0041 becomes 0x00 0x41, and little-endian writes 0x41 0x00.
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(HostMap, ReadsEveryEncodingAnEditorSaves) {
    // The good text puts a comment with non-ASCII letters before the section, and the bad text has
    // a space inside a host name. Both must give the same result in every encoding.
    const std::string good = "; 农场的主机\r\n[Hosts]\r\nLoginHost=农场.test:8080\r\n";
    const std::u16string good16 = u"; 农场的主机\r\n[Hosts]\r\nLoginHost=农场.test:8080\r\n";
    const std::string bad = "[Hosts]\r\nPortalHost=门户 网\r\n";
    const std::u16string bad16 = u"[Hosts]\r\nPortalHost=门户 网\r\n";
    const std::string badError =
        "主机映射 Hosts.ini 第 2 行：键 PortalHost 的值“门户 "
        "网”不是有效的主机名。本次使用内置的主机设置。";
    struct Case {
        const char* name;
        std::string goodBytes;
        std::string badBytes;
    };
    const Case cases[] = {
        {"UTF-8", good, bad},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + good, "\xEF\xBB\xBF" + bad},
        {"UTF-16 little-endian", Utf16Bytes(good16, false), Utf16Bytes(bad16, false)},
        {"UTF-16 big-endian", Utf16Bytes(good16, true), Utf16Bytes(bad16, true)},
        {"GBK", *Utf8ToGbk(good), *Utf8ToGbk(bad)},
    };
    // Each encoding must give the same ASCII login host, port kept, and the same error message for
    // the bad text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostMapResult r = ParseHostMap(c.goodBytes, "Hosts.ini");
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.hosts.loginHost, "xn--j7qu0l.test:8080");
        EXPECT_EQ(ParseHostMap(c.badBytes, "Hosts.ini").error, badError);
    }
    // A byte order mark alone, and UTF-16 cut in the middle of a character, read as far as they go.
    EXPECT_EQ(ParseHostMap("\xEF\xBB\xBF", "Hosts.ini").error, "");
    EXPECT_EQ(
        ParseHostMap(Utf16Bytes(u"[Hosts]\n", false) + "\x41", "Hosts.ini").error,
        "主机映射 Hosts.ini 第 2 行：“\xEF\xBF\xBD”不是“键=值”的形式。本次使用内置的主机设置。");
}

// Capitals are lowered and non-ASCII labels become their ASCII forms. An empty name, a trailing
// dot, a space or bytes that are not UTF-8 give an empty result.
TEST(HostMap, AsciiFormsOfHostNames) {
    struct Case {
        const char* name;
        const char* ascii;
    };
    const Case cases[] = {
        {"farm.test", "farm.test"},
        {"Farm.TEST", "farm.test"},
        {"农场.test", "xn--j7qu0l.test"},
        {"例子.测试", "xn--fsqu00a.xn--0zwm56d"},
        {"例子。测试", "xn--fsqu00a.xn--0zwm56d"},
        {"Bücher.test", "xn--bcher-kva.test"},
        {"", ""},
        {"农场.", ""},
        {"a b.test", ""},
        {"\xC0\xAF.test", ""},  // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(AsciiHostName(c.name), c.ascii) << c.name;
}

// A label may hold up to 63 letters, digits and inner hyphens. Empty labels, edge hyphens,
// underscores, ports, paths, schemes and spaces are all rejected.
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
    // The gtest random seed goes into the folder name so that separate runs can use separate
    // folders.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("heronfarm-hostmap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "Hosts.ini";
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // ReadHostMap opens the file.
    std::ofstream(file) << "\xEF\xBB\xBF[Hosts]\nScheme=https\n";
    const HostMapResult good = ReadHostMap(file);
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.hosts.scheme, "https");
    // A file that cannot be read gives an error naming it and leaves the hosts at the built-in
    // set.
    const HostMapResult missing = ReadHostMap(dir / "none.ini");
    EXPECT_NE(missing.error.find("none.ini"), std::string::npos) << missing.error;
    EXPECT_TRUE(missing.hosts == HostSet::BuiltIn());
    std::filesystem::remove_all(dir);
}

// Keys left unset are described with their default values, scheme http and publisher number 20917.
// Derived addresses appear too, built from the same set, as the friends login page and the
// built-in school-mates home page show.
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
