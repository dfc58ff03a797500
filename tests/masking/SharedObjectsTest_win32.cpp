// The masking walk on Windows: attributes, junctions and hard links.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/Errors.h"
#include "fakes/DirectoryLink_win32.h"
#include "fakes/FakeDialogs.h"
#include "fakes/TempDir.h"
#include "fakes/UnderWine.h"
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

// The attributes that a walk sets or clears (the rest, such as "not indexed", are the system's).
// Wine shows every file as "archive" whatever was set, so that one is checked on Windows only.
DWORD Attributes(const fs::path& path) {
    // Masking to these bits makes the equality checks below exact. A result of 0 means none of
    // read-only, hidden, system, archive or directory is set, whatever else the system adds.
    const DWORD walked = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                         FILE_ATTRIBUTE_DIRECTORY |
                         (testing::RunningUnderWine() ? 0 : FILE_ATTRIBUTE_ARCHIVE);
    // INVALID_FILE_ATTRIBUTES has every bit set, so a missing path is reported here and also comes
    // back as every walked bit at once, failing any comparison that follows.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path.string();
    return attributes & walked;
}

// The temporary stream is closed at the end of its statement, before the attributes are set.
// Read-only is therefore applied after the bytes are in place. An attributes value of 0 leaves the
// defaults the system gives.
void Write(const fs::path& path, const std::string& bytes, DWORD attributes = 0) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    if (attributes != 0) SetFileAttributesW(path.c_str(), attributes);
}

// Each test gets a fresh temporary folder, a counting byte source and scripted dialogs. The byte
// source hands out three new values per replaced file: the first file replaced gets 1, 2, 3 and
// the next 4, 5, 6, which is how the tests tell the order of replacement.
class ReplaceSharedObjectsTest : public ::testing::Test {
  protected:
    fs::path Flash() const { return dir / "Flash Player"; }

    TempDir dir;
    CountingBytes bytes;
    FakeDialogs dialogs;
};

// The three names differ only in letter case, so the name is matched without case while each file
// keeps its own spelling.
TEST_F(ReplaceSharedObjectsTest, ReplacesEveryCopyWithBytesOfItsOwnAndLeavesItReadOnly) {
    const fs::path first =
        Flash() / "#SharedObjects" / "K7QX" / "farm.space.lumo.example" / "FarmWorld.sol";
    const fs::path second =
        Flash() / "#SharedObjects" / "K7QX" / "appimg.lumo.example" / "farmworld.SOL";
    const fs::path third = Flash() / "cache" / "FARMWORLD.sol";
    Write(first, "old game data");
    Write(second, "old game data", FILE_ATTRIBUTE_ARCHIVE);
    // A hidden, read-only, system copy.
    Write(third, "old game data",
          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);

    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    std::set<std::string> contents;
    for (const auto& path : {first, second, third}) {
        SCOPED_TRACE(path.string());
        const std::string content = Read(path);
        // Each replacement is the 124-byte template. Only bytes 43 to 45 differ between copies,
        // and the rest must match the template built with zeros there.
        ASSERT_EQ(content.size(), 124u);
        EXPECT_EQ(content.substr(0, 43), ExpectedFile(0, 0, 0).substr(0, 43));
        EXPECT_EQ(content.substr(46), ExpectedFile(0, 0, 0).substr(46));
        // Hidden, system and archive are all cleared, and read-only is set, on every copy whatever
        // it had before.
        EXPECT_EQ(Attributes(path), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        contents.insert(content.substr(43, 3));
    }
    // A set is used because the test does not fix the order in which folders are walked. Three
    // distinct triples prove that no two copies share bytes.
    EXPECT_EQ(contents, (std::set<std::string>{"\x01\x02\x03", "\x04\x05\x06", "\x07\x08\x09"}));
    // The names stay as they were.
    EXPECT_EQ(fs::directory_iterator(Flash() / "cache")->path().filename(), "FARMWORLD.sol");
}

TEST_F(ReplaceSharedObjectsTest, ReplacesTheWholeFileWithFreshBytesAndLeavesNothingBeside) {
    const fs::path path = Flash() / "FarmWorld.sol";
    // The old file is 500 bytes and the new one is the 124-byte template, so a shorter result
    // shows the whole file was rewritten rather than overwritten in place.
    Write(path, std::string(500, 'x'));
    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);
    EXPECT_EQ(Read(path), ExpectedFile(1, 2, 3));
    // Read-only from the first run: replaced all the same.
    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);
    EXPECT_EQ(Read(path), ExpectedFile(4, 5, 6));
    // Exactly one entry remains, so no temporary or backup file is left beside the replaced one.
    EXPECT_EQ(std::distance(fs::directory_iterator(Flash()), fs::directory_iterator()), 1);
}

// Every other file and folder keeps its content but loses its walked attributes. Names that only
// start or end like the target are not replaced.
TEST_F(ReplaceSharedObjectsTest, ClearsAttributesOfEverythingElseAndMatchesOnlyTheName) {
    Write(Flash() / "settings.sol", "keep", FILE_ATTRIBUTE_READONLY);
    Write(Flash() / "sub" / "hidden", "keep", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    Write(Flash() / "sub" / "FarmWorld.sol.bak", "keep", FILE_ATTRIBUTE_ARCHIVE);
    Write(Flash() / "sub" / "FarmWorld.so", "keep");
    fs::create_directories(Flash() / "FarmWorld.sol");  // a folder of that name is only walked
    // The subfolder is made read-only and hidden so that clearing folders' attributes is checked
    // as well as files'.
    SetFileAttributesW((Flash() / "sub").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);

    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    for (const char* name :
         {"settings.sol", "sub/hidden", "sub/FarmWorld.sol.bak", "sub/FarmWorld.so"}) {
        EXPECT_EQ(Read(Flash() / name), "keep") << name;
        EXPECT_EQ(Attributes(Flash() / name), 0u) << name;
    }
    // Only the directory bit is left on both folders.
    EXPECT_EQ(Attributes(Flash() / "sub"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(Attributes(Flash() / "FarmWorld.sol"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(ReplaceSharedObjectsTest, NeverEntersOrChangesJunctions) {
    const fs::path outside = dir / "outside";
    Write(outside / "FarmWorld.sol", "outside data", FILE_ATTRIBUTE_READONLY);
    Write(outside / "other.txt", "outside data", FILE_ATTRIBUTE_HIDDEN);
    Write(Flash() / "own" / "FarmWorld.sol", "old");
    ASSERT_TRUE(testing::MakeDirectoryLink(Flash() / "linked folder", outside));
    // The link's own attributes are taken before the walk and compared after it.
    const DWORD linkAttributes = GetFileAttributesW((Flash() / "linked folder").c_str());

    ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    EXPECT_EQ(Read(Flash() / "own" / "FarmWorld.sol"), ExpectedFile(1, 2, 3));
    // The target file and the other file behind the junction keep both their content and their
    // attributes.
    EXPECT_EQ(Read(outside / "FarmWorld.sol"), "outside data");
    EXPECT_EQ(Attributes(outside / "FarmWorld.sol"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Attributes(outside / "other.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesW((Flash() / "linked folder").c_str()), linkAttributes);
    RemoveDirectoryW((Flash() / "linked folder").c_str());  // the link, not the folder
}

TEST_F(ReplaceSharedObjectsTest, FilesWithOtherNamesElsewhereAreLeftAloneAndReported) {
    const fs::path outside = dir / "outside";
    Write(outside / "saved.sol", "outside data", FILE_ATTRIBUTE_READONLY);
    fs::create_directories(Flash() / "x");
    // The hard link shares its data with a file of another name outside the walked folder.
    // Replacing it would change saved.sol, so the walk must leave it.
    ASSERT_TRUE(CreateHardLinkW((Flash() / "x" / "FarmWorld.sol").c_str(),
                                (outside / "saved.sol").c_str(), nullptr));

    const MaskingReport report = ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);

    EXPECT_EQ(Read(outside / "saved.sol"), "outside data");
    EXPECT_EQ(Attributes(outside / "saved.sol"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // The report lists the path under the walked folder, not the outside name it shares data with.
    EXPECT_EQ(report.skippedLinkedFiles, std::vector<fs::path>{Flash() / "x" / "FarmWorld.sol"});
}

TEST_F(ReplaceSharedObjectsTest, MissingFolderIsNoError) {
    // A missing root is treated as nothing to walk.
    EXPECT_NO_THROW(ReplaceSharedObjects(dir / "nowhere", "FarmWorld.sol", bytes));
}

TEST_F(ReplaceSharedObjectsTest, AFileThatCannotBeReplacedEndsTheWalkNamingIt) {
    const fs::path files[] = {Flash() / "a" / "FarmWorld.sol", Flash() / "b" / "FarmWorld.sol",
                              Flash() / "c" / "FarmWorld.sol"};
    // Folders a, b and c each hold one file of the target name.
    for (const auto& path : files) Write(path, "old");
    // The game holds the second one open and lets nobody delete it.
    HANDLE game = CreateFileW(files[1].c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);
    try {
        ReplaceSharedObjects(Flash(), "FarmWorld.sol", bytes);
        // This line is reached only if the walk returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        // The message must name the file that could not be replaced.
        EXPECT_NE(std::string(error.what()).find("FarmWorld.sol"), std::string::npos)
            << error.what();
    }
    CloseHandle(game);
    // This relies on a being walked first: a getting 1, 2, 3 shows it was the first replacement,
    // and the walk did not go on after the failure in b.
    EXPECT_EQ(Read(files[0]), ExpectedFile(1, 2, 3));  // stays replaced
    EXPECT_EQ(Read(files[1]), "old");
    EXPECT_EQ(Read(files[2]), "old");  // never visited
    // Each folder still holds a single entry, so the failed replacement left no partial or
    // temporary file beside the original.
    for (const char* folder : {"a", "b", "c"}) {
        EXPECT_EQ(std::distance(fs::directory_iterator(Flash() / folder), {}), 1) << folder;
    }
}

TEST_F(ReplaceSharedObjectsTest, CommandReplacesUnderTheFlashFolderAndReports) {
    const fs::path path = Flash() / "#SharedObjects" / "x" / "FarmWorld.sol";
    Write(path, "old");
    // One answer is queued for each of the two dialogs the command shows. Only the second dialog's
    // text is checked.
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    MaskPlayerName(dialogs, Flash(), bytes);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "修改成功！请重新登录农场.");
    EXPECT_EQ(Read(path), ExpectedFile(1, 2, 3));

    // The dialog log is cleared so that indexes refer to the second run only.
    dialogs.shown.clear();
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    // A folder that does not exist still ends with the same success text, in line with
    // MissingFolderIsNoError.
    MaskPlayerName(dialogs, dir / "nowhere", bytes);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "修改成功！请重新登录农场.");
}

}  // namespace
}  // namespace heronfarm
