#include "common/Errors.h"
#include "masking/SharedObjects.h"

namespace heronfarm {

void H1Click(Dialogs& dialogs, const std::filesystem::path& flashDirectory,
             const TemplateWriter& writeTemplate) {
    const DialogAnswer answer = dialogs.ShowMessage(
        "此功能只能修改空间版农场登录名字，\r\n修改后偷菜、帮忙都不再显示正确的玩家名字。\r\n"
        "请退出农场后再修改，确认要修改吗？",
        "提示", DialogIcon::Information, DialogButtons::OkCancel);
    if (answer != DialogAnswer::Ok) return;
    try {
        ReplaceSharedObjects(flashDirectory, "FarmWorld.sol", writeTemplate);
    } catch (const AppError& error) {
        // As the general error display: the error's own text, and no success message.
        dialogs.ShowMessage(error.what(), "LumoFarm", DialogIcon::Error, DialogButtons::Ok);
        return;
    }
    dialogs.ShowMessage("修改成功！请重新登录农场.", "提示", DialogIcon::Information,
                        DialogButtons::Ok);
}

void H1Click(Dialogs& dialogs, const std::filesystem::path& flashDirectory,
             TemplateByteSource& bytes) {
    H1Click(dialogs, flashDirectory,
            [&bytes](const std::filesystem::path& path) { WriteNameTemplate(path, bytes); });
}

void H1Click(Dialogs& dialogs, const std::filesystem::path& flashDirectory) {
    static RandomTemplateBytes bytes;
    H1Click(dialogs, flashDirectory, bytes);
}

}  // namespace heronfarm
