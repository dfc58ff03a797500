// Writes the program icon as a PNG of the given size, for the icon theme of an installation.
#include <cstdio>
#include <string>

#include "about/qt/ProgramIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::stoi(argv[1]);
    if (!heronfarm::ProgramIconImage(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
