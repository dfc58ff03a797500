#pragma once

// Windows builds only.

#include <windows.h>

namespace heronfarm::testing {

// True when the tests run under Wine rather than Windows: a few things Wine does not keep
// (access lists, the archive attribute, junctions) are checked as far as Wine shows them.
inline bool RunningUnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace heronfarm::testing
