#include <windows.h>

#include "common/GbkCodec.h"
#include "common/Win32.h"

namespace heronfarm {
namespace {

constexpr UINT kGbkCodePage = 936;
constexpr wchar_t kReplacement = 0xFFFD;

// The UTF-16 of `bytes`, or nothing when the code page has no character for all of them.
bool DecodeStrictly(const char* bytes, int size, std::wstring& out) {
    const int length =
        MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
    if (length <= 0) return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, size, out.data() + start,
                        length);
    return true;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    std::wstring wide;
    if (gbk.empty()) return {};
    if (DecodeStrictly(gbk.data(), static_cast<int>(gbk.size()), wide)) {
        return win32::Utf8FromWide(wide);
    }
    // A damaged file: character by character, each byte that starts no character becoming
    // U+FFFD and the next byte starting afresh.
    wide.clear();
    std::size_t i = 0;
    while (i < gbk.size()) {
        const char* at = gbk.data() + i;
        const auto lead = static_cast<unsigned char>(*at);
        if (lead < 0x80) {
            wide += static_cast<wchar_t>(lead);
            ++i;
        } else if (i + 1 < gbk.size() && IsDBCSLeadByteEx(kGbkCodePage, lead) &&
                   DecodeStrictly(at, 2, wide)) {
            i += 2;
        } else {
            if (!DecodeStrictly(at, 1, wide)) wide += kReplacement;
            ++i;
        }
    }
    return win32::Utf8FromWide(wide);
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    const int size = static_cast<int>(utf8.size());
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (wideLength <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), wideLength);

    // No best fit: a character the code page lacks must be refused, not turned into a look-alike.
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           wideLength, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string gbk(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, gbk.data(),
                        length, nullptr, &usedDefault);
    if (usedDefault) return std::nullopt;
    return gbk;
}

}  // namespace heronfarm
