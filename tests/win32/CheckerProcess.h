// tarvimo-check.exe run as a formula writer runs it at the command prompt: the command line
// as typed, in the folder they work in, with its output going to files.
#pragma once

#include <string>

struct SCheckerRun {
    unsigned long nStatus;
    std::string out; // the bytes written to stdout
    std::string err;
};

// Runs the build's tarvimo-check.exe, typed with its full path, and the arguments after it on
// the command line (such as "observers.txt --names names.txt"), started in strFolder (ending in a
// backslash), which also keeps its output files, named for the run. Fails the test, and gives
// status ~0, when it cannot be started or runs longer than half a minute.
SCheckerRun RunChecker(const std::string& strArguments, const std::string& strFolder);
