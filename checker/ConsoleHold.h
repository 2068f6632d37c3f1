// The console window of a checker started by a double click, or by a file dropped on it,
// which closes as the checker ends: kept open until the formula writer has read it.
#pragma once

#include <cstdio>

namespace checker {

// When the program is alone on its console (at a command prompt the prompt's own process
// shares it) and pOut is that console, asks for a key on it and waits for one to be
// pressed. Otherwise, and on systems other than Windows, returns at once.
void HoldOwnConsole(std::FILE* pOut);

} // namespace checker
