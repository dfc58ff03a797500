#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace heronfarm {

// The game's Flash local shared object with a masked player name: a blank, three random bytes and
// the character 龙. AMF3, 124 bytes; only bytes 43 to 45 vary.
inline constexpr std::size_t kNameTemplateSize = 124;
inline constexpr std::size_t kNameTemplateRandomOffset = 43;

// The template with `randomBytes` at offsets 43, 44 and 45.
std::string NameTemplate(const std::array<std::uint8_t, 3>& randomBytes);

// Where the three bytes of each written file come from; every byte is 0..254.
class TemplateByteSource {
  public:
    virtual ~TemplateByteSource() = default;
    virtual std::uint8_t NextByte() = 0;
};

// A pseudo-random generator seeded once from the system's entropy and a high-resolution clock, so
// that files written within the same clock tick still get bytes of their own.
class RandomTemplateBytes final : public TemplateByteSource {
  public:
    RandomTemplateBytes();
    std::uint8_t NextByte() override;

  private:
    std::mt19937 generator_;
    std::uniform_int_distribution<int> distribution_{0, 254};
};

// The template with three fresh bytes drawn from `bytes`.
std::string DrawNameTemplate(TemplateByteSource& bytes);

}  // namespace heronfarm
