#include "FileRead.h"

#include "classlib/Platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstring>
#include <filesystem>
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

bool IsRelative(const char* pszPath) {
    const bool bFromRoot = pszPath[0] == '/' || pszPath[0] == '\\';
#ifdef _WIN32
    return !bFromRoot && !(pszPath[0] != '\0' && pszPath[1] == ':');
#else
    return !bFromRoot;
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

std::string FolderLookedIn(const char* pszPath) {
    if (!IsRelative(pszPath))
        return "";
#ifdef _WIN32
    const DWORD nSize = ::GetFullPathNameA(pszPath, 0, nullptr, nullptr);
    if (nSize == 0)
        return "";
    std::string full(nSize, '\0');
    char* pszFilePart = nullptr;
    const DWORD nLength = ::GetFullPathNameA(pszPath, nSize, &full[0], &pszFilePart);
    if (nLength == 0 || nLength >= nSize)
        return "";
    // Up to the backslash before the file's name.
    full.resize(pszFilePart ? static_cast<size_t>(pszFilePart - full.data()) - 1 : nLength);
    return full;
#else
    return std::filesystem::absolute(pszPath).parent_path().string();
#endif
}

std::string FileBeside(const char* pszPath, const char* pszName) {
    size_t nFolder = 0;
#ifdef _WIN32
    // By characters of the code page: the second byte of a Chinese one may be a backslash.
    for (const char* p = pszPath; *p; ++p) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != '\0')
            ++p;
        else if (*p == '\\' || *p == '/' || (*p == ':' && p == pszPath + 1))
            nFolder = static_cast<size_t>(p - pszPath) + 1;
    }
#else
    const char* pszSlash = std::strrchr(pszPath, '/');
    nFolder = pszSlash ? static_cast<size_t>(pszSlash - pszPath) + 1 : 0;
#endif
    return std::string(pszPath, nFolder) + pszName;
}

} // namespace checker
