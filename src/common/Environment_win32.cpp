#include <windows.h>

#include "common/DataDirectory.h"
#include "common/Win32.h"

namespace heronfarm {

// The values as UTF-8, read in UTF-16 so that no character is lost to the ANSI code page (a
// user folder may have any name).
EnvironmentLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const std::wstring wideName = win32::WideFromUtf8(name);
        std::wstring value(256, L'\0');
        for (;;) {
            const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(),
                                                         static_cast<DWORD>(value.size()));
            if (length == 0) return std::nullopt;  // unset or empty
            if (length < value.size()) {
                value.resize(length);
                return win32::Utf8FromWide(value);
            }
            value.resize(length);  // the size needed, terminator included
        }
    };
}

}  // namespace heronfarm
