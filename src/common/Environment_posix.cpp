/*
 * Reads environment variables with getenv; an unset variable and an empty one both count as
 * absent.
 */
#include <cstdlib>

#include "common/DataDirectory.h"

namespace heronfarm {

EnvironmentLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    };
}

}  // namespace heronfarm
