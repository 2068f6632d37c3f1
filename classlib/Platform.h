// The few places where the portable code differs between the Windows module and the
// native build used for sanitizers and fuzzing.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
#endif

namespace platform {

// True when the byte begins a double-byte character of the ANSI code page. The native
// build has no code page to ask and uses code page 936's lead bytes.
#ifdef _WIN32
// The process's ANSI code page never changes, so it is asked once for all 256 bytes.
bool IsLeadByte(unsigned char ch);
#else
inline bool IsLeadByte(unsigned char ch) {
    return ch >= 0x81 && ch <= 0xFE;
}
#endif

// Formats into a buffer of cchBuffer bytes, cut to fit and always terminated.
void FormatInto(char* pszBuffer, int cchBuffer, const char* pszFormat, va_list args);

// Files. Paths are narrow text of the ANSI code page, of any length.

enum class ReadResult { Read, Missing, Failed };

// Reads the whole file from its start, with sharing that denies nothing to others, handing
// each piece read to take in turn, so that a large file needs no room of its size. Missing
// when neither the file nor its folder exists; Failed for every other reason it cannot be
// read, which may come after some of its pieces were handed over.
ReadResult ReadFileInPieces(const char* pszPath,
                            const std::function<void(const char* pData, std::size_t nSize)>& take);

// Appends the whole file's bytes, as ReadFileInPieces reads them.
ReadResult ReadWholeFile(const char* pszPath, std::string& bytes);

// Files are read, and the observer file's content gathered, in pieces of this size: small
// enough for the stack, large enough that a read or write costs little beside its bytes.
constexpr std::size_t kFilePieceSize = 64 * 1024;

// Writes one piece of a file's content; false when it could not be written whole.
using PieceWriter = std::function<bool(const char* pData, std::size_t nSize)>;
// A file's content, handed to the writer a piece at a time, so that it needs no room of the
// file's size; false as soon as a piece could not be written.
using FileContent = std::function<bool(const PieceWriter& write)>;

enum class CreateResult { Created, Exists, Failed };

// Makes a new file holding the content, flushed to the disk; never opens one that exists.
// A file that could not be written whole is removed again.
CreateResult CreateNewFile(const char* pszPath, const FileContent& content);

enum class OverwriteResult { Written, NotOpened, Failed };

// Writes the content over the file in place, its length cut to the content's, and flushes
// it. NotOpened leaves the file untouched; Failed may leave it part-written.
OverwriteResult OverwriteFile(const char* pszPath, const FileContent& content);

enum class ReplaceResult { Replaced, HeldByOther, Failed };

// Puts pszNewFile in the place of pszTarget in one step, replacing it if it exists.
ReplaceResult ReplaceFileWith(const char* pszNewFile, const char* pszTarget);

// Gives the file another name; fails when a file of that name exists.
bool RenameFile(const char* pszPath, const char* pszNewPath);

bool RemoveFile(const char* pszPath);

// The files in the folder of pszPath whose names are its own name followed by pszInfix
// and more: for each, what follows its own name.
std::vector<std::string> FindFilesBeside(const char* pszPath, const char* pszInfix);

// A text that no other call of this process or of another running process gets, ordered
// by time: fixed-width hexadecimal digits.
std::string UniqueStamp();

} // namespace platform
