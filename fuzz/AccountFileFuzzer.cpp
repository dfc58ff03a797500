// Any User.cfg is read without harm, and writing what was read loses nothing: the accounts and
// the other lines come back as they were.
#include <cstdlib>

#include "FuzzFiles.h"
#include "accounts/AccountFile.h"
#include "common/Errors.h"

using namespace heronfarm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AccountFileContent read = ParseAccountFile(fuzz::AsText(data, size));
    const std::filesystem::path path = fuzz::ScratchFolder() / "User.cfg";
    try {
        WriteAccountFile(path, read.accounts, read.otherLines);
    } catch (const EncodingError&) {
        return 0;  // a damaged byte read as U+FFFD, which GBK cannot hold: refused, not mangled
    }
    const auto again = ReadAccountFile(path);
    if (!again || again->accounts != read.accounts || again->otherLines != read.otherLines) {
        std::abort();
    }
    return 0;
}
