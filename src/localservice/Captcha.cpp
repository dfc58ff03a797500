/*
 * Makes four-character captcha codes, draws them as SVG and checks typed answers against them.
 * MakeCaptchaCode reads the codes' letters from a random number. CaptchaSvg seeds a small linear
 * congruential generator from the code's bytes, so the curves, jitter and rotations depend only on
 * the code. CaptchaMatches ignores surrounding spaces and tabs and ASCII case.
 */
#include "localservice/Captcha.h"

#include <cstdio>

namespace heronfarm {
namespace {

// ASCII only: a becomes A, and any other byte is unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A tiny deterministic generator, so the picture of a code never changes between requests.
struct Scatter {
    std::uint32_t state;
    int Next(int range) {
        state = state * 1664525u + 1013904223u;
        // The low 8 bits of a power-of-two LCG cycle quickly, so they are shifted away before
        // taking the remainder.
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    }
};

}  // namespace

// The number is read as base-26 digits, least significant first. For random 27 the digits are 1,
// 1, 0, 0, which gives "BBAA"; only random mod 26^4 matters.
std::string MakeCaptchaCode(std::uint64_t random) {
    std::string code;
    for (std::size_t i = 0; i < kCaptchaLength; ++i) {
        code += kCaptchaAlphabet[random % kCaptchaAlphabet.size()];
        random /= kCaptchaAlphabet.size();
    }
    return code;
}

std::string CaptchaSvg(std::string_view code) {
    static constexpr const char* kInk[] = {"#2f6b1a", "#9a4b12", "#1f5f8b", "#7a2f7a"};
    // The seed and multiplier are the 32-bit FNV-1a offset basis and prime, hashing the code's
    // bytes into the starting state.
    Scatter scatter{2166136261u};
    for (char c : code) scatter.state = (scatter.state ^ static_cast<unsigned char>(c)) * 16777619u;

    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"130\" height=\"53\" viewBox=\"0 0 130 "
        "53\"><rect width=\"130\" height=\"53\" rx=\"4\" fill=\"#fbf6e4\"/>";
    char buffer[256];
    // Five faint quadratic curves run across the box, each drawn in one of the four inks in turn.
    for (int i = 0; i < 5; ++i) {
        std::snprintf(buffer, sizeof buffer,
                      "<path d=\"M%d %d Q%d %d %d %d\" stroke=\"%s\" stroke-opacity=\".35\" "
                      "fill=\"none\" stroke-width=\"1.5\"/>",
                      scatter.Next(20), scatter.Next(53), 40 + scatter.Next(50), scatter.Next(53),
                      110 + scatter.Next(20), scatter.Next(53), kInk[i % 4]);
        svg += buffer;
    }
    // The letters start at x 14 and step 27 pixels each, so four letters sit at 14, 41, 68 and 95.
    // Each baseline lies between 32 and 39, and each letter is turned -20 to +19 degrees about its
    // own centre.
    int x = 14;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Only alphabet letters are drawn, so nothing here needs escaping.
        const char letter =
            kCaptchaAlphabet.find(Upper(code[i])) == std::string_view::npos ? '?' : Upper(code[i]);
        std::snprintf(buffer, sizeof buffer,
                      "<text x=\"%d\" y=\"%d\" transform=\"rotate(%d %d 28)\" fill=\"%s\" "
                      "font-family=\"DejaVu Sans Mono,Liberation Mono,monospace\" font-size=\"30\" "
                      "font-weight=\"bold\">%c</text>",
                      x, 36 + scatter.Next(8) - 4, scatter.Next(40) - 20, x + 9, kInk[i % 4],
                      letter);
        svg += buffer;
        x += 27;
    }
    svg += "</svg>";
    return svg;
}

bool CaptchaMatches(std::string_view expected, std::string_view typed) {
    while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t'))
        typed.remove_prefix(1);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
    // An empty expected code matches nothing, not even empty input.
    if (expected.empty() || typed.size() != expected.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (Upper(typed[i]) != Upper(expected[i])) return false;
    }
    return true;
}

}  // namespace heronfarm
