#include "FileRead.h"

#include "classlib/Platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace checker {

namespace {

bool IsFolder(const char* pszPath) {
#ifdef _WIN32
    const DWORD dwAttributes = ::GetFileAttributesA(pszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat info = {};
    return ::stat(pszPath, &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

} // namespace

EFileRead ReadFileBytes(const char* pszPath, std::string& bytes) {
    switch (platform::ReadWholeFile(pszPath, bytes)) {
    case platform::ReadResult::Read:
        return EFileRead::Read;
    case platform::ReadResult::Missing:
        return EFileRead::Missing;
    default:
        return IsFolder(pszPath) ? EFileRead::Folder : EFileRead::Unreadable;
    }
}

} // namespace checker
