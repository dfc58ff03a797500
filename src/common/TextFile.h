#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace heronfarm {

enum class FileAccess {
    Normal,     // the user's default permissions
    OwnerOnly,  // readable and writable by the owner only
};

// Cuts text into lines at CR LF, a bare CR or a bare LF; a final break adds no empty line.
std::vector<std::string> SplitTextLines(std::string_view text);

// Every line followed by CR LF, the last one included.
std::string JoinTextLines(const std::vector<std::string>& lines);

// The whole file; empty when there is no file. Throws FileError when it exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file so that a reader sees the old content or the new, never a torn one: a
// temporary file "<name>.tmp-XXXXXX" in the same folder is written, flushed and renamed over the
// target, and the folder is flushed. Throws FileError naming the file, with the system's reason,
// when it cannot be written.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access = FileAccess::Normal);

// True when `candidate` is a temporary name that WriteFileAtomically uses for `fileName`:
// the name, ".tmp-", then six ASCII letters or digits.
bool IsTemporaryNameOf(std::string_view candidate, std::string_view fileName);

// Removes the temporary files that interrupted saves (a killed process, a power cut) left beside
// these files; a save still in progress keeps its own. Nothing else is touched: not other names,
// not folders, not symbolic links. Returns how many files it removed.
int RemoveStaleTemporaryFiles(const std::vector<std::filesystem::path>& files);

// GBK text files, converted from and to UTF-8 line by line.
std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path);
// Throws EncodingError when a line has characters GBK cannot hold (nothing is written then).
void WriteGbkLines(const std::filesystem::path& path, const std::vector<std::string>& utf8Lines,
                   FileAccess access = FileAccess::Normal);

}  // namespace heronfarm
