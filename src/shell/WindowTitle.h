#pragma once

#include <string>

#include "common/CommandErrors.h"

namespace heronfarm {

// The caption until a farm first shows.
inline constexpr const char* kStartCaption = "No Socket API";
inline constexpr const char* kTitleSuffix = "Lumo农场云杉社区全屏辅助      ";

// The caption after a title update: "[farm] - suffix" with a farm word, "[nickname | farm] -
// suffix" with a nickname (even when the farm word is empty); with both empty it stays as it was.
std::string UpdatedCaption(const std::string& caption, const std::string& nickname,
                           const std::string& farmWord);

}  // namespace heronfarm
