/*
 * Decides whether a response is a Flash movie from its content type, and, for an untyped response,
 * from its path.
 */
#include "panes/FlashContent.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace heronfarm {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool IsFlashMovie(std::string_view mimeType, std::string_view path) {
    // Only the part before the first ';' counts, trimmed and lower-cased: "
    // Application/X-Shockwave-Flash; charset=x" becomes "application/x-shockwave-flash". With no
    // ';', find gives npos and the whole type is kept.
    const std::string type = Lower(Trimmed(mimeType.substr(0, mimeType.find(';'))));
    if (type == "application/x-shockwave-flash" || type == "application/futuresplash") return true;
    // Servers often send movies as untyped bytes; a picture or an archive named .swf is not one.
    const bool untyped = type.empty() || type == "application/octet-stream";
    const std::string lowerPath = Lower(path);
    // The path is compared lower-cased, so "/m/Farm.SWF" counts, and the length test rejects a
    // path that is only ".swf".
    return untyped && lowerPath.size() > 4 && lowerPath.ends_with(".swf");
}

}  // namespace heronfarm
