/*
 * Builds the caption from nickname and farm word, the nickname form first; with both empty the
 * current caption comes back unchanged.
 */
#include "shell/WindowTitle.h"

namespace heronfarm {

std::string UpdatedCaption(const std::string& caption, const std::string& nickname,
                           const std::string& farmWord) {
    if (!nickname.empty()) return "[" + nickname + " | " + farmWord + "] - " + kTitleSuffix;
    if (!farmWord.empty()) return "[" + farmWord + "] - " + kTitleSuffix;
    return caption;
}

}  // namespace heronfarm
