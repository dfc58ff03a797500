/*
 * Saves a file so that its path names either the old bytes or the new ones. The bytes go into a
 * new temporary file beside the target; it is flushed and then moved over the target. The save
 * keeps the temporary open until the move, and the start-up cleanup only removes temporaries that
 * it can open with sole access. A failure at any step marks the temporary for deletion and throws
 * FileError.
 */
#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/Errors.h"
#include "common/OwnerOnlySecurity.h"
#include "common/TemporaryNames.h"
#include "common/TextFile.h"
#include "common/Win32.h"

namespace heronfarm {
namespace {

namespace fs = std::filesystem;

// The message names the path and the system's text for the error; that text is also kept as the
// FileError's reason.
[[noreturn]] void Fail(const fs::path& path, DWORD error) {
    const std::string reason = win32::ErrorText(error);
    throw FileError("Cannot create file \"" + win32::PathText(path) + "\". " + reason, reason);
}

// A bare file name has an empty parent, so "." makes the folder listing search the current folder.
fs::path FolderOf(const fs::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

using win32::Handle;

// Picks kTemporaryRandomLength characters from the 62 letters and digits; sizeof minus 2 drops the
// terminator, so picks run from 0 to 61. The generator is seeded once per thread.
std::wstring RandomLetters() {
    static constexpr char kLetters[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::wstring letters;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) letters += kLetters[pick(generator)];
    return letters;
}

// Removes a temporary file that no save holds any more. A save keeps its file open, sharing no
// deletion with others, until it has renamed it; the system closes the handles of a killed
// process. Opened as the entry itself (never through a link), and only a plain file goes.
bool RemoveIfAbandoned(const fs::path& path) {
    // Share mode 0 asks for sole access, so this open fails while a save still holds the file.
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, not its target.
    const Handle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    // Directories and links are left alone.
    if (!GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return false;
    }
    FILE_DISPOSITION_INFO disposition{};
    // This marks the file for deletion; it goes once the handle closes.
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace

// For each target, lists its folder and counts the entries with its temporary-name pattern that
// were removed. A folder that cannot be listed is skipped.
int RemoveStaleTemporaryFiles(const std::vector<fs::path>& files) {
    int removed = 0;
    for (const auto& file : files) {
        const std::string name = win32::PathText(file.filename());
        std::error_code error;
        fs::directory_iterator entries(FolderOf(file), error);
        if (error) continue;
        for (const auto& entry : entries) {
            if (IsTemporaryNameOf(win32::PathText(entry.path().filename()), name) &&
                RemoveIfAbandoned(entry.path())) {
                ++removed;
            }
        }
    }
    return removed;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, FileAccess access) {
    // With OwnerOnly the descriptor is required; with Normal the attributes are not passed, so the
    // file gets default security.
    const OwnerOnlySecurity ownerOnly;
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = ownerOnly.Descriptor();
    if (access == FileAccess::OwnerOnly && attributes.lpSecurityDescriptor == nullptr) {
        Fail(path, ownerOnly.Error());
    }

    // Shared for writing and deleting only, so that the rename below works on the open handle
    // while the start-up cleanup of another instance (which asks for sole access) leaves it.
    fs::path temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    // Up to 100 names are tried. Only a name collision leads to another try; any other error stops
    // at once.
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path.native() + win32::WideFromUtf8(kTemporaryInfix) + RandomLetters();
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE,
                              FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              access == FileAccess::OwnerOnly ? &attributes : nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // GetLastError still holds the error of the last CreateFileW call.
    if (created == INVALID_HANDLE_VALUE) Fail(path, GetLastError());
    Handle file(created);

    // Marks the temporary for deletion before throwing, so the target stays as it was.
    auto abandon = [&](DWORD error) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                   sizeof disposition);
        file.Close();
        Fail(path, error);
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        // Each write is capped at 1 GiB so that its count fits a DWORD; for example, 3 GiB goes
        // out in three writes.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1U << 30));
        DWORD n = 0;
        // A write that moves nothing also ends the save; without this check the loop would never
        // advance.
        if (!WriteFile(file.get(), bytes.data() + written, chunk, &n, nullptr) || n == 0) {
            abandon(GetLastError());
        }
        written += n;
    }
    // The data reaches the disk before the move, so the target never names a file whose data was
    // not yet stored.
    if (!FlushFileBuffers(file.get())) abandon(GetLastError());
    // FILE_SHARE_DELETE lets the move work on the open file. With MOVEFILE_WRITE_THROUGH the call
    // returns only once the move itself is on disk.
    if (!MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        abandon(GetLastError());
    }
}

}  // namespace heronfarm
