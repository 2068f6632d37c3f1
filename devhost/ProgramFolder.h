// Where the development host finds its defaults: from its own folder, not the folder it was
// started in, so that it runs the same from anywhere.
#pragma once

#include <string>

namespace devhost {

// The full path of the folder devhost.exe is in, ending in a backslash.
std::string ProgramFolder();

// The module built beside devhost.exe.
std::string DefaultModule();

// The sample observer file of the source tree devhost.exe was built in (build\win32 below it).
std::string SampleObservers();
// The sample format file beside it.
std::string SampleFormat();

} // namespace devhost
