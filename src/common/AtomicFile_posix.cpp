#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/Errors.h"
#include "common/TextFile.h"

namespace heronfarm {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
    throw FileError("Cannot create file \"" + path.string() + "\". " + std::strerror(error));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access) {
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) Fail(path, errno);

    auto abandon = [&](int error) {
        close(fd);
        unlink(temporary.c_str());
        Fail(path, error);
    };

    // mkstemp makes the file owner-only; widen it to what the user's umask allows otherwise.
    mode_t mode = S_IRUSR | S_IWUSR;
    if (access == FileAccess::Normal) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask;
    }
    if (fchmod(fd, mode) != 0) abandon(errno);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0) abandon(errno);
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        Fail(path, error);
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        Fail(path, error);
    }
}

}  // namespace heronfarm
