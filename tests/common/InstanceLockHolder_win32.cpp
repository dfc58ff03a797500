// Holds a NamedMutexInstanceLock for FilesTest_win32.cpp, in a process of its own: answers "W"
// (holder) or "S" (second instance) on start and to each 't', retrying first as the reminder
// watch does when it is not the holder; 'q' or the end of its input ends it.
#include <cstdio>
#include <string>

#include "common/InstanceLock.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    heronfarm::NamedMutexInstanceLock lock(argv[1]);
    bool holder = lock.TryAcquire();
    std::fputc(holder ? 'W' : 'S', stdout);
    std::fflush(stdout);
    int command = 0;
    while ((command = std::fgetc(stdin)) == 't') {
        if (!holder) {
            lock.Release();
            holder = lock.TryAcquire();
        }
        std::fputc(holder ? 'W' : 'S', stdout);
        std::fflush(stdout);
    }
    return 0;
}
