#include "Platform.h"

#ifdef _WIN32
#include "Win32Handles.h"

#include <cwchar>
#else
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

#ifdef _WIN32

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring Widen(const char* psz, int cch = -1) {
    const int cchWide = ::MultiByteToWideChar(CP_ACP, 0, psz, cch, nullptr, 0);
    if (cchWide <= 0)
        return std::wstring();
    std::wstring str(static_cast<size_t>(cchWide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, psz, cch, &str[0], cchWide);
    if (cch < 0)
        str.pop_back(); // the terminator
    return str;
}

std::string Narrow(const wchar_t* psz) {
    const int cch = ::WideCharToMultiByte(CP_ACP, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    if (cch <= 0)
        return std::string();
    std::string str(static_cast<size_t>(cch), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, psz, -1, &str[0], cch, nullptr, nullptr);
    str.pop_back();
    return str;
}

// The path in the form that has no length limit: made absolute, then given the prefix
// that tells the system to take it as it stands.
std::wstring LongPath(const char* pszPath) {
    const std::wstring strWide = Widen(pszPath);
    if (strWide.empty() || strWide.compare(0, 4, L"\\\\?\\") == 0)
        return strWide;
    const DWORD cchFull = ::GetFullPathNameW(strWide.c_str(), 0, nullptr, nullptr);
    if (cchFull == 0)
        return strWide;
    std::wstring strFull(cchFull, L'\0');
    const DWORD cchWritten = ::GetFullPathNameW(strWide.c_str(), cchFull, &strFull[0], nullptr);
    if (cchWritten == 0 || cchWritten >= cchFull)
        return strWide;
    strFull.resize(cchWritten);
    if (strFull.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + strFull.substr(2);
    return L"\\\\?\\" + strFull;
}

bool WriteAll(HANDLE hFile, const std::string& bytes) {
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        const DWORD nPiece = static_cast<DWORD>(std::min<size_t>(bytes.size() - nDone, 1 << 30));
        DWORD nWritten = 0;
        if (!::WriteFile(hFile, bytes.data() + nDone, nPiece, &nWritten, nullptr) || nWritten == 0)
            return false;
        nDone += nWritten;
    }
    return true;
}

#else

class CFileHandle {
public:
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    bool Close() {
        const bool bClosed = !IsOpen() || ::close(m_fd) == 0;
        m_fd = -1;
        return bClosed;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const std::string& bytes) {
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        const ssize_t nWritten = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        nDone += static_cast<size_t>(nWritten);
    }
    return true;
}

#endif

} // namespace

#ifdef _WIN32

ReadResult ReadWholeFile(const char* pszPath, std::string& bytes) {
    CKernelHandle file(::CreateFileW(LongPath(pszPath).c_str(), GENERIC_READ, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        const DWORD dwError = ::GetLastError();
        return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND
                   ? ReadResult::Missing
                   : ReadResult::Failed;
    }
    LARGE_INTEGER size = {};
    if (::GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0)
        bytes.reserve(static_cast<size_t>(size.QuadPart));
    char buffer[64 * 1024];
    for (;;) {
        DWORD nRead = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &nRead, nullptr))
            return ReadResult::Failed;
        if (nRead == 0)
            return ReadResult::Read;
        bytes.append(buffer, nRead);
    }
}

CreateResult CreateNewFile(const char* pszPath, const std::string& bytes) {
    const std::wstring strPath = LongPath(pszPath);
    // Not shared for deletion while it is written, so that no one takes it for a leftover.
    CKernelHandle file(::CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        const DWORD dwError = ::GetLastError();
        return dwError == ERROR_FILE_EXISTS || dwError == ERROR_ALREADY_EXISTS
                   ? CreateResult::Exists
                   : CreateResult::Failed;
    }
    const bool bWritten = WriteAll(file.Get(), bytes) && ::FlushFileBuffers(file.Get());
    if (file.Close() && bWritten)
        return CreateResult::Created;
    ::DeleteFileW(strPath.c_str());
    return CreateResult::Failed;
}

OverwriteResult OverwriteFile(const char* pszPath, const std::string& bytes) {
    CKernelHandle file(::CreateFileW(LongPath(pszPath).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return OverwriteResult::NotOpened;
    const bool bWritten =
        WriteAll(file.Get(), bytes) && ::SetEndOfFile(file.Get()) && ::FlushFileBuffers(file.Get());
    return file.Close() && bWritten ? OverwriteResult::Written : OverwriteResult::Failed;
}

ReplaceResult ReplaceFileWith(const char* pszNewFile, const char* pszTarget) {
    const std::wstring strTarget = LongPath(pszTarget);
    // Windows refuses to replace a read-only file; Wine does not, so ask first.
    const DWORD dwAttributes = ::GetFileAttributesW(strTarget.c_str());
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return ReplaceResult::Failed;
    if (::MoveFileExW(LongPath(pszNewFile).c_str(), strTarget.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ReplaceResult::Replaced;
    switch (::GetLastError()) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:
        return ReplaceResult::HeldByOther;
    default:
        return ReplaceResult::Failed;
    }
}

bool RenameFile(const char* pszPath, const char* pszNewPath) {
    return ::MoveFileExW(LongPath(pszPath).c_str(), LongPath(pszNewPath).c_str(),
                         MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const char* pszPath) {
    return ::DeleteFileW(LongPath(pszPath).c_str()) != 0;
}

std::vector<std::string> FindFilesBeside(const char* pszPath, const char* pszInfix) {
    const std::wstring strPath = LongPath(pszPath);
    const std::wstring strInfix = Widen(pszInfix);
    const size_t nSlash = strPath.find_last_of(L'\\');
    const size_t nNameStart = nSlash == std::wstring::npos ? 0 : nSlash + 1;
    const size_t nName = strPath.size() - nNameStart;
    std::vector<std::string> tails;
    WIN32_FIND_DATAW found = {};
    CFindHandle find(::FindFirstFileW((strPath + strInfix + L"*").c_str(), &found));
    if (!find.IsValid())
        return tails;
    do {
        // The system also matches short names; keep only long names that begin so.
        if (std::wcslen(found.cFileName) >= nName + strInfix.size() &&
            _wcsnicmp(strPath.c_str() + nNameStart, found.cFileName, nName) == 0 &&
            _wcsnicmp(strInfix.c_str(), found.cFileName + nName, strInfix.size()) == 0 &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            tails.push_back(Narrow(found.cFileName + nName));
    } while (::FindNextFileW(find.Get(), &found));
    return tails;
}

std::string UniqueStamp() {
    static LONG s_nCount = 0;
    FILETIME now = {};
    ::GetSystemTimeAsFileTime(&now);
    // msvcrt's formatting, as FormatInto's: mingw's own would bring its whole printf into
    // the module for these few digits. 30 characters always fit, terminator included.
    char sz[40];
    _snprintf(sz, sizeof sz, "%08lX%08lX-%08lX-%04lX", now.dwHighDateTime, now.dwLowDateTime,
              ::GetCurrentProcessId(), ::InterlockedIncrement(&s_nCount) & 0xFFFFL);
    return sz;
}

#else

ReadResult ReadWholeFile(const char* pszPath, std::string& bytes) {
    CFileHandle file(::open(pszPath, O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat info = {};
    if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode))
        return ReadResult::Failed;
    if (info.st_size > 0)
        bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t nRead = ::read(file.Get(), buffer, sizeof buffer);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            return ReadResult::Failed;
        if (nRead == 0)
            return ReadResult::Read;
        bytes.append(buffer, static_cast<size_t>(nRead));
    }
}

CreateResult CreateNewFile(const char* pszPath, const std::string& bytes) {
    CFileHandle file(::open(pszPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.IsOpen())
        return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
    const bool bWritten = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    if (file.Close() && bWritten)
        return CreateResult::Created;
    ::unlink(pszPath);
    return CreateResult::Failed;
}

OverwriteResult OverwriteFile(const char* pszPath, const std::string& bytes) {
    CFileHandle file(::open(pszPath, O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!file.IsOpen())
        return OverwriteResult::NotOpened;
    const bool bWritten = WriteAll(file.Get(), bytes) &&
                          ::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) == 0 &&
                          ::fsync(file.Get()) == 0;
    return file.Close() && bWritten ? OverwriteResult::Written : OverwriteResult::Failed;
}

ReplaceResult ReplaceFileWith(const char* pszNewFile, const char* pszTarget) {
    return std::rename(pszNewFile, pszTarget) == 0 ? ReplaceResult::Replaced
                                                   : ReplaceResult::Failed;
}

bool RenameFile(const char* pszPath, const char* pszNewPath) {
    // A hard link fails when the new name exists, as the Windows rename does.
    return ::link(pszPath, pszNewPath) == 0 && ::unlink(pszPath) == 0;
}

bool RemoveFile(const char* pszPath) {
    return ::unlink(pszPath) == 0;
}

std::vector<std::string> FindFilesBeside(const char* pszPath, const char* pszInfix) {
    const std::string strPath = pszPath;
    const size_t nSlash = strPath.find_last_of('/');
    const std::string strFolder = nSlash == std::string::npos ? "." : strPath.substr(0, nSlash);
    const std::string strStart =
        (nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1)) + pszInfix;
    std::vector<std::string> tails;
    const std::unique_ptr<DIR, int (*)(DIR*)> pDir(::opendir(strFolder.c_str()), &::closedir);
    if (!pDir)
        return tails;
    while (const dirent* pEntry = ::readdir(pDir.get())) {
        if (std::strncmp(pEntry->d_name, strStart.c_str(), strStart.size()) == 0 &&
            pEntry->d_type != DT_DIR)
            tails.emplace_back(pEntry->d_name + strStart.size() - std::strlen(pszInfix));
    }
    return tails;
}

std::string UniqueStamp() {
    static unsigned s_nCount = 0;
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long long nTime = static_cast<unsigned long long>(now.tv_sec) * 10000000ull +
                                     static_cast<unsigned long long>(now.tv_nsec) / 100u;
    char sz[40];
    std::snprintf(sz, sizeof sz, "%016llX-%08X-%04X", nTime, static_cast<unsigned>(::getpid()),
                  ++s_nCount & 0xFFFFu);
    return sz;
}

#endif

} // namespace platform
