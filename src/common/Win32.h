#pragma once

// Helpers shared by the Windows adapters (*_win32.cpp); Windows builds only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace heronfarm::win32 {

// UTF-16 from UTF-8; invalid sequences become U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
// UTF-8 from UTF-16; unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);
// A path as UTF-8, for messages and name comparisons.
std::string PathText(const std::filesystem::path& path);
// The system's own words for an error code (GetLastError), without the trailing line break.
std::string ErrorText(std::uint32_t error);

}  // namespace heronfarm::win32
