#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "masking/SharedObjects.h"

namespace heronfarm {
namespace {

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

// The names in the folder, read before anything in it changes so that a replaced file is not
// met twice.
std::vector<std::string> ListNames(int folderFd) {
    std::vector<std::string> names;
    const int listingFd = dup(folderFd);
    if (listingFd < 0) return names;
    DIR* listing = fdopendir(listingFd);
    if (listing == nullptr) {
        close(listingFd);
        return names;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    return names;
}

// Opens a sub-folder without following a link; a folder without read permission gets its
// permissions first.
int OpenSubfolder(int parentFd, const std::string& name) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(parentFd, name.c_str(), kFlags);
    if (fd < 0) {
        fchmodat(parentFd, name.c_str(), kFolderMode, 0);
        fd = openat(parentFd, name.c_str(), kFlags);
    }
    return fd;
}

void Walk(int folderFd, const std::filesystem::path& folder, std::string_view fileName,
          const TemplateWriter& writeTemplate) {
    for (const std::string& name : ListNames(folderFd)) {
        struct stat status {};
        if (fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISLNK(status.st_mode)) continue;  // the walk stays inside its own folder
        if (S_ISDIR(status.st_mode)) {
            const Descriptor subfolder(OpenSubfolder(folderFd, name));
            if (subfolder.get() < 0) continue;
            fchmod(subfolder.get(), kFolderMode);
            Walk(subfolder.get(), folder / name, fileName, writeTemplate);
            continue;
        }
        fchmodat(folderFd, name.c_str(), kPlainFileMode, 0);
        if (SameNameIgnoringCase(name, fileName)) {
            const std::filesystem::path path = folder / name;
            writeTemplate(path);
            fchmodat(folderFd, name.c_str(), kReadOnlyMode, 0);
        }
    }
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void ReplaceSharedObjects(const std::filesystem::path& folder, std::string_view fileName,
                          const TemplateWriter& writeTemplate) {
    const Descriptor root(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0) return;
    Walk(root.get(), folder, fileName, writeTemplate);
}

void ReplaceSharedObjects(const std::filesystem::path& folder, std::string_view fileName,
                          TemplateByteSource& bytes) {
    ReplaceSharedObjects(folder, fileName, [&bytes](const std::filesystem::path& path) {
        WriteNameTemplate(path, bytes);
    });
}

}  // namespace heronfarm
