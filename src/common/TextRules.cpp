/*
 * Byte-level text rules: trimming, folding onto one line, dropping control characters, and
 * ASCII-only case comparison and lowering. Bytes from 0x80 up are never changed, trimmed or
 * case-folded.
 */
#include "common/TextRules.h"

#include <algorithm>

namespace heronfarm {

std::string_view TrimBlanks(std::string_view text) {
    // The unsigned cast keeps bytes from 0x80 up, which are negative as char, from counting as
    // blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') continue;
        if (c == '\r' || c == '\n') {
            // "a\r\nb" gives "a b", and "a\n\nb" gives "a  b" with two blanks.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
            continue;
        }
        out += c;
    }
    return out;
}

std::string WithoutControlCharacters(std::string_view text) {
    std::string out = OneLine(text);
    // OneLine has already turned line breaks into blanks, so they are not lost here.
    std::erase_if(out, [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7F'; });
    return out;
}

namespace {

// Adding 32 turns 'A'..'Z' into 'a'..'z'.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The four-iterator form returns false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

}  // namespace heronfarm
