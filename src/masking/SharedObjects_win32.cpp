#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "common/Errors.h"
#include "common/TextRules.h"
#include "common/Win32.h"
#include "masking/SharedObjects.h"

namespace heronfarm {
namespace {

namespace fs = std::filesystem;

using win32::Handle;

[[noreturn]] void ThrowFolderError(const fs::path& folder, DWORD error) {
    throw FileError("Cannot open folder \"" + win32::PathText(folder) + "\". " +
                    win32::ErrorText(error));
}

[[noreturn]] void ThrowWriteError(const char* what, const fs::path& path, DWORD error) {
    throw FileError(std::string(what) + " \"" + win32::PathText(path) + "\". " +
                    win32::ErrorText(error));
}

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The entry itself, never what a link or junction points to. Shared for reading and writing but
// not for deleting, so that while it is held nobody can rename, remove or swap it for a link:
// the walk's path names stay the objects it checked.
HANDLE OpenEntry(const fs::path& path) {
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Sets the attributes of what the handle names; failures are ignored, as the walk does.
void SetAttributes(HANDLE handle, DWORD attributes) {
    FILE_BASIC_INFO info{};  // zero times: leave them unchanged
    info.FileAttributes = attributes;
    SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info);
}

struct Entry {
    std::wstring name;
    DWORD attributes;
};

// The entries of the folder of every kind (hidden, system and read-only included), read before
// anything in it changes so that a replaced file is not met twice.
std::vector<Entry> ListEntries(const fs::path& folder) {
    WIN32_FIND_DATAW data{};
    const fs::path pattern = folder / L"*";
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return {};  // nothing at all, not even "."
        ThrowFolderError(folder, error);
    }
    std::vector<Entry> entries;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") entries.push_back({name, data.dwFileAttributes});
    } while (FindNextFileW(find, &data));
    const DWORD error = GetLastError();
    FindClose(find);
    if (error != ERROR_NO_MORE_FILES) ThrowFolderError(folder, error);
    return entries;
}

std::wstring FreshName(const std::wstring& name) {
    static std::mt19937 generator{std::random_device{}()};
    return L"." + name + L".new-" + std::to_wstring(generator());
}

// Writes the new content beside the old file and renames it over the old entry, replacing the
// entry itself whatever it has become; the new file is read-only and nothing else.
void ReplaceWithTemplate(const fs::path& folder, const std::wstring& name,
                         const std::string& content) {
    const fs::path path = folder / name;
    fs::path temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder / FreshName(name);
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (created == INVALID_HANDLE_VALUE)
        ThrowWriteError("Cannot create file", path, GetLastError());
    Handle file(created);
    auto fail = [&](DWORD error) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                   sizeof disposition);
        file.Close();
        ThrowWriteError("Cannot write file", path, error);
    };
    std::size_t written = 0;
    while (written < content.size()) {
        DWORD n = 0;
        if (!WriteFile(file.get(), content.data() + written,
                       static_cast<DWORD>(content.size() - written), &n, nullptr) ||
            n == 0) {
            fail(GetLastError());
        }
        written += n;
    }
    if (!FlushFileBuffers(file.get())) fail(GetLastError());
    if (!MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail(GetLastError());
    }
    // Through the handle, which still names the new file whatever happens to the name.
    SetAttributes(file.get(), FILE_ATTRIBUTE_READONLY);
}

struct Walker {
    std::string_view fileName;
    const TemplateContent& content;
    MaskingReport& report;

    void Walk(const fs::path& folder) {
        for (const Entry& listed : ListEntries(folder)) {
            // Links and junctions are neither entered nor changed: the walk stays in its folder.
            if ((listed.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
            const fs::path path = folder / listed.name;
            Handle entry(OpenEntry(path));
            BY_HANDLE_FILE_INFORMATION info{};
            if (!entry.valid()) {
                const DWORD error = GetLastError();
                if (IsGone(error)) continue;
                if ((listed.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    ThrowFolderError(path, error);
                }
                info.dwFileAttributes = listed.attributes;  // in use: still try to replace it
                info.nNumberOfLinks = 1;
            } else if (!GetFileInformationByHandle(entry.get(), &info)) {
                ThrowFolderError(path, GetLastError());
            }
            if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
            if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                SetAttributes(entry.get(), FILE_ATTRIBUTE_NORMAL);  // the directory bit stays
                Walk(path);  // the held handle keeps the folder in its place meanwhile
                continue;
            }
            // A file with another name elsewhere would be changed there too.
            if (info.nNumberOfLinks > 1) {
                report.skippedLinkedFiles.push_back(path);
                continue;
            }
            if (entry.valid()) SetAttributes(entry.get(), FILE_ATTRIBUTE_NORMAL);
            if (EqualsIgnoringAsciiCase(win32::Utf8FromWide(listed.name), fileName)) {
                entry.Close();  // the rename replaces this entry
                ReplaceWithTemplate(folder, listed.name, content(path));
            }
        }
    }
};

}  // namespace

MaskingReport ReplaceSharedObjects(const fs::path& folder, std::string_view fileName,
                                   const TemplateContent& content) {
    MaskingReport report;
    const Handle root(OpenEntry(folder));
    if (!root.valid()) {
        const DWORD error = GetLastError();
        if (IsGone(error)) return report;  // no Flash storage: nothing to mask
        ThrowFolderError(folder, error);
    }
    Walker{fileName, content, report}.Walk(folder);
    return report;
}

}  // namespace heronfarm
