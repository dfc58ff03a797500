/*
 * Splits and joins text lines, recognises temporary file names, reads whole files and converts GBK
 * files line by line. Writing goes through WriteFileAtomically.
 */
#include "common/TextFile.h"

#include <fstream>
#include <iterator>

#include "common/Errors.h"
#include "common/GbkCodec.h"
#include "common/TemporaryNames.h"

namespace heronfarm {

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one break, so "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break becomes a line; empty text gives none.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

namespace {

bool IsTemporaryLetter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsTemporaryNameOf(std::string_view candidate, std::string_view fileName) {
    // Checks the length first: the name, ".tmp-" and six characters, as in "tasks.txt.tmp-a1B2c3".
    if (candidate.size() != fileName.size() + kTemporaryInfix.size() + kTemporaryRandomLength ||
        !candidate.starts_with(fileName)) {
        return false;
    }
    candidate.remove_prefix(fileName.size());
    if (!candidate.starts_with(kTemporaryInfix)) return false;
    candidate.remove_prefix(kTemporaryInfix.size());
    for (const char c : candidate) {
        if (!IsTemporaryLetter(c)) return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    // A missing path or a folder gives nothing instead of an error; the error_code keeps
    // is_regular_file from throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw FileError("Cannot open file \"" + path.string() + "\"");
    std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) throw FileError("Cannot read file \"" + path.string() + "\"");
    return bytes;
}

std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    auto lines = SplitTextLines(*bytes);
    // Lines are cut on the GBK bytes before each is converted.
    for (auto& line : lines) line = GbkToUtf8(line);
    return lines;
}

void WriteGbkLines(const std::filesystem::path& path, const std::vector<std::string>& utf8Lines,
                   FileAccess access) {
    std::vector<std::string> gbkLines;
    gbkLines.reserve(utf8Lines.size());
    // Every line is converted before anything is written, so an EncodingError leaves the file as
    // it was.
    for (const auto& line : utf8Lines) gbkLines.push_back(Utf8ToGbkOrThrow(line));
    WriteFileAtomically(path, JoinTextLines(gbkLines), access);
}

}  // namespace heronfarm
