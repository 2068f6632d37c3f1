// The checker's command, as the development host's "check" and tarvimo-check.exe run it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace checker {

// Runs the checker on its arguments, those after the program's name: "FILE [--names
// NAMESFILE] [--warnings-only]", or "--help", "-h" or "/?" anywhere for the usage, which
// names the program strProgram. NAMESFILE has one accepted name per line, in GBK, UTF-8 or
// UTF-16; without it, defaultNames are accepted and listed first, and when there are none
// no name is checked and the report says so first. Warnings about a file as a whole (its
// encoding, no lines or names in it, more lines than the editor opens) come before the
// lines' reports, of which --warnings-only leaves out those without a warning, and a line
// of counts ends the report. Returns the exit status: 0 when nothing has a warning, 1 when
// something has one, 2 on a usage error or an unreadable file (with a message on stderr).
int RunCheckCommand(const std::string& strProgram, const std::vector<const char*>& argv,
                    const std::vector<std::string>& defaultNames, std::FILE* pOut);

} // namespace checker
