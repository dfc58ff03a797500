#pragma once

#include <string>
#include <string_view>

namespace heronfarm {

// Cuts blanks and control characters (every byte up to the space) from both ends.
std::string_view TrimBlanks(std::string_view text);

// A text that must stay on one line of a tab-separated file: tabs go, and each line break (CR,
// LF or CR LF) becomes one blank.
std::string OneLine(std::string_view text);

// OneLine, then every other control character (below the space, and DEL) removed.
std::string WithoutControlCharacters(std::string_view text);

// Compares ASCII letters without regard to case; other bytes must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// `text` with its ASCII capitals in lower case; other bytes as they are.
std::string AsciiLower(std::string_view text);

}  // namespace heronfarm
