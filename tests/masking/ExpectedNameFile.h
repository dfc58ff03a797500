/*
 * Shared fixtures for the masking tests. They hold the 124-byte name file with its masking bytes
 * at indexes 43 to 45, a builder that puts chosen bytes there, a byte source whose output is known
 * in advance, and a whole-file reader. Written files are compared with ExpectedFile filled with
 * the bytes the source handed out.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "masking/NameTemplate.h"

namespace heronfarm::testing {

// The whole file as written by the game's Flash player, with the masking bytes as 0xAA 0xBB 0xCC.
inline const unsigned char kExpectedFile[124] = {
    0x00, 0xBF, 0x00, 0x00, 0x00, 0x76, 'T', 'C', 'S',  'O',  0x00, 0x04, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x09, 'F',  'a',  'r',  'm',  'W', 'o', 'r',  'l',  'd',  0x00, 0x00, 0x00, 0x03, 0x11,
    'u',  's',  'e',  'r',  'N',  'a',  'm', 'e', 0x06, 0x0F, 0x20, 0xAA, 0xBB, 0xCC, 0xE9, 0xBE,
    0x99, 0x00, 0x13, 'O',  'w',  'n',  'e', 'r', 'H',  'e',  'a',  'd',  0x06, 0x7B, 'h',  't',
    't',  'p',  ':',  '/',  '/',  'w',  'w', 'w', '.',  'l',  'u',  'm',  'o',  '.',  'e',  'x',
    'a',  'm',  'p',  'l',  'e',  '/',  'd', 'o', 'r',  'v',  'a',  'n',  'e',  '/',  'c',  'l',
    'i',  'e',  'n',  't',  '/',  'u',  's', 'e', 'r',  'i',  'n',  'f',  'o',  '_',  'i',  'c',
    'o',  'n',  '/',  '5',  '0',  '0',  '1', '.', 'g',  'i',  'f',  0x00,
};

inline std::string ExpectedFile(unsigned char b0, unsigned char b1, unsigned char b2) {
    std::string bytes(reinterpret_cast<const char*>(kExpectedFile), sizeof kExpectedFile);
    // In the table these three indexes hold 0xAA, 0xBB and 0xCC, so ExpectedFile(1, 2, 3) differs
    // from it only there.
    bytes[43] = static_cast<char>(b0);
    bytes[44] = static_cast<char>(b1);
    bytes[45] = static_cast<char>(b2);
    return bytes;
}

// Hands out 1, 2, 3, ... so that every file's bytes are known and differ.
class CountingBytes final : public TemplateByteSource {
  public:
    std::uint8_t NextByte() override { return next_++; }

  private:
    // Starting at 1, the first file gets 1, 2, 3 and the next 4, 5, 6; the uint8_t wraps to 0
    // after 255.
    std::uint8_t next_ = 1;
};

inline std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the file in binary; a file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace heronfarm::testing
