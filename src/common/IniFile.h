#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace heronfarm {

// A Windows-style INI file ("[Section]" lines, then "Key=Value" lines). Section and key names
// compare without regard to ASCII case; values are trimmed. Every write replaces the file at once
// (atomically), as the Windows profile functions do.
class IniFile {
  public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // "0x"/"0X" means hexadecimal; a text that is not a number gives the default.
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;
    // True when the value reads as a non-zero integer.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Throw FileError "Unable to write to <file>" followed by the system's reason when the file
    // cannot be written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

  private:
    void Load();
    void Save() const;

    std::filesystem::path path_;
    std::vector<std::string> lines_;
};

}  // namespace heronfarm
