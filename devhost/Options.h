// The development host's command line: the options of "demo" and "run".
#pragma once

#include "ChartLayout.h"
#include "ColorScheme.h"
#include "ProgramFolder.h"

#include <cstdio>
#include <string>

namespace devhost {

enum class ECommand { kDemo, kRun };

struct SOptions {
    std::string strModule = DefaultModule();
    std::string strHome;       // empty: a fresh temporary home, removed at the end
    std::string strObservers;  // the file the page starts from; empty: the home's, or the sample
    std::string strFormat;     // the format file beside it; empty: the home's, or the sample
    bool bReplaceList = false; // --observers and --format may replace a named home's files
    size_t nMostTexts = 500;   // the demo lists at most this many of the page's texts
    std::string strOut = "build\\demo\\page.png";
    int nCursorBar = 250;
    int nPinnedBar = -1; // the bar pinned to compare with, as the page's command pins it; -1: none
    SColorScheme colors = kDarkColors;
    SIZE pageSize = kDefaultPageSize;
    int nDpi = 96; // the chart font's height follows it, as a DPI-aware host's does
};

enum class EParsed { kOptions, kHelp, kError };

// Reads the options after the command word. kHelp after printing the command's usage to
// stdout; kError after naming the bad option on stderr.
EParsed ParseOptions(ECommand command, int argc, char** argv, int nFirst, SOptions& options);

void PrintUsage(ECommand command, std::FILE* pOut);

} // namespace devhost
