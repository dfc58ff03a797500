#pragma once

#include <filesystem>

#ifdef _WIN32
#include <aclapi.h>
#include <windows.h>

#include "fakes/UnderWine.h"
#else
#include <sys/stat.h>
#endif

namespace heronfarm::testing {

#ifdef _WIN32
// Whether only the user running the tests may use the file: its access list takes nothing from
// the folder and holds a single entry, allowing that user everything. Wine keeps no access
// lists of its own: it shows one made from the Unix permissions, which for an owner-only file
// allows the user and the system account and nobody else; under Wine that is what is checked.
inline bool IsOwnerOnly(const std::filesystem::path& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    HANDLE token = nullptr;
    char user[256];
    DWORD size = sizeof user;
    const bool gotUser = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
                         GetTokenInformation(token, TokenUser, user, size, &size);
    if (token != nullptr) CloseHandle(token);
    PSID userSid = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID systemSid = nullptr;
    AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0,
                             &systemSid);
    const bool underWine = RunningUnderWine();

    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    bool ownerOnly = gotUser && dacl != nullptr && dacl->AceCount > 0 &&
                     GetSecurityDescriptorControl(descriptor, &control, &revision) &&
                     (underWine || ((control & SE_DACL_PROTECTED) != 0 && dacl->AceCount == 1));
    bool userHasAll = false;
    for (DWORD i = 0; ownerOnly && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) {
            ownerOnly = false;
            break;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        PSID sid = &allowed->SidStart;
        const bool isUser = EqualSid(sid, userSid);
        ownerOnly = allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
                    (isUser || (underWine && EqualSid(sid, systemSid)));
        userHasAll = userHasAll || (isUser && (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS);
    }
    FreeSid(systemSid);
    LocalFree(descriptor);
    return ownerOnly && userHasAll;
}
#else
// Whether only the owner may read and write the file, and nobody may run it.
inline bool IsOwnerOnly(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & 0777) == 0600;
}
#endif

}  // namespace heronfarm::testing
