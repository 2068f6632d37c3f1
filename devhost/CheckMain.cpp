// The observer-line checker on its own, built natively (observer_check) and for Windows
// (tarvimo-check.exe, which the package holds): "tarvimo-check FILE [--names NAMES]", the
// word "check" before FILE being optional, and "tarvimo-check --help". Without --names, a
// name resolves when the development host's formula index knows it.
#include "FormulaIndex.h"
#include "checker/ObserverCheck.h"
#include "SampleData.h"

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    // The command's arguments as the development host's "check" command receives them.
    std::vector<char*> args(argv, argv + argc);
    static char szCheck[] = "check";
    if (argc < 2 || std::strcmp(argv[1], "check") != 0)
        args.insert(args.begin() + (argc > 0 ? 1 : 0), szCheck);
    const devhost::CFormulaIndex index(devhost::MakeSampleBars(1));
    return checker::RunCheckCommand(static_cast<int>(args.size()), args.data(), index.LineNames(),
                                    stdout);
}
