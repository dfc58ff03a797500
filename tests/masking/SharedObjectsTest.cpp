/*
 * Tests the player-name masking: the file image and its byte source, WriteNameTemplate, the
 * ReplaceSharedObjects walk that rewrites every file of one name below a folder, and the
 * MaskPlayerName command that asks first, walks and then reports through dialogs. The walk takes
 * either a byte source or a TemplateWriter callback, and the fixture's CountingBytes makes each
 * file's masking bytes predictable. Snapshot maps of whole trees, taken before and after, show
 * what a walk must leave untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "common/Errors.h"
#include "fakes/FakeDialogs.h"
#include "fakes/TempDir.h"
#include "masking/NameTemplate.h"
#include "masking/SharedObjects.h"

namespace heronfarm {
namespace {

namespace fs = std::filesystem;
using testing::FakeDialogs;
using testing::TempDir;

// The whole file as written by the game's Flash player, with the masking bytes as 0xAA 0xBB 0xCC.
const unsigned char kExpectedFile[124] = {
    0x00, 0xBF, 0x00, 0x00, 0x00, 0x76, 'T', 'C', 'S',  'O',  0x00, 0x04, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x09, 'F',  'a',  'r',  'm',  'W', 'o', 'r',  'l',  'd',  0x00, 0x00, 0x00, 0x03, 0x11,
    'u',  's',  'e',  'r',  'N',  'a',  'm', 'e', 0x06, 0x0F, 0x20, 0xAA, 0xBB, 0xCC, 0xE9, 0xBE,
    0x99, 0x00, 0x13, 'O',  'w',  'n',  'e', 'r', 'H',  'e',  'a',  'd',  0x06, 0x7B, 'h',  't',
    't',  'p',  ':',  '/',  '/',  'w',  'w', 'w', '.',  'l',  'u',  'm',  'o',  '.',  'e',  'x',
    'a',  'm',  'p',  'l',  'e',  '/',  'd', 'o', 'r',  'v',  'a',  'n',  'e',  '/',  'c',  'l',
    'i',  'e',  'n',  't',  '/',  'u',  's', 'e', 'r',  'i',  'n',  'f',  'o',  '_',  'i',  'c',
    'o',  'n',  '/',  '5',  '0',  '0',  '1', '.', 'g',  'i',  'f',  0x00,
};

// Copies the table and puts b0, b1 and b2 at indexes 43 to 45; ExpectedFile(0, 0, 0) serves as the
// reference for all the other bytes.
std::string ExpectedFile(unsigned char b0, unsigned char b1, unsigned char b2) {
    std::string bytes(reinterpret_cast<const char*>(kExpectedFile), sizeof kExpectedFile);
    bytes[43] = static_cast<char>(b0);
    bytes[44] = static_cast<char>(b1);
    bytes[45] = static_cast<char>(b2);
    return bytes;
}

// Hands out 1, 2, 3, ... so that every file's bytes are known and differ.
class CountingBytes final : public TemplateByteSource {
  public:
    std::uint8_t NextByte() override { return next_++; }

  private:
    // Starts at 1, so the first file replaced gets 1, 2, 3; the uint8_t wraps after 255.
    std::uint8_t next_ = 1;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates missing parent folders and writes the content before applying the mode, so files with
// mode 0444 can be set up too.
void Write(const fs::path& path, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, mode);
}

unsigned Mode(const fs::path& path) {
    struct stat status {};
    // lstat describes a link itself rather than its target. The 07777 mask keeps the permission,
    // setuid, setgid and sticky bits and drops the file type; a path that cannot be examined gives
    // 0.
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Every entry below root (links not followed) with its kind, permissions and content.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    // By default the iterator does not descend into linked folders, and symlink_status records a
    // link as a link together with its target text. Any change of type, mode, target or content
    // therefore shows up as a different map.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path relative = fs::relative(it->path(), root);
        std::string description = std::to_string(static_cast<int>(it->symlink_status().type())) +
                                  " " + std::to_string(Mode(it->path()));
        if (it->is_symlink()) {
            description += " -> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            description += " " + Read(it->path());
        }
        entries[relative.string()] = description;
    }
    return entries;
}

TEST(NameTemplate, IsTheGamesFileWithThreeMaskingBytes) {
    EXPECT_EQ(NameTemplate({0xAA, 0xBB, 0xCC}), ExpectedFile(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(NameTemplate({0, 0, 254}), ExpectedFile(0, 0, 254));
    // Even when built from {}, the image has the full kNameTemplateSize.
    EXPECT_EQ(NameTemplate({}).size(), kNameTemplateSize);
}

TEST(RandomTemplateBytes, DrawsEveryByteFromZeroTo254) {
    RandomTemplateBytes bytes;
    std::set<int> seen;
    for (int i = 0; i < 100'000; ++i) seen.insert(bytes.NextByte());
    EXPECT_EQ(seen.size(), 255u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 254);
}

TEST(WriteNameTemplate, ReplacesTheWholeFileWithFreshBytes) {
    TempDir dir;
    const fs::path path = dir / "FarmWorld.sol";
    // 500 bytes is longer than the 124-byte template, so a matching result shows the old tail was
    // cut off.
    Write(path, std::string(500, 'x'));
    CountingBytes bytes;
    WriteNameTemplate(path, bytes);
    EXPECT_EQ(Read(path), ExpectedFile(1, 2, 3));
    // The same source keeps counting, so the second write draws 4, 5, 6.
    WriteNameTemplate(path, bytes);
    EXPECT_EQ(Read(path), ExpectedFile(4, 5, 6));
    // Only the file itself is left, with nothing temporary or backed up beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

class ReplaceSharedObjectsTest : public ::testing::Test {
  protected:
    fs::path Flash() const { return dir / "Flash Player"; }

    TempDir dir;
    CountingBytes bytes;
    FakeDialogs dialogs;
};

TEST_F(ReplaceSharedObjectsTest, ReplacesEveryCopyWithBytesOfItsOwnAndLeavesItReadOnly) {
    const fs::path first =
        Flash() / "#SharedObjects" / "K7QX" / "farm.space.lumo.example" / "FarmWorld.sol";
    const fs::path second =
        Flash() / "#SharedObjects" / "K7QX" / "appimg.lumo.example" / "farmworld.SOL";
    // A hidden folder, a read-only copy.
    const fs::path third = Flash() / ".cache" / "FARMWORLD.sol";
    Write(first, "old game data");
    Write(second, "old game data");
    // The copies differ in letter case, one lies below a dot folder, and one has mode 0444. The
    // walk therefore has to match names case-insensitively, enter hidden folders and still replace
    // a file that is read-only.
    Write(third, "old game data", fs::perms(0444));

    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    std::set<std::string> contents;
    for (const auto& path : {first, second, third}) {
        SCOPED_TRACE(path.string());
        const std::string content = Read(path);
        ASSERT_EQ(content.size(), 124u);
        // Every byte outside indexes 43 to 45 must equal the template; those three bytes are
        // collected separately.
        EXPECT_EQ(content.substr(0, 43), ExpectedFile(0, 0, 0).substr(0, 43));
        EXPECT_EQ(content.substr(46), ExpectedFile(0, 0, 0).substr(46));
        EXPECT_EQ(Mode(path), 0400u);  // read-only and nothing else
        contents.insert(content.substr(43, 3));
    }
    // Nine bytes drawn, three for each file.
    EXPECT_EQ(contents, (std::set<std::string>{"\x01\x02\x03", "\x04\x05\x06", "\x07\x08\x09"}));
    EXPECT_TRUE(fs::exists(Flash() / ".cache"));  // hidden names stay as they are
}

TEST_F(ReplaceSharedObjectsTest, ClearsAttributesOfEverythingElseAndMatchesOnlyTheName) {
    // Files that do not match keep their content but come out as 0600, and folders come out as
    // 0700, even one first set to 0555; near names such as FarmWorld.sol.bak are not replaced.
    Write(Flash() / "settings.sol", "keep", fs::perms(0444));
    Write(Flash() / "sub" / ".hidden", "keep", fs::perms(0755));
    Write(Flash() / "sub" / "FarmWorld.sol.bak", "keep");
    Write(Flash() / "sub" / "FarmWorld.so", "keep");
    fs::create_directories(Flash() / "FarmWorld.sol");  // a folder of that name is only walked
    fs::permissions(Flash() / "sub", fs::perms(0555));

    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    for (const char* name :
         {"settings.sol", "sub/.hidden", "sub/FarmWorld.sol.bak", "sub/FarmWorld.so"}) {
        EXPECT_EQ(Read(Flash() / name), "keep") << name;
        EXPECT_EQ(Mode(Flash() / name), 0600u) << name;
    }
    EXPECT_EQ(Mode(Flash() / "sub"), 0700u);
    EXPECT_TRUE(fs::is_directory(Flash() / "FarmWorld.sol"));
    EXPECT_EQ(Mode(Flash() / "FarmWorld.sol"), 0700u);
}

TEST_F(ReplaceSharedObjectsTest, NeverFollowsOrChangesSymbolicLinks) {
    const fs::path outside = dir / "outside";
    Write(outside / "FarmWorld.sol", "outside data", fs::perms(0444));
    Write(outside / "other.txt", "outside data", fs::perms(0444));
    fs::permissions(outside, fs::perms(0555));
    fs::create_directories(Flash());
    fs::create_directory_symlink(outside, Flash() / "linked folder");
    fs::create_symlink(outside / "FarmWorld.sol", Flash() / "FarmWorld.sol");
    fs::create_symlink(outside / "other.txt", Flash() / "other.txt");
    // The read-only outside folder lies beside the walked one and is reached only through links;
    // an unchanged snapshot of the whole temporary folder shows that neither the links nor their
    // targets were written or had their modes changed.
    const auto before = Snapshot(dir.path());

    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(ReplaceSharedObjectsTest, MissingFolderIsNoError) {
    EXPECT_NO_THROW(ReplaceSharedObjects(dir / "nowhere", "FarmWorld.sol", bytes));
}

TEST_F(ReplaceSharedObjectsTest, WriteErrorEndsTheWalk) {
    const fs::path files[] = {Flash() / "a" / "FarmWorld.sol", Flash() / "b" / "FarmWorld.sol",
                              Flash() / "c" / "FarmWorld.sol"};
    for (const auto& path : files) Write(path, "old");
    int calls = 0;
    // The writer counts its calls and throws on the second; the FileError that escapes shows that
    // the walk stops at once instead of going on.
    const TemplateWriter failSecond = [&](const fs::path& path) {
        if (++calls == 2) throw FileError("Cannot create file \"" + path.string() + "\".");
        WriteNameTemplate(path, bytes);
    };

    EXPECT_THROW(ReplaceSharedObjects(Flash(), "FarmWorld.sol", failSecond), FileError);

    EXPECT_EQ(calls, 2);
    int replaced = 0;
    // A replaced file has exactly the template size, so counting 124-byte files counts completed
    // writes without assuming which folder came first.
    for (const auto& path : files) replaced += Read(path).size() == 124;
    EXPECT_EQ(replaced, 1);  // the first stays replaced, the third is never visited
}

TEST_F(ReplaceSharedObjectsTest, SameNameIgnoresTheCaseOfLatinLettersOnly) {
    // Letter case is ignored, but a trailing space, a different separator or an empty name make
    // the names differ.
    EXPECT_TRUE(SameNameIgnoringCase("farmworld.SOL", "FarmWorld.sol"));
    EXPECT_TRUE(SameNameIgnoringCase("FARMWORLD.SOL", "FarmWorld.sol"));
    EXPECT_FALSE(SameNameIgnoringCase("FarmWorld.sol ", "FarmWorld.sol"));
    EXPECT_FALSE(SameNameIgnoringCase("FarmWorld_sol", "FarmWorld.sol"));
    EXPECT_FALSE(SameNameIgnoringCase("", "FarmWorld.sol"));
}

// Compared exactly, including its CR LF line breaks.
const char* const kConfirmation =
    "此功能只能修改空间版农场登录名字，\r\n修改后偷菜、帮忙都不再显示正确的玩家名字。\r\n"
    "请退出农场后再修改，确认要修改吗？";

TEST_F(ReplaceSharedObjectsTest, CommandAsksThenReplacesAndReports) {
    const fs::path path = Flash() / "x" / "FarmWorld.sol";
    Write(path, "old");
    // The first answer accepts the confirmation and the second closes the success message.
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};

    MaskPlayerName(dialogs, Flash(), bytes);

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, kConfirmation);
    EXPECT_EQ(dialogs.shown[0].caption, "提示");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(dialogs.shown[1].text, "修改成功！请重新登录农场.");
    EXPECT_EQ(dialogs.shown[1].caption, "提示");
    EXPECT_EQ(dialogs.shown[1].icon, DialogIcon::Information);
    EXPECT_EQ(dialogs.shown[1].buttons, DialogButtons::Ok);
    EXPECT_EQ(Read(path), ExpectedFile(1, 2, 3));
}

TEST_F(ReplaceSharedObjectsTest, CancelTouchesNothing) {
    Write(Flash() / "x" / "FarmWorld.sol", "old", fs::perms(0444));
    Write(Flash() / "y" / "other", "other", fs::perms(0640));
    fs::permissions(Flash() / "y", fs::perms(0750));
    const auto before = Snapshot(dir.path());
    // After Cancel the command must stop at the first dialog, and the snapshot, which records
    // modes, shows that no attributes were cleared either.
    dialogs.answers = {DialogAnswer::Cancel};

    MaskPlayerName(dialogs, Flash(), bytes);

    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(ReplaceSharedObjectsTest, CommandReportsSuccessWhenThereIsNoFolder) {
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    // A missing folder counts as nothing to replace, so success is still reported.
    MaskPlayerName(dialogs, dir / "nowhere", bytes);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "修改成功！请重新登录农场.");
}

TEST_F(ReplaceSharedObjectsTest, CommandShowsTheWriteErrorInsteadOfSuccess) {
    Write(Flash() / "x" / "FarmWorld.sol", "old");
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    // A TemplateWriter writes the file itself, so a lambda that only throws fits it as it is; its
    // message replaces the success dialog and is shown with an error icon.
    const TemplateWriter failing = [](const fs::path&) {
        throw FileError("Cannot create file \"x\".");
    };

    MaskPlayerName(dialogs, Flash(), failing);

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "Cannot create file \"x\".");
    EXPECT_EQ(dialogs.shown[1].caption, "LumoFarm");
    EXPECT_EQ(dialogs.shown[1].icon, DialogIcon::Error);
    EXPECT_EQ(dialogs.shown[1].buttons, DialogButtons::Ok);
}

}  // namespace
}  // namespace heronfarm
