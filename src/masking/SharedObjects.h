#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "common/Dialogs.h"
#include "masking/NameTemplate.h"

namespace heronfarm {

// Writes the masked template at a path; throws FileError when it cannot.
using TemplateWriter = std::function<void(const std::filesystem::path&)>;

// Walks folder depth first. Every folder met gets plain owner permissions (read, write, search);
// every other entry becomes a plain owner read/write file; an entry whose name equals fileName,
// letters A-Z in either case, is replaced by the template and left read-only. Symbolic links are
// neither followed nor changed. A folder that cannot be listed is passed over; a write error ends
// the walk (files already replaced stay replaced) and is thrown on.
void ReplaceSharedObjects(const std::filesystem::path& folder, std::string_view fileName,
                          const TemplateWriter& writeTemplate);

// The same, writing each file with WriteNameTemplate and bytes drawn from `bytes`.
void ReplaceSharedObjects(const std::filesystem::path& folder, std::string_view fileName,
                          TemplateByteSource& bytes);

// True when the names are equal with the case of A-Z ignored (other bytes must match exactly).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The hidden command: asks first, replaces every "FarmWorld.sol" under the Flash player's storage
// folder and reports success, whether or not a file was found. A write error ends it and is shown
// with its own text instead. Nothing escapes it.
void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory,
                    const TemplateWriter& writeTemplate);

// The same, writing with WriteNameTemplate and bytes drawn from `bytes`.
void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory,
                    TemplateByteSource& bytes);

// The same with the program's own random bytes.
void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory);

}  // namespace heronfarm
