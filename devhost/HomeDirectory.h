// The host's home directory with its "Settings" folder, and the observer file in it.
#pragma once

#include <string>

namespace devhost {

// Makes the folder and every folder above it that does not exist yet.
void MakeFolders(const std::string& strFolder);

// Makes the folders, and copies strObservers over the observer file when it is given, or
// the sample file when the home has none yet. False with a message when that fails.
bool PrepareHome(const std::string& strHome, const std::string& strObservers,
                 const std::string& strSample);

} // namespace devhost
