// The file system's own calls, each one call of the system and nothing decided here: the
// file functions of Platform.h are written once on top of them. One implementation per
// platform (FileSystemWin32.cpp, FileSystemPosix.cpp); the native tests link a simulated
// file system in place of the POSIX one, to cut the power at every step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::fs {

// A file open for reading or writing: a Windows handle or a POSIX descriptor, as a number.
using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

// Why a call failed, where the caller tells the causes apart.
enum class Failure {
    None,
    Missing, // neither the file nor its folder exists
    Exists,  // a file of that name exists
    Held,    // another program holds the file so that it cannot be replaced
    Folder,  // a folder stands where the file was looked for
    Denied,  // a new file cannot be made there: the folder takes none
    Other,
};

enum class Access {
    Read,      // an existing file, sharing everything with others
    CreateNew, // a new file for writing, never one that exists, shared with no one
    Overwrite, // an existing or new file for writing, sharing everything with others
};

Handle Open(const char* pszPath, Access eAccess, Failure& eFailure);
// nRead is 0 at the end of the file.
bool Read(Handle hFile, char* pBuffer, std::size_t nSize, std::size_t& nRead);
// May write fewer bytes than asked for.
bool Write(Handle hFile, const char* pData, std::size_t nSize, std::size_t& nWritten);
// Until it returns, what was written may still be lost in a power cut.
bool Flush(Handle hFile);
// Cuts the file at the current position.
bool SetEnd(Handle hFile);
// Closes the handle whatever it answers.
bool Close(Handle hFile);

// Times in 100-nanosecond steps, on the clock the system stamps files with.
std::uint64_t Now();

struct SFileState {
    std::uint64_t nSize = 0;
    std::uint64_t nLastWrite = 0;
    // Which file this is, whatever its name: the same until the file is replaced. Hexadecimal
    // digits, fit for a file name.
    std::string strIdentity;
};
bool QueryState(Handle hFile, SFileState& state);

// Puts the new file in the place of the target, replacing it if it exists; lasting once it
// returns.
Failure Replace(const char* pszNewFile, const char* pszTarget);
// True when the name is a symbolic link or another reparse point, or one of several hard
// links of its file: replacing it would part it from the file the user linked it to. False
// for a missing file, and when there is no telling.
bool IsLinked(const char* pszPath);

// Gives the file another name, lasting once it returns; fails when a file of that name
// exists.
bool Rename(const char* pszPath, const char* pszNewPath);
bool Remove(const char* pszPath);

// A file beside another, as a listing of the folder finds it.
struct SBesideFile {
    std::string strTail; // what follows the other file's name
    std::uint64_t nSize = 0;
};

// The plain files in the folder of pszPath whose names are its own name followed by pszInfix
// and more: no folder and no link, which a removal may reach through. A character the ANSI
// code page has not comes as '?'. False when the folder could not be listed.
bool ListBeside(const char* pszPath, const char* pszInfix, std::vector<SBesideFile>& files);

// This process's number among the running ones.
unsigned long ProcessId();

// False when no process of that number runs, or the one that does started after nSince (on
// Now's clock), so is not the one that had the number then; true when there is no telling.
bool ProcessMayRun(unsigned long nProcessId, std::uint64_t nSince);

} // namespace platform::fs
