// The file adapters on Windows: security descriptors, open handles, junctions and named mutexes.
#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/DataDirectory.h"
#include "common/Errors.h"
#include "common/InstanceLock.h"
#include "common/TextFile.h"
#include "fakes/DirectoryLink_win32.h"
#include "fakes/FileFixtures.h"
#include "fakes/OwnerOnly.h"
#include "fakes/TempDir.h"

namespace heronfarm {
namespace {

namespace fs = std::filesystem;
using testing::Slurp;
using testing::Spill;
using testing::TempDir;

// A default save ends up different from an owner-only one, because it follows the folder's
// permissions.
TEST(AtomicWrite, OwnerOnlyFilesAllowTheUserAloneAndOthersFollowTheFolder) {
    TempDir dir;
    WriteFileAtomically(dir / "User.cfg", "x", FileAccess::OwnerOnly);
    WriteFileAtomically(dir / "TimerSet.cfg", "y");
    EXPECT_TRUE(testing::IsOwnerOnly(dir / "User.cfg"));
    EXPECT_FALSE(testing::IsOwnerOnly(dir / "TimerSet.cfg"));
    EXPECT_EQ(Slurp(dir / "User.cfg"), "x");

    // Replacing keeps the new file's own descriptor.
    WriteFileAtomically(dir / "TimerSet.cfg", "z", FileAccess::OwnerOnly);
    EXPECT_TRUE(testing::IsOwnerOnly(dir / "TimerSet.cfg"));
    EXPECT_EQ(Slurp(dir / "TimerSet.cfg"), "z");
}

// The reader's handle shares reading and writing but not deletion. The replace is refused, and the
// error must name the file and give a system reason. The old content stays, and the temporary file
// does not remain beside it.
TEST(AtomicWrite, AFailedReplaceKeepsTheOldFileAndLeavesNoDebris) {
    TempDir dir;
    const auto target = dir / "TimerSet.cfg";
    Spill(target, "old");
    // Open, as a reader does: the system refuses to replace a file that is open.
    HANDLE holder = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    try {
        WriteFileAtomically(target, "new");
        ADD_FAILURE() << "the replacement was not refused";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("TimerSet.cfg"), std::string::npos)
            << error.what();
        EXPECT_FALSE(error.Reason().empty());
    }
    CloseHandle(holder);
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

// Works like the POSIX version, but the name-alike link here is a directory junction. Cleanup must
// neither remove the junction nor reach through it into the folder behind it.
TEST(StaleTemporaryFiles, OnlyLeftoversOfTheGivenFilesGo) {
    TempDir dir;
    const auto user = dir / "User.cfg";
    const auto timers = dir / "TimerSet.cfg";
    Spill(user, "accounts\r\n");
    const std::vector<std::string> leftovers = {"User.cfg.tmp-Ab12Cd", "TimerSet.cfg.tmp-000000"};
    const std::vector<std::string> kept = {
        "User.cfg.Ab12Cd",      "User.cfg.tmp-Ab12C",   "User.cfg.tmp-Ab12Cde",
        "Notes.txt.tmp-Ab12Cd", "Setup.ini.tmp-Ab12Cd",
    };
    for (const auto& name : leftovers) Spill(dir / name, "stale");
    for (const auto& name : kept) Spill(dir / name, "user's");
    fs::create_directory(dir / "User.cfg.tmp-Folder");
    fs::create_directory(dir / "precious");
    Spill(dir / "precious" / "file", "user's");
    ASSERT_TRUE(testing::MakeDirectoryLink(dir / "User.cfg.tmp-Link00", dir / "precious"));

    EXPECT_EQ(RemoveStaleTemporaryFiles({user, timers}), 2);
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(Slurp(dir / name), "user's") << name;
    EXPECT_TRUE(fs::is_directory(dir / "User.cfg.tmp-Folder"));
    EXPECT_NE(GetFileAttributesW((dir / "User.cfg.tmp-Link00").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Slurp(dir / "precious" / "file"), "user's");
    EXPECT_EQ(Slurp(user), "accounts\r\n");
    EXPECT_EQ(RemoveStaleTemporaryFiles({dir / "none" / "User.cfg"}), 0);
    RemoveDirectoryW((dir / "User.cfg.tmp-Link00").c_str());  // the link, not the folder
}

// While this handle is open, cleanup treats the file as a save in progress and removes nothing.
// Once the handle is closed, the same file counts as a leftover and is removed.
TEST(StaleTemporaryFiles, ASaveInProgressKeepsItsFile) {
    TempDir dir;
    const auto live = dir / "User.cfg.tmp-Live00";
    Spill(live, "half");
    // What a running save holds: its own open file, sharing writing and deleting only.
    HANDLE save =
        CreateFileW(live.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(save, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RemoveStaleTemporaryFiles({dir / "User.cfg"}), 0);
    EXPECT_TRUE(fs::exists(live));
    CloseHandle(save);  // the save ended without renaming it (as a killed one does)
    EXPECT_EQ(RemoveStaleTemporaryFiles({dir / "User.cfg"}), 1);
    EXPECT_FALSE(fs::exists(live));
}

// APPDATA is used when it is set. Without it, HOME is ignored and both folders go under the root
// of the current drive, which is why the expected paths start with a single backslash. The UTF-8
// name in APPDATA must come out as the matching wide characters.
TEST(DataDirectory, FollowsAppDataElseTheRootOfTheCurrentDrive) {
    using Env = std::map<std::string, std::string>;
    auto lookup = [](const Env& env) -> EnvironmentLookup {
        return [env](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
    };
    const Env appData{{"APPDATA", "C:\\Users\\小禾\\AppData\\Roaming"}, {"HOME", "C:\\h"}};
    EXPECT_EQ(DataDirectoryPath(lookup(appData)).native(),
              L"C:\\Users\\\u5C0F\u79BE\\AppData\\Roaming\\HeronFarm");
    EXPECT_EQ(FlashPlayerDirectoryPath(lookup(appData)).native(),
              L"C:\\Users\\\u5C0F\u79BE\\AppData\\Roaming\\Macromedia\\Flash Player");
    EXPECT_EQ(DataDirectoryPath(lookup({{"HOME", "C:\\h"}})).native(), L"\\HeronFarm");
    EXPECT_EQ(FlashPlayerDirectoryPath(lookup({})).native(), L"\\Macromedia\\Flash Player");
}

// The variable is set through the wide API and must read back as UTF-8. A value of 300 characters
// must come back whole. Passing nullptr deletes the variable, which must then read as unset.
TEST(DataDirectory, TheProcessEnvironmentIsReadAsUtf8) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"HERONFARM_TEST_VALUE", L"C:\\\u5C0F\u79BE\u20AC"));
    EXPECT_EQ(ProcessEnvironment()("HERONFARM_TEST_VALUE"), "C:\\小禾€");
    ASSERT_TRUE(SetEnvironmentVariableW(L"HERONFARM_TEST_VALUE", std::wstring(300, L'x').c_str()));
    EXPECT_EQ(ProcessEnvironment()("HERONFARM_TEST_VALUE"), std::string(300, 'x'));
    ASSERT_TRUE(SetEnvironmentVariableW(L"HERONFARM_TEST_VALUE", nullptr));
    EXPECT_EQ(ProcessEnvironment()("HERONFARM_TEST_VALUE"), std::nullopt);
}

// The folder name uses characters outside the ANSI code page, so creating it, writing there and
// reading back all need wide paths.
TEST(DataDirectory, IsCreatedUnderANameOutsideTheAnsiCodePage) {
    TempDir dir;
    const fs::path folder = dir.path() / L"\u5C0F\u79BE" / L"HeronFarm";
    EXPECT_TRUE(EnsureDirectory(folder));
    WriteGbkLines(folder / "User.cfg", {"小禾\t1\t"}, FileAccess::OwnerOnly);
    EXPECT_EQ(ReadGbkLines(folder / "User.cfg"), std::vector<std::string>{"小禾\t1\t"});
}

// A unique mutex name, so that tests running at the same time do not meet.
std::wstring TestMutexName(const char* test) {
    // Including the process id keeps test processes that run at the same time apart. The test tag
    // keeps the tests in one process apart. The tag is widened one char at a time, so only ASCII
    // tags come through unchanged.
    return L"HeronFarmTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::wstring(test, test + std::strlen(test));
}

// The holder may call TryAcquire again and still succeeds. Others fail until it releases. After
// that, the next caller that tries, here the second lock, takes the mutex, and the third waits
// behind it.
TEST(NamedMutexInstanceLock, OnlyOneHolderAtATimeAndTheNextTakesOver) {
    const std::wstring name = TestMutexName("one");
    NamedMutexInstanceLock first(name);
    NamedMutexInstanceLock second(name);
    NamedMutexInstanceLock third(name);
    EXPECT_TRUE(first.TryAcquire());
    EXPECT_TRUE(first.TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(third.TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
    EXPECT_FALSE(third.TryAcquire());
    second.Release();
    second.Release();  // twice is harmless
    EXPECT_TRUE(third.TryAcquire());
}

// The default lock uses the name "VEVodidiz". Creating a mutex of that name while the lock is held
// reports ERROR_ALREADY_EXISTS, which shows that the lock owns that named mutex.
TEST(NamedMutexInstanceLock, TheProgramsMutexIsVEVodidiz) {
    NamedMutexInstanceLock lock;
    ASSERT_TRUE(lock.TryAcquire());
    HANDLE other = CreateMutexW(nullptr, FALSE, L"VEVodidiz");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(other);
}

// A process holding a NamedMutexInstanceLock (instance_lock_holder.exe beside this program),
// driven over its standard input and output like a watch: 't' retries when it is not the holder
// and answers "W" (holder) or "S" (second instance); it answers once on start; 'q' ends it.
class Holder {
  public:
    // Two pipes connect to the child: one whose read end becomes its standard input, with
    // commands_ kept here as the write end, and one whose write end becomes its standard output,
    // with replies_ kept here as the read end. Both are created inheritable so the child can
    // receive its ends.
    explicit Holder(const std::wstring& mutexName) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const fs::path program = fs::path(self).parent_path() / L"instance_lock_holder.exe";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childIn = nullptr;
        HANDLE childOut = nullptr;
        if (!CreatePipe(&childIn, &commands_, &inherit, 0) ||
            !CreatePipe(&replies_, &childOut, &inherit, 0)) {
            throw std::runtime_error("pipe");
        }
        // The ends kept here are made non-inheritable, so the child does not also hold the
        // parent's ends of its own pipes.
        SetHandleInformation(commands_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(replies_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        // The program path is quoted in case it has spaces. The mutex name follows it as the only
        // argument.
        std::wstring command = L"\"" + program.native() + L"\" " + mutexName;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            nullptr, &startup, &process)) {
            throw std::runtime_error("cannot start instance_lock_holder.exe");
        }
        // The parent closes its copies of the child's ends once the child holds them. It keeps
        // only the process handle, which it waits on later.
        CloseHandle(childIn);
        CloseHandle(childOut);
        CloseHandle(process.hThread);
        process_ = process.hProcess;
    }
    // A holder still running is sent 'q' and awaited before the pipes are closed.
    ~Holder() {
        if (process_ != nullptr) Quit();
        CloseHandle(commands_);
        CloseHandle(replies_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    std::string Started() { return Read(); }
    std::string Tick() {
        Send('t');
        return Read();
    }
    // Ends it the hard way, as a crash or the task manager does.
    void Kill() {
        // Waiting for the end means the system has released the child's handles, including its
        // mutex, before the test goes on.
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
        process_ = nullptr;
    }
    void Quit() {
        // Waiting for the exit here means the mutex is free before the next holder is asked.
        Send('q');
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
        process_ = nullptr;
    }

  private:
    void Send(char command) {
        DWORD written = 0;
        if (!WriteFile(commands_, &command, 1, &written, nullptr)) ADD_FAILURE() << "holder gone";
    }
    std::string Read() {
        char reply = '?';
        DWORD read = 0;
        // ReadFile blocks until the child answers. A failed read or a zero-byte read, as when the
        // child's output closes, gives "?", which no expected reply matches.
        if (!ReadFile(replies_, &reply, 1, &read, nullptr) || read != 1) return "?";
        return std::string(1, reply);
    }

    HANDLE commands_ = nullptr;
    HANDLE replies_ = nullptr;
    HANDLE process_ = nullptr;
};

// The first process started wins and the others report second instance. Each quit passes the mutex
// to the next process that ticks, not to all of them.
TEST(NamedMutexInstanceLock, ThreeProcessesOneHolderAndALaterOneTakesOverAfterItExits) {
    const std::wstring name = TestMutexName("processes");
    Holder first(name);
    ASSERT_EQ(first.Started(), "W");
    Holder second(name);
    ASSERT_EQ(second.Started(), "S");
    Holder third(name);
    ASSERT_EQ(third.Started(), "S");
    EXPECT_EQ(first.Tick(), "W");
    EXPECT_EQ(second.Tick(), "S");
    EXPECT_EQ(third.Tick(), "S");

    first.Quit();
    EXPECT_EQ(second.Tick(), "W");  // retries each tick and takes over
    EXPECT_EQ(third.Tick(), "S");   // the second one holds it now
    second.Quit();
    EXPECT_EQ(third.Tick(), "W");
}

// A holder ended without releasing leaves the mutex abandoned, and another lock can still take it.
TEST(NamedMutexInstanceLock, AKilledHolderFreesTheMutex) {
    const std::wstring name = TestMutexName("killed");
    Holder first(name);
    ASSERT_EQ(first.Started(), "W");
    NamedMutexInstanceLock later(name);
    EXPECT_FALSE(later.TryAcquire());
    first.Kill();  // the system closes the handles of the ended process
    EXPECT_TRUE(later.TryAcquire());
}

// TimeOfDay is compared against local-time readings taken just before and just after it. The check
// is skipped when those readings cross midnight, because the later reading would then be the
// smaller one.
TEST(SystemClock, TimeOfDayIsTheLocalTimeAndTheTickCountTheSystems) {
    SystemClock clock;
    SYSTEMTIME before{};
    GetLocalTime(&before);
    const TimeValue now = clock.TimeOfDay();
    SYSTEMTIME after{};
    GetLocalTime(&after);
    const auto at = [](const SYSTEMTIME& t) {
        return TimeFromParts(t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    };
    if (at(after) >= at(before)) {  // not across midnight
        EXPECT_GE(now, at(before));
        EXPECT_LE(now, at(after));
    }
    const DWORD ticksBefore = GetTickCount();
    const std::uint32_t ticks = clock.TickCount();
    const DWORD ticksAfter = GetTickCount();
    // All values are unsigned 32-bit, so the differences stay correct even if the tick counter
    // wraps between the three readings.
    EXPECT_LE(ticks - ticksBefore, ticksAfter - ticksBefore);  // wraps as the system's does
}

}  // namespace
}  // namespace heronfarm
