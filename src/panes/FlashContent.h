#pragma once

#include <string_view>

namespace heronfarm {

// Whether a response that the browser would download is a Flash movie that the panes play
// instead: its content type is Flash's, or, for a generic type, the path ends in ".swf". `mimeType`
// may carry parameters; `path` is the address's path without query.
bool IsFlashMovie(std::string_view mimeType, std::string_view path);

}  // namespace heronfarm
