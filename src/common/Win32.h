#pragma once

// Helpers shared by the Windows adapters (*_win32.cpp); Windows builds only.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace heronfarm::win32 {

// UTF-16 from UTF-8; invalid sequences become U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
// UTF-8 from UTF-16; unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);
// A path as UTF-8, for messages and name comparisons.
std::string PathText(const std::filesystem::path& path);
// The system's own words for an error code (GetLastError), without the trailing line break.
std::string ErrorText(std::uint32_t error);

// Owns a handle from CreateFileW and the like; closed when it goes.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Close() {
        if (valid()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE handle_;
};

}  // namespace heronfarm::win32
