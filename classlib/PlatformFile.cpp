#include "Platform.h"

#ifdef _WIN32
#include <share.h>
#endif

namespace platform {

std::FILE* OpenShared(const char* pszPath, const char* pszMode) {
#ifdef _WIN32
    return _fsopen(pszPath, pszMode, _SH_DENYNO);
#else
    return std::fopen(pszPath, pszMode);
#endif
}

ReplaceResult ReplaceFileWith(const char* pszNewFile, const char* pszTarget) {
#ifdef _WIN32
    // Windows refuses to replace a read-only file; Wine does not, so ask first.
    const DWORD dwAttributes = ::GetFileAttributesA(pszTarget);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return ReplaceResult::Failed;
    if (::MoveFileExA(pszNewFile, pszTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ReplaceResult::Replaced;
    switch (::GetLastError()) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:
        return ReplaceResult::HeldByOther;
    default:
        return ReplaceResult::Failed;
    }
#else
    return std::rename(pszNewFile, pszTarget) == 0 ? ReplaceResult::Replaced
                                                   : ReplaceResult::Failed;
#endif
}

void RemoveFile(const char* pszPath) {
#ifdef _WIN32
    ::DeleteFileA(pszPath);
#else
    std::remove(pszPath);
#endif
}

} // namespace platform
