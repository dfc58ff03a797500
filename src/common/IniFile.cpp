/*
 * Keeps an INI file as its text lines in memory, read once by the constructor. Reads scan those
 * lines from the top for a matching section header and then a matching key line. Writes edit a
 * copy of the lines, swap it in and save the whole file; if saving fails they swap the old lines
 * back, so memory and disk agree. Integer and boolean reads and writes go through the string ones.
 */
#include "common/IniFile.h"

#include <optional>

#include "common/Errors.h"
#include "common/IntegerText.h"
#include "common/TextFile.h"
#include "common/TextRules.h"

namespace heronfarm {
namespace {

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimBlanks(line);
    // A line that is too short or does not start with '[' is not a header, so callers go on to try
    // it as a key line.
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Takes the text up to the first ']' and ignores anything after it, so "[ Main ] x" gives
    // "Main". "[]" gives an empty name.
    return TrimBlanks(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> SplitKeyLine(std::string_view line) {
    // Splits at the first '=', so the value may hold more: "a = b=c" gives key "a" and value
    // "b=c". A line without '=' (a comment, a blank line) is skipped.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) { Load(); }

void IniFile::Load() {
    // An unreadable file reads as empty: every key then gives its default.
    try {
        if (auto bytes = ReadWholeFile(path_)) lines_ = SplitTextLines(*bytes);
    } catch (const FileError&) {
        lines_.clear();
    }
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    bool inSection = false;
    for (const auto& line : lines_) {
        if (auto name = SectionName(line)) {
            // The flag is set again at every header, so sections with the same name are all
            // searched and the first matching key wins.
            inSection = EqualsIgnoringAsciiCase(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (auto entry = SplitKeyLine(line); entry && EqualsIgnoringAsciiCase(entry->key, key)) {
            std::string_view value = entry->value;
            // Strips one pair of quotes only when both ends hold the same quote character. The
            // value is trimmed first, so "' x '" gives " x " and keeps its inner blanks.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
    }
    return defaultValue;
}

std::int32_t IniFile::ReadInteger(const std::string& section, const std::string& key,
                                  std::int32_t defaultValue) const {
    // The integer-text rules already read "0x" as hexadecimal.
    return TryStrToInt(ReadString(section, key, "")).value_or(defaultValue);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
    // Passes the default as 1 or 0 so it survives the integer read. "2" reads as true, while "yes"
    // is no number and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    // Edits a copy so lines_ stays as it was until the file has been written.
    std::vector<std::string> lines = lines_;
    const std::string entry = key + "=" + value;
    // Starts just after the header and moves past every non-blank line of the section, so a new
    // key lands after the section's last entry and before any blank lines that follow it.
    std::optional<std::size_t> sectionEnd;  // where a new key of the section goes
    bool inSection = false;
    bool done = false;
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        if (auto name = SectionName(lines[i])) {
            // Only the first section with the name is searched; the next header ends it.
            if (inSection) break;
            inSection = EqualsIgnoringAsciiCase(*name, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (auto keyLine = SplitKeyLine(lines[i]);
            keyLine && EqualsIgnoringAsciiCase(keyLine->key, key)) {
            // Only the first matching line is replaced, and with the caller's key spelling, so
            // "KEY = x" becomes "key=y".
            lines[i] = entry;
            done = true;
        } else if (!TrimBlanks(lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!done) {
        if (sectionEnd) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
        } else {
            // With no such section, the header and the entry are added at the end of the file.
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        }
    }
    // Puts the new lines in place for Save; `lines` now holds the old ones.
    std::swap(lines, lines_);
    try {
        Save();
    } catch (const FileError& error) {
        // Brings the old lines back so memory matches the unchanged file.
        std::swap(lines, lines_);
        std::string message = "Unable to write to " + path_.string();
        // For example "Unable to write to a.ini. Permission denied"; the ". " is left out when
        // there is no reason.
        if (!error.Reason().empty()) message += ". " + error.Reason();
        throw FileError(message, error.Reason());
    }
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    // Writes "1" or "0", which ReadBool reads back as the same value.
    WriteString(section, key, value ? "1" : "0");
}

// Every line gets CR LF, including the last.
void IniFile::Save() const { WriteFileAtomically(path_, JoinTextLines(lines_)); }

}  // namespace heronfarm
