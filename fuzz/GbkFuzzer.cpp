// Any bytes decode without harm, and text that GBK can hold comes back unchanged:
// decode(encode(x)) = x.
#include <cstdlib>

#include "FuzzFiles.h"
#include "common/GbkCodec.h"

using namespace heronfarm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::string decoded = GbkToUtf8(bytes);
    if (const auto encoded = Utf8ToGbk(decoded)) {
        if (GbkToUtf8(*encoded) != decoded) std::abort();
    }
    if (const auto encoded = Utf8ToGbk(bytes)) {
        if (GbkToUtf8(*encoded) != bytes) std::abort();
    }
    return 0;
}
