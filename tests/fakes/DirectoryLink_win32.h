#pragma once

// Windows builds only.

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace heronfarm::testing {

namespace directory_link_detail {

// REPARSE_DATA_BUFFER's mount-point form, which the mingw-w64 headers leave to the driver kit.
struct MountPointBuffer {
    DWORD ReparseTag;
    WORD ReparseDataLength;
    WORD Reserved;
    WORD SubstituteNameOffset;
    WORD SubstituteNameLength;
    WORD PrintNameOffset;
    WORD PrintNameLength;
    WCHAR PathBuffer[1];
};

inline bool MakeJunction(const std::filesystem::path& link, const std::filesystem::path& target) {
    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const std::wstring substitute = L"\\??\\" + std::filesystem::absolute(target).native();
    const std::wstring print = std::filesystem::absolute(target).native();
    const std::size_t namesSize = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
    std::vector<char> buffer(offsetof(MountPointBuffer, PathBuffer) + namesSize);
    auto* data = reinterpret_cast<MountPointBuffer*>(buffer.data());
    data->ReparseTag = IO_REPARSE_TAG_MOUNT_POINT;
    data->ReparseDataLength = static_cast<WORD>(8 + namesSize);
    data->SubstituteNameLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    data->PrintNameOffset = static_cast<WORD>(data->SubstituteNameLength + sizeof(wchar_t));
    data->PrintNameLength = static_cast<WORD>(print.size() * sizeof(wchar_t));
    auto* names = reinterpret_cast<char*>(data->PathBuffer);
    std::memcpy(names, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
    std::memcpy(names + data->PrintNameOffset, print.c_str(), (print.size() + 1) * sizeof(wchar_t));
    DWORD returned = 0;
    const bool made =
        handle != INVALID_HANDLE_VALUE &&
        DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                        static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!made) RemoveDirectoryW(link.c_str());
    return made;
}

// Wine has no junctions (FSCTL_SET_REPARSE_POINT is not supported) but shows a Unix symbolic
// link to a folder as a folder that is a reparse point, which is what the code under test sees
// of a junction on Windows; it is made with the Unix ln, which Wine starts like any program.
inline bool MakeWineFolderLink(const std::filesystem::path& link,
                               const std::filesystem::path& target) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) return false;  // not Wine
    char* name = unixName(std::filesystem::absolute(link).c_str());
    const std::wstring unixLink = std::filesystem::path(name != nullptr ? name : "").wstring();
    HeapFree(GetProcessHeap(), 0, name);
    // The target relative to the link's folder (ASCII test paths).
    std::wstring relative = std::filesystem::absolute(target)
                                .lexically_relative(std::filesystem::absolute(link).parent_path())
                                .native();
    for (auto& c : relative) {
        if (c == L'\\') c = L'/';
    }
    std::wstring command = L"/bin/ln -s \"" + relative + L"\" \"" + unixLink + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"/bin/ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    // Wine gives no handle to wait on for a Unix program: wait for the link to appear instead.
    for (int i = 0; i < 1000; ++i) {
        const DWORD attributes = GetFileAttributesW(link.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace directory_link_detail

// Makes `link` a junction to the folder `target` (under Wine: what Wine shows as one). True when
// the link is there and the system reports it as a reparse point.
inline bool MakeDirectoryLink(const std::filesystem::path& link,
                              const std::filesystem::path& target) {
    if (!directory_link_detail::MakeJunction(link, target) &&
        !directory_link_detail::MakeWineFolderLink(link, target)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace heronfarm::testing
