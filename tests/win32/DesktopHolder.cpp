// Holds Wine's desktop for a whole test run: scripts/test starts it before CTest, with no
// output of CTest's, and the end of the run's wineserver ends it. Wine starts its desktop
// process when a program first needs the desktop, and that process inherits the program's
// output: the test that came first would stay open in CTest's eyes, past its time limit,
// for as long as other tests keep the desktop busy.
#include <windows.h>

#include <cstdio>

int main() {
    // Returns once the desktop process has made the desktop window.
    ::GetDesktopWindow();
    std::puts("desktop up");
    std::fflush(stdout);
    // A user of the desktop until the run ends it. It owns no window, so no message ever
    // waits for it.
    ::Sleep(INFINITE);
}
