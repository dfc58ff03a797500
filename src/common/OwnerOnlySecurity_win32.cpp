/*
 * Builds the owner-only descriptor in the constructor. It reads the token's user SID, builds a
 * one-entry ACL for it, and sets that SID as owner and the ACL as a protected DACL. ok_ and error_
 * record the result, and the descriptor points at the SID in user_ and the ACL in acl_.
 */
#include <windows.h>

#include "common/OwnerOnlySecurity.h"

namespace heronfarm {

OwnerOnlySecurity::OwnerOnlySecurity() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        error_ = GetLastError();
        return;
    }
    DWORD size = 0;
    // This call only learns the buffer size; its failure is expected.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user_.resize(size);
    const bool gotUser =
        size > 0 && GetTokenInformation(token, TokenUser, user_.data(), size, &size);
    error_ = gotUser ? 0 : GetLastError();
    CloseHandle(token);
    if (!gotUser) return;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;

    // Room for the ACL header, one allow entry and the SID.
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
    // An absolute descriptor holding pointers to the SID and the ACL, so user_ and acl_ must not
    // be resized afterwards.
    descriptor_.resize(SECURITY_DESCRIPTOR_MIN_LENGTH);
    auto* acl = reinterpret_cast<ACL*>(acl_.data());
    PSECURITY_DESCRIPTOR descriptor = descriptor_.data();
    // The && chain stops at the first failing step, so GetLastError below reports that step.
    // SE_DACL_PROTECTED blocks entries inherited from the folder.
    ok_ = InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
          AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) &&
          InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION) &&
          SetSecurityDescriptorOwner(descriptor, sid, FALSE) &&
          SetSecurityDescriptorDacl(descriptor, TRUE, acl, FALSE) &&
          SetSecurityDescriptorControl(descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    if (!ok_) error_ = GetLastError();
}

}  // namespace heronfarm
