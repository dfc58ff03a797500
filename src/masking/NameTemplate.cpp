#include "masking/NameTemplate.h"

#include <chrono>
#include <string_view>

namespace heronfarm {
namespace {

// The outside service's default avatar; its length (61) fixes the string header at offset 61, the
// length field at offset 2 and so the file size.
constexpr std::string_view kAvatarAddress =
    "http://www.lumo.example/dorvane/client/userinfo_icon/5001.gif";
static_assert(kAvatarAddress.size() == 61);

void Append(std::string& out, std::initializer_list<unsigned char> bytes) {
    for (const unsigned char b : bytes) out.push_back(static_cast<char>(b));
}

}  // namespace

std::string NameTemplate(const std::array<std::uint8_t, 3>& randomBytes) {
    std::string out;
    out.reserve(kNameTemplateSize);
    Append(out, {0x00, 0xBF});                               // signature
    Append(out, {0x00, 0x00, 0x00, kNameTemplateSize - 6});  // length of the rest
    out += "TCSO";
    Append(out, {0x00, 0x04, 0x00, 0x00, 0x00, 0x00});
    Append(out, {0x00, 0x09});
    out += "FarmWorld";
    Append(out, {0x00, 0x00, 0x00, 0x03});  // AMF3
    Append(out, {0x11});                    // 8 bytes, inline
    out += "userName";
    Append(out, {0x06, 0x0F, 0x20});                                // string of 7: a blank,
    Append(out, {randomBytes[0], randomBytes[1], randomBytes[2]});  // three masking bytes,
    Append(out, {0xE9, 0xBE, 0x99});                                // and 龙
    Append(out, {0x00});
    Append(out, {0x13});  // 9 bytes, inline
    out += "OwnerHead";
    Append(out, {0x06, static_cast<unsigned char>(kAvatarAddress.size() * 2 + 1)});
    out += kAvatarAddress;
    Append(out, {0x00});
    return out;
}

RandomTemplateBytes::RandomTemplateBytes() {
    std::random_device entropy;
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{entropy(), entropy(), static_cast<unsigned>(ticks),
                       static_cast<unsigned>(static_cast<unsigned long long>(ticks) >> 32)};
    generator_.seed(seed);
}

std::uint8_t RandomTemplateBytes::NextByte() {
    return static_cast<std::uint8_t>(distribution_(generator_));
}

std::string DrawNameTemplate(TemplateByteSource& bytes) {
    std::array<std::uint8_t, 3> drawn{};
    for (auto& b : drawn) b = bytes.NextByte();
    return NameTemplate(drawn);
}

}  // namespace heronfarm
