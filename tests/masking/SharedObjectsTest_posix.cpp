/*
 * POSIX tests of the ReplaceSharedObjects walk and the MaskPlayerName command, built on the shared
 * helpers for the expected file, the counting byte source and reading. Here the walk returns a
 * MaskingReport, and content comes either from a byte source or from a TemplateContent callback
 * that returns the bytes for the walk to write. Beyond names and modes, the tests cover hard links
 * to files outside (skipped and reported), a folder that cannot be opened (an error), entries
 * swapped for links mid-walk (nothing outside may change) and the browser profile in the data
 * directory (left alone). Before-and-after Snapshot maps carry most of the checks.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "common/DataDirectory.h"
#include "common/Errors.h"
#include "common/TextRules.h"
#include "fakes/FakeDialogs.h"
#include "fakes/TempDir.h"
#include "masking/ExpectedNameFile.h"
#include "masking/NameTemplate.h"
#include "masking/SharedObjects.h"

namespace heronfarm {
namespace {

namespace fs = std::filesystem;
using testing::CountingBytes;
using testing::ExpectedFile;
using testing::FakeDialogs;
using testing::Read;
using testing::TempDir;

// Writes the content before applying the mode, so files with mode 0444 can be set up; parent
// folders are created as needed.
void Write(const fs::path& path, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, mode);
}

unsigned Mode(const fs::path& path) {
    struct stat status {};
    // lstat describes a link rather than its target; the 07777 mask drops the type bits, and a
    // path that cannot be examined gives 0.
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Every entry below root (links not followed) with its kind, permissions and content.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Each entry is keyed by its path relative to root and described by its type, mode and link
    // target or content, so any change to any of these makes the maps differ.
    std::map<std::string, std::string> entries;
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

class ReplaceSharedObjectsTest : public ::testing::Test {
  protected:
    // Every path a walk may touch lies inside this test's own temporary folder, and CountingBytes
    // keeps counting across calls within one test.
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
    // Names that differ only in case, a dot folder and a file with mode 0444 all have to be found
    // and replaced.
    Write(third, "old game data", fs::perms(0444));

    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    std::set<std::string> contents;
    for (const auto& path : {first, second, third}) {
        SCOPED_TRACE(path.string());
        const std::string content = Read(path);
        ASSERT_EQ(content.size(), 124u);
        EXPECT_EQ(content.substr(0, 43), ExpectedFile(0, 0, 0).substr(0, 43));
        EXPECT_EQ(content.substr(46), ExpectedFile(0, 0, 0).substr(46));
        EXPECT_EQ(Mode(path), 0400u);  // read-only and nothing else
        contents.insert(content.substr(43, 3));
    }
    // Nine bytes drawn, three for each file.
    EXPECT_EQ(contents, (std::set<std::string>{"\x01\x02\x03", "\x04\x05\x06", "\x07\x08\x09"}));
    EXPECT_TRUE(fs::exists(Flash() / ".cache"));  // hidden names stay as they are
}

TEST_F(ReplaceSharedObjectsTest, ReplacesTheWholeFileWithFreshBytesAndLeavesNothingBeside) {
    const fs::path path = Flash() / "FarmWorld.sol";
    Write(path, std::string(500, 'x'));
    // The 500 bytes are cut to 124, the second walk draws 4, 5, 6, and a single entry remains, so
    // nothing staged beside the file is left behind.
    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);
    EXPECT_EQ(Read(path), ExpectedFile(1, 2, 3));
    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);
    EXPECT_EQ(Read(path), ExpectedFile(4, 5, 6));
    EXPECT_EQ(std::distance(fs::directory_iterator(Flash()), fs::directory_iterator()), 1);
}

TEST_F(ReplaceSharedObjectsTest, ClearsAttributesOfEverythingElseAndMatchesOnlyTheName) {
    // Files that do not match keep their content but become 0600, and folders become 0700, even
    // one first set to 0555.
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
    // The read-only outside folder is reached only through links; the snapshot of the whole
    // temporary folder must be the same afterwards.
    const auto before = Snapshot(dir.path());

    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(ReplaceSharedObjectsTest, FilesWithOtherNamesElsewhereAreLeftAloneAndReported) {
    const fs::path outside = dir / "outside";
    Write(outside / "saved.sol", "outside data", fs::perms(0444));
    Write(outside / "notes.txt", "outside data", fs::perms(0644));
    fs::create_directories(Flash() / "x");
    // Hard links share data and mode with the outside files, so writing or changing the mode of
    // either name in the tree would change saved.sol or notes.txt as well.
    fs::create_hard_link(outside / "saved.sol", Flash() / "x" / "FarmWorld.sol");
    fs::create_hard_link(outside / "notes.txt", Flash() / "notes.txt");

    const MaskingReport report = ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    // The modes stay 0444 and 0644 rather than the 0600 given to other files, and the content is
    // unchanged.
    EXPECT_EQ(Mode(outside / "saved.sol"), 0444u);
    EXPECT_EQ(Mode(outside / "notes.txt"), 0644u);
    EXPECT_EQ(Read(outside / "saved.sol"), "outside data");
    // Compared as sets, so the order of the report does not matter.
    const std::set<fs::path> skipped(report.skippedLinkedFiles.begin(),
                                     report.skippedLinkedFiles.end());
    EXPECT_EQ(skipped,
              (std::set<fs::path>{Flash() / "x" / "FarmWorld.sol", Flash() / "notes.txt"}));

    // A third answer is needed because a third dialog follows the success message and names the
    // skipped files.
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok, DialogAnswer::Ok};
    MaskPlayerName(dialogs, Flash(), bytes);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[1].text, "修改成功！请重新登录农场.");
    EXPECT_NE(dialogs.shown[2].text.find((Flash() / "notes.txt").string()), std::string::npos);
}

// Runs `body` in a child process and gives its exit status; keeps limits set there out of the
// test process.
int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // The child leaves with _exit, which skips exit handlers and the flushing of stdio buffers
    // copied from the parent.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child that does not end normally, for instance by a signal, gives 100.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(ReplaceSharedObjectsTest, AFolderThatCannotBeOpenedIsAnErrorNotSuccess) {
    // Deeper than the descriptors the child may hold: the bottom file cannot be reached.
    fs::path deep = Flash();
    for (int level = 0; level < 80; ++level) deep /= "d";
    Write(deep / "FarmWorld.sol", "old");

    const int status = InChild([&] {
        // Soft and hard limits are both 40, so the child cannot raise them again; 80 nested levels
        // need more descriptors than that.
        const rlimit limit{40, 40};
        // The codes 10, 11 and 12 tell which step failed whenever the status is not 0.
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 10;
        FakeDialogs childDialogs;
        childDialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
        MaskPlayerName(childDialogs, Flash(), bytes);
        if (childDialogs.shown.size() != 2) return 11;
        if (childDialogs.shown[1].caption != "LumoFarm") return 12;  // the error, not success
        return 0;
    });
    EXPECT_EQ(status, 0);
    // Read in the parent after the child has ended: the unreachable file still holds its old
    // content.
    EXPECT_EQ(Read(deep / "FarmWorld.sol"), "old");
}

// Swaps an entry of the tree for a link to the outside, and back, as fast as it can while the
// walk runs; bounded in count and time. Nothing outside may change.
TEST_F(ReplaceSharedObjectsTest, EntriesSwappedForLinksDuringTheWalkTouchNothingOutside) {
    const fs::path outside = dir / "outside";
    Write(outside / "FarmWorld.sol", "outside data", fs::perms(0444));
    Write(outside / "other.txt", "outside data", fs::perms(0444));
    fs::permissions(outside, fs::perms(0555));
    // spare lies beside the walked folder, not in it, so the entries staged there are never
    // walked.
    fs::create_directories(dir / "spare");
    constexpr int kPlainFiles = 100;
    for (int i = 0; i < kPlainFiles; ++i) Write(Flash() / "p" / std::to_string(i), "x");
    Write(Flash() / "f" / "FarmWorld.sol", "x");
    const auto outsideBefore = Snapshot(outside);

    // Swaps entries of the tree for links to the outside and back, as fast as it can, while the
    // walks run: a plain file, the file to replace, and a whole folder. Each swap renames a ready
    // entry over the tree's one, as an attacker would.
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        const fs::path spare = dir / "spare";
        const fs::path file = Flash() / "f" / "FarmWorld.sol";
        const fs::path folder = Flash() / "f";
        std::error_code ignored;
        // Between two renames a name may be missing, and any step can fail after an earlier one
        // did, so every error goes to ignored.
        for (int i = 0; i < 1'000'000 && !done; ++i) {
            const fs::path plain = Flash() / "p" / std::to_string(i % kPlainFiles);
            fs::create_symlink(outside / "other.txt", spare / "link", ignored);
            fs::rename(plain, spare / "real", ignored);
            fs::rename(spare / "link", plain, ignored);
            fs::remove(plain, ignored);
            fs::rename(spare / "real", plain, ignored);
            // The file and folder f are swapped only on every eighth round: i = 0, 8, 16 and so
            // on.
            if (i % 8 != 0) continue;
            fs::create_symlink(outside / "FarmWorld.sol", spare / "link", ignored);
            fs::rename(file, spare / "real", ignored);
            fs::rename(spare / "link", file, ignored);
            fs::remove(file, ignored);
            fs::rename(spare / "real", file, ignored);
            fs::rename(folder, spare / "real-folder", ignored);
            // While f's real folder is set aside, a link to the read-only outside folder carries
            // its name.
            fs::create_directory_symlink(outside, folder, ignored);
            fs::remove(folder, ignored);
            fs::rename(spare / "real-folder", folder, ignored);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    int walks = 0;
    // Walks repeat until 5000 have run or 4 seconds have passed, whichever comes first.
    while (walks < 5000 && std::chrono::steady_clock::now() - start < std::chrono::seconds(4)) {
        try {
            ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);
        } catch (const FileError&) {
            // An entry that vanished mid-walk may end a walk; the point is what it touched.
        }
        ++walks;
    }
    done = true;
    // Joining waits for the swapper's last round, so the tree no longer changes while it is being
    // checked.
    swapper.join();

    // Puts the walk count into the test's report output.
    RecordProperty("walks", walks);
    EXPECT_GT(walks, 0);
    EXPECT_EQ(Snapshot(outside), outsideBefore);
}

TEST_F(ReplaceSharedObjectsTest, MissingFolderIsNoError) {
    EXPECT_NO_THROW(ReplaceSharedObjects(dir / "nowhere", "FarmWorld.sol", bytes));
}

TEST_F(ReplaceSharedObjectsTest, WriteErrorEndsTheWalk) {
    const fs::path files[] = {Flash() / "a" / "FarmWorld.sol", Flash() / "b" / "FarmWorld.sol",
                              Flash() / "c" / "FarmWorld.sol"};
    for (const auto& path : files) Write(path, "old");
    int calls = 0;
    // A TemplateContent returns the bytes for the walk to write; throwing on the second call has
    // to end the walk.
    const TemplateContent failSecond = [&](const fs::path& path) {
        if (++calls == 2) throw FileError("Cannot create file \"" + path.string() + "\".");
        return DrawNameTemplate(bytes);
    };

    EXPECT_THROW(ReplaceSharedObjects(Flash(), "FarmWorld.sol", failSecond), FileError);

    EXPECT_EQ(calls, 2);
    int replaced = 0;
    // Counting 124-byte files counts completed writes without assuming which folder came first.
    for (const auto& path : files) replaced += Read(path).size() == 124;
    EXPECT_EQ(replaced, 1);  // the first stays replaced, the third is never visited
}

TEST_F(ReplaceSharedObjectsTest, SameNameIgnoresTheCaseOfLatinLettersOnly) {
    // Letter case is ignored, but a trailing space, a different separator or an empty name make
    // the names differ.
    EXPECT_TRUE(EqualsIgnoringAsciiCase("farmworld.SOL", "FarmWorld.sol"));
    EXPECT_TRUE(EqualsIgnoringAsciiCase("FARMWORLD.SOL", "FarmWorld.sol"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("FarmWorld.sol ", "FarmWorld.sol"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("FarmWorld_sol", "FarmWorld.sol"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("", "FarmWorld.sol"));
}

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
    // The snapshot records modes too, so Cancel must leave the attributes as they were, not only
    // the content.
    dialogs.answers = {DialogAnswer::Cancel};

    MaskPlayerName(dialogs, Flash(), bytes);

    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Snapshot(dir.path()), before);
}

// The Flash player in the panes (Ruffle) keeps a movie's shared objects in the browser profile's
// local storage, in the data directory; the command masks the Flash Player folder only and leaves
// the profile, even a file of the masked name in it, exactly as it was.
TEST_F(ReplaceSharedObjectsTest, CommandLeavesThePanesBrowserStorageAlone) {
    const fs::path appData = dir / "AppData";
    // The lookup answers only APPDATA, so both the player folder and the data directory are
    // derived from the temporary AppData folder.
    const EnvironmentLookup environment = [&appData](const char* name) {
        return std::string(name) == "APPDATA" ? std::optional<std::string>(appData.string())
                                              : std::nullopt;
    };
    const fs::path flash = FlashPlayerDirectoryPath(environment);
    const fs::path profile = DataDirectoryPath(environment) / "WebProfile";
    Write(flash / "#SharedObjects" / "K7QX" / "farm.space.lumo.example" / "FarmWorld.sol", "old");
    Write(profile / "Local Storage" / "leveldb" / "000003.log",
          "farm.space.lumo.example/farm.swf/FarmWorld\x01"
          "AAAAvw==",
          fs::perms(0600));
    // A read-only file with the masked name sits in the profile; a walk that reached it would
    // replace it or change its mode.
    Write(profile / "Local Storage" / "leveldb" / "FarmWorld.sol", "not the player's",
          fs::perms(0444));
    Write(DataDirectoryPath(environment) / "User.cfg", "accounts", fs::perms(0600));
    const auto dataBefore = Snapshot(DataDirectoryPath(environment));
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};

    MaskPlayerName(dialogs, flash, bytes);

    EXPECT_EQ(Read(flash / "#SharedObjects" / "K7QX" / "farm.space.lumo.example" / "FarmWorld.sol"),
              ExpectedFile(1, 2, 3));
    // The player's copy gets 1, 2, 3, while the whole data directory, User.cfg included, stays
    // exactly as it was.
    EXPECT_EQ(Snapshot(DataDirectoryPath(environment)), dataBefore);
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
    // The explicit string return type lets a lambda that only throws serve as TemplateContent;
    // without it the return type would be deduced as void.
    const TemplateContent failing = [](const fs::path&) -> std::string {
        throw FileError("Cannot create file \"x\".");
    };

    MaskPlayerName(dialogs, Flash(), failing);

    ASSERT_EQ(dialogs.shown.size(), 2u);
    // The thrown message takes the place of the success text and is shown with an error icon.
    EXPECT_EQ(dialogs.shown[1].text, "Cannot create file \"x\".");
    EXPECT_EQ(dialogs.shown[1].caption, "LumoFarm");
    EXPECT_EQ(dialogs.shown[1].icon, DialogIcon::Error);
    EXPECT_EQ(dialogs.shown[1].buttons, DialogButtons::Ok);
}

}  // namespace
}  // namespace heronfarm
