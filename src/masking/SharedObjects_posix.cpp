#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/Errors.h"
#include "common/TextRules.h"
#include "masking/SharedObjects.h"

namespace heronfarm {
namespace {

namespace fs = std::filesystem;

// Attributes mapped to permissions: a folder keeps only "directory", a file gets "none" (owner
// read/write), a replaced file "read-only".
constexpr mode_t kFolderMode = S_IRWXU;
constexpr mode_t kPlainFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t kReadOnlyMode = S_IRUSR;

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string Reason(int error) { return std::strerror(error); }

[[noreturn]] void ThrowFolderError(const fs::path& folder, int error) {
    throw FileError("Cannot open folder \"" + folder.string() + "\". " + Reason(error));
}

// The names in the folder, read before anything in it changes so that a replaced file is not
// met twice.
std::vector<std::string> ListNames(int folderFd, const fs::path& folder) {
    std::vector<std::string> names;
    const int listingFd = dup(folderFd);
    if (listingFd < 0) ThrowFolderError(folder, errno);
    DIR* listing = fdopendir(listingFd);
    if (listing == nullptr) {
        const int error = errno;
        close(listingFd);
        ThrowFolderError(folder, error);
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    return names;
}

// The entry itself, whatever it is, never what a link points to; opening it this way reads no
// content and needs no permission on it, and the descriptor keeps naming the same entry however
// the folder changes meanwhile.
std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Sets the mode of the object behind an O_PATH descriptor (fchmod refuses those).
void SetMode(int pathFd, mode_t mode) { chmod(ProcPath(pathFd).c_str(), mode); }

// A name for the new file beside the one it replaces, not taken yet.
std::string FreshName(const std::string& name) {
    static std::mt19937 generator{std::random_device{}()};
    return "." + name + ".new-" + std::to_string(generator());
}

// Creates the new content beside the old file and renames it over the old entry: the folder is
// the descriptor the walk holds, the new file is made with O_EXCL and never through a link, and
// the rename replaces the entry itself, whatever it has become.
void ReplaceFileAt(int folderFd, const std::string& name, const fs::path& path,
                   const std::string& content) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = FreshName(name);
        fd = openat(folderFd, temporary.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPlainFileMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        throw FileError("Cannot create file \"" + path.string() + "\". " + Reason(errno));
    }
    const Descriptor file(fd);
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            unlinkat(folderFd, temporary.c_str(), 0);
            throw FileError("Cannot write file \"" + path.string() + "\". " + Reason(error));
        }
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0 || fchmod(fd, kReadOnlyMode) != 0 ||
        renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
        const int error = errno;
        unlinkat(folderFd, temporary.c_str(), 0);
        throw FileError("Cannot write file \"" + path.string() + "\". " + Reason(error));
    }
}

struct Walker {
    std::string_view fileName;
    const TemplateContent& content;
    MaskingReport& report;

    void Walk(int folderFd, const fs::path& folder) {
        for (const std::string& name : ListNames(folderFd, folder)) {
            const Descriptor entry(openat(folderFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (entry.get() < 0) {
                if (errno == ENOENT) continue;  // gone since the listing
                ThrowFolderError(folder / name, errno);
            }
            struct stat status {};
            if (fstat(entry.get(), &status) != 0) ThrowFolderError(folder / name, errno);
            if (S_ISLNK(status.st_mode)) continue;  // the walk stays inside its own folder
            if (S_ISDIR(status.st_mode)) {
                SetMode(entry.get(), kFolderMode);
                // Reopened through the descriptor, so it is the folder that was checked.
                const Descriptor subfolder(
                    open(ProcPath(entry.get()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                if (subfolder.get() < 0) ThrowFolderError(folder / name, errno);
                Walk(subfolder.get(), folder / name);
                continue;
            }
            // A file with another name elsewhere would be changed there too.
            if (S_ISREG(status.st_mode) && status.st_nlink > 1) {
                report.skippedLinkedFiles.push_back(folder / name);
                continue;
            }
            SetMode(entry.get(), kPlainFileMode);
            if (S_ISREG(status.st_mode) && EqualsIgnoringAsciiCase(name, fileName)) {
                const fs::path path = folder / name;
                ReplaceFileAt(folderFd, name, path, content(path));
            }
        }
    }
};

}  // namespace

MaskingReport ReplaceSharedObjects(const fs::path& folder, std::string_view fileName,
                                   const TemplateContent& content) {
    MaskingReport report;
    const Descriptor root(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0) {
        if (errno == ENOENT) return report;  // no Flash storage: nothing to mask
        ThrowFolderError(folder, errno);
    }
    Walker{fileName, content, report}.Walk(root.get(), folder);
    return report;
}

}  // namespace heronfarm
