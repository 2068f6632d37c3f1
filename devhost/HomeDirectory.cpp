#include "HomeDirectory.h"

#include <windows.h>

#include <cstdio>

namespace devhost {

void MakeFolders(const std::string& strFolder) {
    for (size_t nPos = strFolder.find('\\'); nPos != std::string::npos;
         nPos = strFolder.find('\\', nPos + 1))
        ::CreateDirectoryA(strFolder.substr(0, nPos).c_str(), nullptr);
    ::CreateDirectoryA(strFolder.c_str(), nullptr);
}

bool PrepareHome(const std::string& strHome, const std::string& strObservers,
                 const std::string& strSample) {
    MakeFolders(strHome + "Settings");
    const std::string strFile = strHome + "Settings\\observers.txt";
    const bool bHasFile = ::GetFileAttributesA(strFile.c_str()) != INVALID_FILE_ATTRIBUTES;
    const std::string& strSource = !strObservers.empty() ? strObservers : strSample;
    if (strObservers.empty() && bHasFile)
        return true;
    if (!::CopyFileA(strSource.c_str(), strFile.c_str(), FALSE)) {
        std::fprintf(stderr, "devhost: cannot copy %s to %s\n", strSource.c_str(), strFile.c_str());
        return false;
    }
    return true;
}

} // namespace devhost
