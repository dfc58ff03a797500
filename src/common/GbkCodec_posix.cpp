#include <errno.h>
#include <iconv.h>

#include <stdexcept>

#include "common/GbkCodec.h"

namespace heronfarm {
namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        // iconv_open reports failure as (iconv_t)-1.
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; on a bad sequence calls `onBad` with the output so far and
    // returns false if `onBad` does not want to go on (it may skip input by moving `in`).
    template <typename OnBad>
    bool Run(std::string_view input, std::string& output, OnBad onBad) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, out);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            if (!onBad(output, in, inLeft)) return false;
        }
        return true;
    }

  private:
    iconv_t handle_;
};

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter converter("UTF-8", "GBK");
    std::string output;
    output.reserve(gbk.size() * 3 / 2);
    converter.Run(gbk, output, [](std::string& out, char*& in, std::size_t& inLeft) {
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
        return true;
    });
    return output;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    thread_local Converter converter("GBK", "UTF-8");
    std::string output;
    output.reserve(utf8.size());
    if (!converter.Run(utf8, output, [](std::string&, char*&, std::size_t&) { return false; })) {
        return std::nullopt;
    }
    return output;
}

}  // namespace heronfarm
