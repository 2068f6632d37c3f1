/*
 * Builds the default paths from the running executable's own location, resolving the "..\\" steps
 * of the sample paths.
 */
#include "ProgramFolder.h"

#include <windows.h>

namespace devhost {

namespace {

std::string FullPath(const std::string& strPath) {
    char szFull[MAX_PATH] = {};
    const DWORD nLength = ::GetFullPathNameA(strPath.c_str(), sizeof szFull, szFull, nullptr);
    // When the buffer is too small, the call returns the size needed, at least 260 here, so the
    // path is kept as given.
    return nLength > 0 && nLength < sizeof szFull ? szFull : strPath;
}

} // namespace

std::string ProgramFolder() {
    char szPath[MAX_PATH] = {};
    const DWORD nLength = ::GetModuleFileNameA(nullptr, szPath, sizeof szPath);
    const std::string strPath(szPath, nLength);
    // Without a backslash, npos + 1 wraps to 0 and the folder is empty.
    return strPath.substr(0, strPath.find_last_of('\\') + 1);
}

std::string DefaultModule() {
    return ProgramFolder() + "Tarvimo.dll";
}

std::string SampleObservers() {
    return FullPath(ProgramFolder() + "..\\..\\devhost\\sample\\observers.txt");
}

std::string SampleFormat() {
    return FullPath(ProgramFolder() + "..\\..\\devhost\\sample\\observers-format.txt");
}

} // namespace devhost
