// The observer-line checker on its own, built for Windows (tarvimo-check.exe, which the
// package holds) and natively (observer_check): "tarvimo-check.exe FILE [--names NAMES]".
// It knows no names of its own: without --names, none is checked.
#include "CheckCommand.h"
#include "ConsoleHold.h"

#include <cstdio>
#include <vector>

namespace {

// As the usage names the program: the package's file name, not the path it was started by.
#ifdef _WIN32
const char kProgram[] = "tarvimo-check.exe";
#else
const char kProgram[] = "observer_check";
#endif

} // namespace

int main(int argc, char** argv) {
    const std::vector<const char*> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int nStatus = checker::RunCheckCommand(kProgram, args, {}, stdout);
    checker::HoldOwnConsole(stdout);
    return nStatus;
}
