#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace heronfarm {

// The data files are GBK (code page 936); in memory all text is UTF-8.

// Bytes GBK cannot decode become U+FFFD, so a damaged file still loads.
std::string GbkToUtf8(std::string_view gbk);

// Empty when the text holds a character GBK has no code for (or is not valid UTF-8).
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// As Utf8ToGbk; throws EncodingError naming the text when GBK cannot hold it.
std::string Utf8ToGbkOrThrow(std::string_view utf8);

inline bool FitsGbk(std::string_view utf8) { return Utf8ToGbk(utf8).has_value(); }

}  // namespace heronfarm
