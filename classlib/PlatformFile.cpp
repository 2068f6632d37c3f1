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

// Wide text for the file functions, its terminator included. Not std::wstring: its members
// come from libstdc++'s prebuilt copy of them, which would bring all of them into the module
// (about 35 KB) for these few uses.
using WideText = std::vector<wchar_t>;

WideText Widen(const char* psz) {
    const int cchWide = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (cchWide <= 0)
        return WideText(1, L'\0');
    WideText text(static_cast<size_t>(cchWide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, psz, -1, text.data(), cchWide);
    return text;
}

size_t LengthOf(const WideText& text) {
    return text.size() - 1;
}

bool StartsWith(const WideText& text, const wchar_t* pszStart) {
    const size_t cchStart = std::wcslen(pszStart);
    return LengthOf(text) >= cchStart && std::wmemcmp(text.data(), pszStart, cchStart) == 0;
}

// pszStart, then the text from character nFrom on.
WideText Joined(const wchar_t* pszStart, const WideText& text, size_t nFrom = 0) {
    WideText joined(pszStart, pszStart + std::wcslen(pszStart));
    joined.insert(joined.end(), text.begin() + static_cast<std::ptrdiff_t>(nFrom), text.end());
    return joined;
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
WideText LongPath(const char* pszPath) {
    const WideText wide = Widen(pszPath);
    if (LengthOf(wide) == 0 || StartsWith(wide, L"\\\\?\\"))
        return wide;
    const DWORD cchFull = ::GetFullPathNameW(wide.data(), 0, nullptr, nullptr);
    if (cchFull == 0)
        return wide;
    WideText full(cchFull, L'\0');
    const DWORD cchWritten = ::GetFullPathNameW(wide.data(), cchFull, full.data(), nullptr);
    if (cchWritten == 0 || cchWritten >= cchFull)
        return wide;
    full.resize(cchWritten + 1); // the terminator GetFullPathNameW wrote
    if (StartsWith(full, L"\\\\"))
        return Joined(L"\\\\?\\UNC\\", full, 2);
    return Joined(L"\\\\?\\", full);
}

bool WriteAll(HANDLE hFile, const FileContent& content) {
    return content([hFile](const char* pData, size_t nSize) {
        size_t nDone = 0;
        while (nDone < nSize) {
            const DWORD nPiece = static_cast<DWORD>(std::min<size_t>(nSize - nDone, 1 << 30));
            DWORD nWritten = 0;
            if (!::WriteFile(hFile, pData + nDone, nPiece, &nWritten, nullptr) || nWritten == 0)
                return false;
            nDone += nWritten;
        }
        return true;
    });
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

bool WriteAll(int fd, const FileContent& content) {
    return content([fd](const char* pData, size_t nSize) {
        size_t nDone = 0;
        while (nDone < nSize) {
            const ssize_t nWritten = ::write(fd, pData + nDone, nSize - nDone);
            if (nWritten < 0 && errno == EINTR)
                continue;
            if (nWritten <= 0)
                return false;
            nDone += static_cast<size_t>(nWritten);
        }
        return true;
    });
}

#endif

} // namespace

#ifdef _WIN32

ReadResult ReadFileInPieces(const char* pszPath,
                            const std::function<void(const char*, std::size_t)>& take) {
    CKernelHandle file(::CreateFileW(LongPath(pszPath).data(), GENERIC_READ, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        const DWORD dwError = ::GetLastError();
        return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND
                   ? ReadResult::Missing
                   : ReadResult::Failed;
    }
    char buffer[kFilePieceSize];
    for (;;) {
        DWORD nRead = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &nRead, nullptr))
            return ReadResult::Failed;
        if (nRead == 0)
            return ReadResult::Read;
        take(buffer, nRead);
    }
}

CreateResult CreateNewFile(const char* pszPath, const FileContent& content) {
    const WideText strPath = LongPath(pszPath);
    // Not shared for deletion while it is written, so that no one takes it for a leftover.
    CKernelHandle file(::CreateFileW(strPath.data(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        const DWORD dwError = ::GetLastError();
        return dwError == ERROR_FILE_EXISTS || dwError == ERROR_ALREADY_EXISTS
                   ? CreateResult::Exists
                   : CreateResult::Failed;
    }
    const bool bWritten = WriteAll(file.Get(), content) && ::FlushFileBuffers(file.Get());
    if (file.Close() && bWritten)
        return CreateResult::Created;
    ::DeleteFileW(strPath.data());
    return CreateResult::Failed;
}

OverwriteResult OverwriteFile(const char* pszPath, const FileContent& content) {
    CKernelHandle file(::CreateFileW(LongPath(pszPath).data(), GENERIC_WRITE, kShareAll, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return OverwriteResult::NotOpened;
    const bool bWritten = WriteAll(file.Get(), content) && ::SetEndOfFile(file.Get()) &&
                          ::FlushFileBuffers(file.Get());
    return file.Close() && bWritten ? OverwriteResult::Written : OverwriteResult::Failed;
}

ReplaceResult ReplaceFileWith(const char* pszNewFile, const char* pszTarget) {
    const WideText strTarget = LongPath(pszTarget);
    // Windows refuses to replace a read-only file; Wine does not, so ask first.
    const DWORD dwAttributes = ::GetFileAttributesW(strTarget.data());
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return ReplaceResult::Failed;
    if (::MoveFileExW(LongPath(pszNewFile).data(), strTarget.data(),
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
    return ::MoveFileExW(LongPath(pszPath).data(), LongPath(pszNewPath).data(),
                         MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const char* pszPath) {
    return ::DeleteFileW(LongPath(pszPath).data()) != 0;
}

std::vector<std::string> FindFilesBeside(const char* pszPath, const char* pszInfix) {
    const WideText strPath = LongPath(pszPath);
    const WideText strInfix = Widen(pszInfix);
    const size_t nInfix = LengthOf(strInfix);
    size_t nNameStart = LengthOf(strPath);
    while (nNameStart > 0 && strPath[nNameStart - 1] != L'\\')
        --nNameStart;
    const size_t nName = LengthOf(strPath) - nNameStart;
    WideText pattern(strPath.begin(), strPath.end() - 1);
    pattern.insert(pattern.end(), strInfix.begin(), strInfix.end() - 1);
    pattern.push_back(L'*');
    pattern.push_back(L'\0');
    std::vector<std::string> tails;
    WIN32_FIND_DATAW found = {};
    CFindHandle find(::FindFirstFileW(pattern.data(), &found));
    if (!find.IsValid())
        return tails;
    do {
        // The system also matches short names; keep only long names that begin so.
        if (std::wcslen(found.cFileName) >= nName + nInfix &&
            _wcsnicmp(strPath.data() + nNameStart, found.cFileName, nName) == 0 &&
            _wcsnicmp(strInfix.data(), found.cFileName + nName, nInfix) == 0 &&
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

ReadResult ReadFileInPieces(const char* pszPath,
                            const std::function<void(const char*, std::size_t)>& take) {
    CFileHandle file(::open(pszPath, O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat info = {};
    if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode))
        return ReadResult::Failed;
    char buffer[kFilePieceSize];
    for (;;) {
        const ssize_t nRead = ::read(file.Get(), buffer, sizeof buffer);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            return ReadResult::Failed;
        if (nRead == 0)
            return ReadResult::Read;
        take(buffer, static_cast<size_t>(nRead));
    }
}

CreateResult CreateNewFile(const char* pszPath, const FileContent& content) {
    CFileHandle file(::open(pszPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.IsOpen())
        return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
    const bool bWritten = WriteAll(file.Get(), content) && ::fsync(file.Get()) == 0;
    if (file.Close() && bWritten)
        return CreateResult::Created;
    ::unlink(pszPath);
    return CreateResult::Failed;
}

OverwriteResult OverwriteFile(const char* pszPath, const FileContent& content) {
    CFileHandle file(::open(pszPath, O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!file.IsOpen())
        return OverwriteResult::NotOpened;
    // Cut where the content ends, as SetEndOfFile does on Windows.
    const auto cutAtEnd = [&] {
        const off_t nEnd = ::lseek(file.Get(), 0, SEEK_CUR);
        return nEnd >= 0 && ::ftruncate(file.Get(), nEnd) == 0;
    };
    const bool bWritten = WriteAll(file.Get(), content) && cutAtEnd() && ::fsync(file.Get()) == 0;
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

ReadResult ReadWholeFile(const char* pszPath, std::string& bytes) {
    return ReadFileInPieces(
        pszPath, [&](const char* pData, std::size_t nSize) { bytes.append(pData, nSize); });
}

} // namespace platform
