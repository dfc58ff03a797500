/*
 * Holds the quick-fill menu's model: the accounts read from User.cfg, and the captions and
 * accelerators that its items show. Reload swaps in the file's accounts and then tells the
 * listener. EnsureAccountFile writes the sample file first and reloads later through the Deferrer.
 * FillNextAccount steps through positions, with lastFilled_ as its only state.
 */
#include "accounts/AccountMenu.h"

#include <chrono>

#include "accounts/AccountFile.h"

namespace heronfarm {

const char* const kEmptyAccountsMessage =
    "预置账号为空，请先进设置预置账号。\r\n单击 [是] 立即设置账号，单击 [否] 取消此次操作。";

std::string AccountAccelText(int position) {
    if (position >= 0 && position <= 8) return "(&" + std::to_string(position + 1) + ")";
    if (position == 9) return "(&0)";
    if (position >= 10 && position <= 35)
        return std::string("(&") + char('A' + position - 10) + ")";
    return "";
}

std::string AccountMenuCaption(int position, const std::string& nickname) {
    // Position 0 gives "1)    name (&1)" and position 9 gives "10)  name (&0)".
    const char* gap = position <= 8 ? ")    " : ")  ";
    return std::to_string(position + 1) + gap + nickname + " " + AccountAccelText(position);
}

AccountMenu::AccountMenu(std::filesystem::path userCfgPath, Deferrer& deferrer, PasswordKey key)
    : userCfgPath_(std::move(userCfgPath)), deferrer_(deferrer), key_(key) {}

bool AccountMenu::Reload() {
    auto content = ReadAccountFile(userCfgPath_);
    if (!content) return false;
    accounts_ = std::move(content->accounts);
    if (reloadListener_) reloadListener_();
    return true;
}

void AccountMenu::EnsureAccountFile(std::function<void()> then) {
    if (!WriteSampleAccountFile(userCfgPath_, key_)) {
        if (then) then();
        return;
    }
    // The deferred call uses this, so the menu must still exist when the Deferrer runs it; `then`
    // runs after the reload, whatever Reload returned.
    deferrer_.Defer(std::chrono::milliseconds(200), [this, then = std::move(then)] {
        Reload();
        if (then) then();
    });
}

void AccountMenu::FillNextAccount(const std::function<void(int position)>& fill) {
    const auto n = static_cast<std::int32_t>(accounts_.size());
    if (n == 0) return;
    // This also catches a position left past the end by a reload that shrank the list: with 3
    // accounts and lastFilled_ at 2, the check resets it to -1 and position 0 is filled.
    if (lastFilled_ + 1 > n - 1) lastFilled_ = -1;
    fill(lastFilled_ + 1);
    ++lastFilled_;
}

}  // namespace heronfarm
