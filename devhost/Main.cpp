// The development host: loads Tarvimo.dll and plays the charting application's part.
//   devhost demo  [options]   render the page into a PNG and print its texts
//   devhost run   [options]   an interactive chart window with the page (needs a display)
//   devhost check FILE [options]   report how each observer line will be read
#include "ChartLayout.h"
#include "ChartWindow.h"
#include "DemoCommand.h"
#include "FormulaIndex.h"
#include "Options.h"
#include "SampleData.h"
#include "checker/CheckCommand.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace {

void PrintUsage(std::FILE* pOut) {
    std::fprintf(pOut, "usage: devhost COMMAND [options]\n"
                       "The development host: loads Tarvimo.dll as the charting application "
                       "does, with sample bars and formulas.\n"
                       "commands:\n"
                       "  demo    paint the page into the sample chart, save it as a PNG and "
                       "print the texts it drew\n"
                       "  run     the sample chart with the page in a window (needs an X "
                       "display)\n"
                       "  check   report how the page reads each line of an observer file\n"
                       "devhost COMMAND --help lists a command's options.\n");
}

// The page shows what the module shows for any bar; the user is told the sample has none.
void SayWhenOutsideTheSample(int nCursorBar) {
    if (nCursorBar < 0 || nCursorBar >= devhost::kSampleBarCount)
        std::fprintf(stderr,
                     "devhost: cursor bar %d is outside the sample series (bars 0 to %d); the "
                     "page shows what the module shows for it\n",
                     nCursorBar, devhost::kSampleBarCount - 1);
}

int RunCommand(devhost::ECommand command, int argc, char** argv) {
    devhost::SOptions options;
    switch (devhost::ParseOptions(command, argc, argv, 2, options)) {
    case devhost::EParsed::kHelp:
        return 0;
    case devhost::EParsed::kError:
        return 2;
    case devhost::EParsed::kOptions:
        break;
    }
    SayWhenOutsideTheSample(options.nCursorBar);
    return command == devhost::ECommand::kDemo ? devhost::RunDemo(options)
                                               : devhost::RunChartWindow(options);
}

} // namespace

int main(int argc, char** argv) {
    // The texts printed are UTF-8 with Unix line ends, for the terminal that runs Wine.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const char* pszCommand = argv[1];
    try {
        if (std::strcmp(pszCommand, "--help") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        if (std::strcmp(pszCommand, "check") == 0) {
            const std::vector<const char*> args(argv + 2, argv + argc);
            return checker::RunCheckCommand(
                "devhost check", args,
                devhost::CFormulaIndex(devhost::MakeSampleBars(1)).LineNames(), stdout);
        }
        if (std::strcmp(pszCommand, "demo") == 0)
            return RunCommand(devhost::ECommand::kDemo, argc, argv);
        if (std::strcmp(pszCommand, "run") == 0)
            return RunCommand(devhost::ECommand::kRun, argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "devhost: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "devhost: unknown command %s (devhost --help lists them)\n", pszCommand);
    return 2;
}
