/*
 * Copies an older installation's TimerSet.cfg and User.cfg into the data directory, one file at a
 * time. A file is copied only when the data directory lacks it, then the original is renamed with
 * a trailing "~".
 */
#include "shell/LegacyFiles.h"

#include "common/DataDirectory.h"
#include "common/Errors.h"
#include "common/TextFile.h"

namespace heronfarm {
namespace {

void MoveLegacyFile(const std::filesystem::path& programDirectory,
                    const std::filesystem::path& dataPath, FileAccess access) {
    std::error_code error;
    // With the error_code overload, a failed check reads as not present.
    if (std::filesystem::exists(dataPath, error)) return;
    const auto legacyPath = programDirectory / dataPath.filename();
    try {
        const auto bytes = ReadWholeFile(legacyPath);
        // An empty read result means nothing is copied and nothing is renamed.
        if (!bytes) return;
        WriteFileAtomically(dataPath, *bytes, access);
    } catch (const FileError&) {
        return;  // left where it is; the old file keeps its name
    }
    // The rename happens only after a successful write, so a failed copy leaves the legacy file in
    // place to be tried at the next start; a failed rename is ignored.
    std::filesystem::rename(legacyPath, legacyPath.string() + "~", error);
}

}  // namespace

void MoveLegacyFiles(const std::filesystem::path& programDirectory,
                     const std::filesystem::path& timerSetCfgPath,
                     const std::filesystem::path& userCfgPath) {
    MoveLegacyFile(programDirectory, timerSetCfgPath, FileAccess::Normal);
    // User.cfg is written owner-only, unlike TimerSet.cfg.
    MoveLegacyFile(programDirectory, userCfgPath, FileAccess::OwnerOnly);
}

void PrepareDataDirectory(const DataPaths& paths, const std::filesystem::path& programDirectory) {
    EnsureDirectory(paths.dataDir);
    MoveLegacyFiles(programDirectory, paths.timerSetCfg, paths.userCfg);
}

}  // namespace heronfarm
