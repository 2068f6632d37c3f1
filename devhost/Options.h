// The development host's command line.
#pragma once

#include <string>

namespace devhost {

struct SOptions {
    std::string strModule = "build\\win32\\Tarvimo.dll";
    std::string strHome = "build\\devhost-home\\"; // the host's home directory, kept between runs
    std::string strObservers;                      // copied over the home's observer file first
    std::string strOut = "build\\demo\\page.png";
    int nCursorBar = 250;
};

// Reads the options after the command word; false (with a message) on a bad one.
bool ParseOptions(int argc, char** argv, int nFirst, SOptions& options);

} // namespace devhost
