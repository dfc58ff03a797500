#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace heronfarm {

// Clears `fields` and fills it with the parts of `text` cut at `separator`: an empty text gives
// no field, two separators in a row an empty field, a separator at the very end no empty last
// field. Works byte by byte: in GBK a tab or ':' byte is never part of a double-byte character.
void SplitLine(std::string_view text, char separator, std::vector<std::string>& fields);

std::vector<std::string> SplitLine(std::string_view text, char separator);

}  // namespace heronfarm
