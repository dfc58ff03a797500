#pragma once

#include <cstddef>
#include <string_view>

namespace heronfarm {

// A temporary file of WriteFileAtomically is named "<name>" + kTemporaryInfix followed by
// kTemporaryRandomLength ASCII letters or digits (IsTemporaryNameOf).
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;  // mkstemp's XXXXXX

}  // namespace heronfarm
