#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Dialogs.h"
#include "masking/NameTemplate.h"

namespace heronfarm {

// The content for the file about to be replaced at a path; throws (FileError) to end the walk.
using TemplateContent = std::function<std::string(const std::filesystem::path&)>;

struct MaskingReport {
    // Files left alone because they have other names (hard links) elsewhere: changing them would
    // change files outside the folder.
    std::vector<std::filesystem::path> skippedLinkedFiles;
};

// Walks folder depth first. Every folder met gets plain owner permissions (read, write, search);
// every other entry becomes a plain owner read/write file; a file whose name equals fileName,
// letters A-Z in either case, is replaced by the template and left read-only. Everything is done
// through descriptors of the folders being walked, so entries swapped for links meanwhile are
// neither followed nor changed; symbolic links are never followed or changed. A missing folder is
// nothing to do; a folder that cannot be opened or listed, or a file that cannot be written, ends
// the walk with a FileError (files already replaced stay replaced).
MaskingReport ReplaceSharedObjects(const std::filesystem::path& folder, std::string_view fileName,
                                   const TemplateContent& content);

// The same, each file with three bytes of its own drawn from `bytes`.
MaskingReport ReplaceSharedObjects(const std::filesystem::path& folder, std::string_view fileName,
                                   TemplateByteSource& bytes);

// The hidden command: asks first, replaces every "FarmWorld.sol" under the Flash player's storage
// folder and reports success, whether or not a file was found. A write error ends it and is shown
// with its own text instead. Nothing escapes it.
void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory,
                    const TemplateContent& content);

// The same, with bytes drawn from `bytes`.
void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory,
                    TemplateByteSource& bytes);

// The same with the program's own random bytes.
void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory);

}  // namespace heronfarm
