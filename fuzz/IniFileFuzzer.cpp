// Any Setup.ini is read without harm, and a value written is the value read back.
#include <cstdlib>

#include "FuzzFiles.h"
#include "common/IniFile.h"
#include "common/TextRules.h"

using namespace heronfarm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = fuzz::ScratchFolder() / "Setup.ini";
    fuzz::Spill(path, fuzz::AsText(data, size));
    IniFile ini(path);
    (void)ini.ReadInteger("MainformParam", "Width", 936);
    (void)ini.ReadBool("MainformParam", "Maximized", false);
    (void)ini.ReadString("mainformparam", "Left", "");

    // A value made of the input, kept to one line.
    std::string value(fuzz::AsText(data, size).substr(0, 64));
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    ini.WriteString("MainformParam", "Height", value);
    const std::string expected(TrimBlanks(value));
    // A value in matching quotes reads without them, as Windows profile files do.
    if (!expected.empty() && (expected.front() == '"' || expected.front() == '\'')) return 0;
    if (IniFile(path).ReadString("MainformParam", "Height", "<none>") != expected) std::abort();
    return 0;
}
