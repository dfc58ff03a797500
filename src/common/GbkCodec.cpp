/*
 * Adds a throwing form of the UTF-8 to GBK conversion that names the text that does not fit.
 */
#include "common/GbkCodec.h"

#include "common/Errors.h"

namespace heronfarm {

std::string Utf8ToGbkOrThrow(std::string_view utf8) {
    if (auto gbk = Utf8ToGbk(utf8)) return std::move(*gbk);
    throw EncodingError("\"" + std::string(utf8) +
                        "\" holds characters that cannot be saved (GBK)");
}

}  // namespace heronfarm
