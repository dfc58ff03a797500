// Writes a User.cfg as the program saves it, for tests that drive the whole program from outside:
//   account_file_writer FILE NICKNAME NUMBER PASSWORD [NICKNAME NUMBER PASSWORD]...
// Passwords are scrambled with the key the program would use (HERONFARM_PASSWORD_KEY or the
// built-in one).
#include <cstdio>
#include <exception>
#include <vector>

#include "accounts/AccountFile.h"
#include "accounts/PasswordScrambler.h"

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fputs("usage: account_file_writer FILE NICKNAME NUMBER PASSWORD [...]\n", stderr);
        return 2;
    }
    try {
        std::vector<heronfarm::Account> accounts;
        for (int i = 2; i + 2 < argc; i += 3) {
            accounts.push_back({argv[i], argv[i + 1], heronfarm::ScramblePassword(argv[i + 2])});
        }
        heronfarm::WriteAccountFile(argv[1], accounts);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "account_file_writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
