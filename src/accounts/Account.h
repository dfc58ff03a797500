#pragma once

#include <optional>
#include <string>

namespace heronfarm {

// One saved account, as a line of User.cfg holds it (UTF-8 in memory): the nickname shown in
// the menus, the Lumo number as typed and the scrambled password.
struct Account {
    std::string Nickname;
    std::string Number;
    std::string ScrambledPassword;
    bool operator==(const Account&) const = default;
};

// An account ready for the login form: the password in plain text, or none when the stored one
// does not unscramble.
struct LoginAccount {
    std::string Nickname;
    std::string Number;
    std::optional<std::string> Password;
};

}  // namespace heronfarm
