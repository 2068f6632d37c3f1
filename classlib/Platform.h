// The few places where the portable code differs between the Windows module and the
// native build used for sanitizers and fuzzing.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FileSystem.h"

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

// Files, made of the file system's calls (FileSystem.h). Paths are narrow text of the ANSI
// code page, of any length.

enum class ReadResult { Read, Missing, Folder, Failed };

// Reads the whole file from its start, with sharing that denies nothing to others, handing
// each piece read to take in turn, so that a large file needs no room of its size. Missing
// when neither the file nor its folder exists; Folder when a folder stands in its place;
// Failed for every other reason it cannot be read, which may come after some of its pieces
// were handed over. pState, when given, gets the state of the file read before its first
// piece, pAfter after its last: they differ when it was written meanwhile.
ReadResult ReadFileInPieces(const char* pszPath,
                            const std::function<void(const char* pData, std::size_t nSize)>& take,
                            fs::SFileState* pState = nullptr, fs::SFileState* pAfter = nullptr);

// Appends the whole file's bytes, as ReadFileInPieces reads them.
ReadResult ReadWholeFile(const char* pszPath, std::string& bytes, fs::SFileState* pState = nullptr,
                         fs::SFileState* pAfter = nullptr);

// The file's state, as ReadFileInPieces would find it, without reading it.
ReadResult StateOfFile(const char* pszPath, fs::SFileState& state);

// Files are read, and the observer file's content gathered, in pieces of this size: small
// enough for the stack, large enough that a read or write costs little beside its bytes.
constexpr std::size_t kFilePieceSize = 64 * 1024;

// Writes one piece of a file's content; false when it could not be written whole.
using PieceWriter = std::function<bool(const char* pData, std::size_t nSize)>;
// A file's content, handed to the writer a piece at a time, so that it needs no room of the
// file's size; false as soon as a piece could not be written.
using FileContent = std::function<bool(const PieceWriter& write)>;

enum class CreateResult { Created, Exists, Denied, Failed };

// Makes a new file holding the content, flushed to the disk; never opens one that exists.
// A file that could not be written whole is removed again. Denied when the folder takes no
// new file.
CreateResult CreateNewFile(const char* pszPath, const FileContent& content);

enum class OverwriteResult { Written, NotOpened, Failed };

// Writes the content over the file in place and flushes it. The file is emptied first, so
// that a write cut short leaves a start of the content, never its start over the old rest.
// beforeWriting sees the open file's state and may stop the write before it touches the
// file. NotOpened leaves the file untouched; Failed may leave it part-written.
OverwriteResult OverwriteFile(const char* pszPath, const FileContent& content,
                              const std::function<bool(const fs::SFileState&)>& beforeWriting);

// A text that no other call of this process or of another running process gets, ordered
// by time: fixed-width hexadecimal digits, the time (fs::Now) first.
std::string UniqueStamp();

struct SStamp {
    std::uint64_t nTime = 0;
    unsigned long nProcessId = 0; // of the process that made it
};

// What the stamp says; false when the text is not one, whole.
bool ReadStamp(const std::string& strText, SStamp& stamp);

constexpr std::size_t kStampLength = 30;

} // namespace platform
