#pragma once

// Windows builds only.

#include <cstdint>
#include <vector>

namespace heronfarm {

// A security descriptor that lets only the user running this process (the token's user) use a
// file: one "allow everything" entry for that user, protected from the entries the folder would
// pass down. Applied when the file is created, so it is never readable by others, not even for
// a moment.
class OwnerOnlySecurity {
  public:
    OwnerOnlySecurity();
    // The descriptor points into the members.
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;
    // For SECURITY_ATTRIBUTES; null when it could not be built (see Error).
    void* Descriptor() const {
        return ok_ ? const_cast<std::uint8_t*>(descriptor_.data()) : nullptr;
    }
    // The GetLastError code of the step that failed.
    std::uint32_t Error() const { return error_; }

  private:
    std::vector<std::uint8_t> user_;
    std::vector<std::uint8_t> acl_;
    std::vector<std::uint8_t> descriptor_;
    bool ok_ = false;
    std::uint32_t error_ = 0;
};

}  // namespace heronfarm
