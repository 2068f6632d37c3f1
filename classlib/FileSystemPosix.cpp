// The file system's calls on POSIX systems, for the native build. A rename lasts once the
// folder that holds it is flushed.
#include "FileSystem.h"
#include "HexText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// The text before the last slash, or "." for a bare name: "a/b.txt" gives "a", "b.txt" gives the
// current folder.
std::string FolderOf(const char* pszPath) {
    const char* pszSlash = std::strrchr(pszPath, '/');
    return pszSlash ? std::string(pszPath, pszSlash) : std::string(".");
}

// Renaming changes the folder's entries, not the file's bytes, so it is the folder that must be
// flushed to make the new name last. Replace and Rename end with this.
bool FlushFolderOf(const char* pszPath) {
    const int fd = ::open(FolderOf(pszPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bFlushed = ::fsync(fd) == 0;
    ::close(fd);
    return bFlushed;
}

// Counts steps of 100 nanoseconds, dropping the rest: 2 seconds and 550 nanoseconds give 20000005.
// Now and QueryState share it, so their times can be compared.
std::uint64_t TimeOf(const timespec& time) {
    return static_cast<std::uint64_t>(time.tv_sec) * 10000000u +
           static_cast<std::uint64_t>(time.tv_nsec) / 100u;
}

} // namespace

Handle Open(const char* pszPath, Access eAccess, Failure& eFailure) {
    int nFlags = O_RDONLY;
    switch (eAccess) {
    case Access::Read:
        break;
    case Access::CreateNew:
        // O_EXCL makes the call fail with EEXIST when the name is taken, so an existing file is
        // never opened by this access.
        nFlags = O_WRONLY | O_CREAT | O_EXCL;
        break;
    case Access::Overwrite:
        // Without O_TRUNC the old content is still there after opening; a caller that wants it
        // gone has to cut it with SetEnd.
        nFlags = O_WRONLY | O_CREAT;
        break;
    }
    eFailure = Failure::None;
    const int fd = ::open(pszPath, nFlags | O_CLOEXEC, 0666);
    if (fd < 0) {
        // ENOTDIR means that a part of the path before the name is no folder, so the file cannot
        // exist either. EACCES counts as Denied only when creating; for the other two accesses it
        // is Other.
        eFailure = errno == ENOENT || errno == ENOTDIR               ? Failure::Missing
                   : errno == EEXIST                                 ? Failure::Exists
                   : errno == EACCES && eAccess == Access::CreateNew ? Failure::Denied
                                                                     : Failure::Other;
        return kNoHandle;
    }
    struct stat info = {};
    // A folder opens without error for reading, so it is recognised only here. When fstat itself
    // fails, the zeroed info is no folder and the result is Other.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        eFailure = S_ISDIR(info.st_mode) ? Failure::Folder : Failure::Other;
        ::close(fd);
        return kNoHandle;
    }
    return fd;
}

// May deliver less than nSize. At the end of the file it returns true with nRead at 0; false is
// kept for errors. A call interrupted by a signal before it moved any data is repeated.
bool Read(Handle hFile, char* pBuffer, std::size_t nSize, std::size_t& nRead) {
    ssize_t nDone = 0;
    do
        nDone = ::read(static_cast<int>(hFile), pBuffer, nSize);
    while (nDone < 0 && errno == EINTR);
    nRead = nDone > 0 ? static_cast<std::size_t>(nDone) : 0;
    return nDone >= 0;
}

// True does not mean that everything was written: the caller must compare nWritten with nSize and
// go on with the rest.
bool Write(Handle hFile, const char* pData, std::size_t nSize, std::size_t& nWritten) {
    ssize_t nDone = 0;
    do
        nDone = ::write(static_cast<int>(hFile), pData, nSize);
    while (nDone < 0 && errno == EINTR);
    nWritten = nDone > 0 ? static_cast<std::size_t>(nDone) : 0;
    return nDone >= 0;
}

bool Flush(Handle hFile) {
    return ::fsync(static_cast<int>(hFile)) == 0;
}

bool SetEnd(Handle hFile) {
    // Moving by 0 from the current position only asks where it is. After 10 bytes written from the
    // start of a 100-byte file, the file is cut to 10.
    const off_t nEnd = ::lseek(static_cast<int>(hFile), 0, SEEK_CUR);
    return nEnd >= 0 && ::ftruncate(static_cast<int>(hFile), nEnd) == 0;
}

bool Close(Handle hFile) {
    return ::close(static_cast<int>(hFile)) == 0;
}

std::uint64_t Now() {
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return TimeOf(now);
}

bool QueryState(Handle hFile, SFileState& state) {
    struct stat info = {};
    if (::fstat(static_cast<int>(hFile), &info) != 0)
        return false;
    state.nSize = static_cast<std::uint64_t>(info.st_size);
    state.nLastWrite = TimeOf(info.st_mtim);
    // AppendHex only appends, so what an earlier query left must go first. Device and inode
    // together give 32 digits that tell one file from another, whatever its path.
    state.strIdentity.clear();
    AppendHex(state.strIdentity, info.st_dev, 16);
    AppendHex(state.strIdentity, info.st_ino, 16);
    return true;
}

// The rename swaps the target in one step, so others see the old file or the new one. Other can
// also come from the flush, when the new file already stands under the target's name.
Failure Replace(const char* pszNewFile, const char* pszTarget) {
    if (std::rename(pszNewFile, pszTarget) != 0)
        return Failure::Other;
    return FlushFolderOf(pszTarget) ? Failure::None : Failure::Other;
}

// lstat looks at the link itself, not at what it points to. A path that cannot be examined counts
// as not linked.
bool IsLinked(const char* pszPath) {
    struct stat info = {};
    return ::lstat(pszPath, &info) == 0 && (S_ISLNK(info.st_mode) || info.st_nlink > 1);
}

// The new name is made before the old one goes, so the file always has a name. A false result may
// leave it under both.
bool Rename(const char* pszPath, const char* pszNewPath) {
    // A hard link fails when the new name exists, as the Windows rename does.
    return ::link(pszPath, pszNewPath) == 0 && ::unlink(pszPath) == 0 && FlushFolderOf(pszNewPath);
}

bool Remove(const char* pszPath) {
    return ::unlink(pszPath) == 0;
}

// Adds to files the plain files whose names start with the path's own name and the infix, each
// without the path's name. For "d/log.txt" and ".tmp", the entry "log.txt.tmp7" is listed as
// ".tmp7".
bool ListBeside(const char* pszPath, const char* pszInfix, std::vector<SBesideFile>& files) {
    const char* pszSlash = std::strrchr(pszPath, '/');
    const std::string strStart = (pszSlash ? pszSlash + 1 : pszPath) + std::string(pszInfix);
    const std::string strFolder = FolderOf(pszPath);
    const std::unique_ptr<DIR, int (*)(DIR*)> pDir(::opendir(strFolder.c_str()), &::closedir);
    // A folder that does not exist holds nothing to list, which is success with no entries.
    if (!pDir)
        return errno == ENOENT || errno == ENOTDIR;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call, as lstat in the loop may have set it.
    errno = 0;
    while (const dirent* pEntry = ::readdir(pDir.get())) {
        struct stat info = {};
        // Not followed: a link is listed as what it is.
        if (std::strncmp(pEntry->d_name, strStart.c_str(), strStart.size()) == 0 &&
            ::lstat((strFolder + "/" + pEntry->d_name).c_str(), &info) == 0 &&
            S_ISREG(info.st_mode))
            files.push_back({pEntry->d_name + strStart.size() - std::strlen(pszInfix),
                             static_cast<std::uint64_t>(info.st_size)});
        errno = 0;
    }
    return errno == 0;
}

unsigned long ProcessId() {
    return static_cast<unsigned long>(::getpid());
}

// Signal 0 delivers nothing and only checks whether the process exists. EPERM means that it does,
// but belongs to someone else.
bool ProcessMayRun(unsigned long nProcessId, std::uint64_t) {
    // Without the process's start time, one of that number is taken for the one it was.
    return ::kill(static_cast<pid_t>(nProcessId), 0) == 0 || errno == EPERM;
}

} // namespace platform::fs
