/*
 * Connects the file walk to the player-name command and its dialogs. The byte-source overloads
 * wrap the source in a content function that draws three fresh bytes for each replaced file, and
 * then call the content-based overload. The content-based MaskPlayerName asks for confirmation
 * first, then runs the walk. It reports success next, and last, in a warning, lists any
 * hard-linked files it left alone. The overload without a source shares one RandomTemplateBytes
 * across all calls.
 */
#include <exception>
#include <string>

#include "common/CommandErrors.h"
#include "masking/SharedObjects.h"

namespace heronfarm {

MaskingReport ReplaceSharedObjects(const std::filesystem::path& folder, std::string_view fileName,
                                   TemplateByteSource& bytes) {
    // The lambda ignores the path and runs once per matching file, so two files in one walk get
    // different bytes.
    return ReplaceSharedObjects(folder, fileName, [&bytes](const std::filesystem::path&) {
        return DrawNameTemplate(bytes);
    });
}

void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory,
                    const TemplateContent& content) {
    const DialogAnswer answer = dialogs.ShowMessage(
        "此功能只能修改空间版农场登录名字，\r\n修改后偷菜、帮忙都不再显示正确的玩家名字。\r\n"
        "请退出农场后再修改，确认要修改吗？",
        "提示", DialogIcon::Information, DialogButtons::OkCancel);
    // Cancel, or closing the box, returns before any file is touched.
    if (answer != DialogAnswer::Ok) return;
    MaskingReport report;
    // Any std::exception from the walk is caught here, not only FileError; files replaced before
    // the failure stay replaced.
    try {
        report = ReplaceSharedObjects(flashDirectory, "FarmWorld.sol", content);
    } catch (const std::exception& error) {
        ShowCommandError(dialogs, error);  // and no success message
        return;
    }
    // Shown even when the walk found no matching file.
    dialogs.ShowMessage("修改成功！请重新登录农场.", "提示", DialogIcon::Information,
                        DialogButtons::Ok);
    // The warning follows the success message, so both appear when some files were skipped.
    if (!report.skippedLinkedFiles.empty()) {
        std::string text = "以下文件另有硬链接，为免改动文件夹以外的文件，未作修改：";
        for (const auto& path : report.skippedLinkedFiles) text += "\r\n" + path.string();
        dialogs.ShowMessage(text, "提示", DialogIcon::Warning, DialogButtons::Ok);
    }
}

void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory,
                    TemplateByteSource& bytes) {
    MaskPlayerName(dialogs, flashDirectory,
                   [&bytes](const std::filesystem::path&) { return DrawNameTemplate(bytes); });
}

void MaskPlayerName(Dialogs& dialogs, const std::filesystem::path& flashDirectory) {
    // Function-static, so it is seeded on the first call only and later calls continue its
    // sequence.
    static RandomTemplateBytes bytes;
    MaskPlayerName(dialogs, flashDirectory, bytes);
}

}  // namespace heronfarm
