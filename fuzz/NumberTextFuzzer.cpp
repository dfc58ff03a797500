// Integer and time texts: any text is read without harm, and what reads as a value reads the same
// once written out again.
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "common/IntegerText.h"
#include "common/TimeValue.h"

using namespace heronfarm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    if (const auto value = TryStrToInt(text)) {
        if (TryStrToInt(std::to_string(*value)) != value) std::abort();
    }
    for (const auto digits : {IntegerDigits::Decimal, IntegerDigits::DecimalOrHexadecimal}) {
        for (const auto range : {OutOfRange::Fails, OutOfRange::Saturates}) {
            (void)ReadInteger(text, digits, range);
        }
    }
    if (const auto time = TryStrToTime(text)) {
        const auto again = TryStrToTime(TimeText(*time));
        if (!again || TimeOfDayMs(*again) != TimeOfDayMs(*time)) std::abort();
    }
    return 0;
}
