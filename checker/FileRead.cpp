#include "FileRead.h"

#include "classlib/Platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace checker {

namespace {

// Whether nothing has the name. Windows answers a name that no file can have ("a?b.txt",
// "*.txt") with an error of its own, not "not found", which the file functions count with
// the other failures; the formula writer is told the file is missing, not held. Elsewhere
// the file functions call every such name missing already.
bool NothingByName(const char* pszPath) {
#ifdef _WIN32
    if (::GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD dwError = ::GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ||
           dwError == ERROR_INVALID_NAME;
#else
    (void)pszPath;
    return false;
#endif
}

} // namespace

EFileRead ReadFileBytes(const char* pszPath, std::string& bytes) {
    switch (platform::ReadWholeFile(pszPath, bytes)) {
    case platform::ReadResult::Read:
        return EFileRead::Read;
    case platform::ReadResult::Missing:
        return EFileRead::Missing;
    case platform::ReadResult::Folder:
        return EFileRead::Folder;
    case platform::ReadResult::Failed:
        break;
    }
    return NothingByName(pszPath) ? EFileRead::Missing : EFileRead::Unreadable;
}

} // namespace checker
