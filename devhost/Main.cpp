// The development host: loads Tarvimo.dll and plays the charting application's part.
//   devhost demo  [options]   render the page into a PNG and print its texts
//   devhost run   [options]   an interactive chart window with the page (needs a display)
//   devhost check FILE [--names NAMES]   report how each observer line will be read
#include "DemoCommand.h"
#include "checker/ObserverCheck.h"
#include "Options.h"
#include "ChartWindow.h"
#include "FormulaIndex.h"
#include "SampleData.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: devhost demo|run [--bar N] [--observers FILE] [--out PNG] [--home DIR] "
                 "[--module DLL]\n"
                 "       devhost check FILE [--names NAMESFILE]\n");
}

} // namespace

int main(int argc, char** argv) {
    // The texts printed are UTF-8 with Unix line ends, for the terminal that runs Wine.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    try {
        if (std::strcmp(argv[1], "check") == 0)
            return checker::RunCheckCommand(
                argc, argv, devhost::CFormulaIndex(devhost::MakeSampleBars(1)).LineNames(), stdout);
        devhost::SOptions options;
        if (!devhost::ParseOptions(argc, argv, 2, options))
            return 2;
        if (std::strcmp(argv[1], "demo") == 0)
            return devhost::RunDemo(options);
        if (std::strcmp(argv[1], "run") == 0)
            return devhost::RunChartWindow(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "devhost: %s\n", e.what());
        return 1;
    }
    PrintUsage();
    return 2;
}
