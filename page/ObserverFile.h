// The observer file: narrow text of the ANSI code page, one observer line per text line,
// every line ended by CR LF when written.
#pragma once

#include "classlib/FileSystem.h"
#include "classlib/StringList.h"

#include <cstddef>
#include <string>

// Appends the lines of the file's bytes to the list: split at line feeds, each line
// trimmed of white space at both ends, empty lines kept. A 0x1A as the last byte is the
// old end-of-file mark and is dropped; anywhere else it is an ordinary byte.
void SplitObserverText(const char* pData, std::size_t nSize, CStringList& list);

// The file's bytes for the list: each line followed by CR LF, a line feed inside a line
// written as CR LF too.
std::string JoinObserverLines(const CStringList& list);

// How the list came from the file.
enum class ObserverLoad {
    Read,       // the file's lines
    Missing,    // no file
    Unreadable, // the file is there but could not be read
    Recovered,  // a save was cut short after its whole copy was made: that copy's lines
};

// What a load saw of the file (its size, last write and identity; none for a missing file),
// by which a save tells whether another program or page has written it since.
using ObserverVersion = platform::fs::SFileState;

// The file beside the observer file where the module keeps the bytes it put out of place
// (the user guide names it): another program's or page's write that an edited page's save
// replaced, or the file's bytes when a load took a cut-short save's whole copy over them.
// Only the newest is kept; no load removes it.
constexpr char kReplacedFileTail[] = ".tarvimo-replaced.txt";

// Gives the list the file's lines in place of its own, if the file could be read whole;
// otherwise leaves it as it was. A save cut short may have left the module's own files
// beside it: a part-written new file whose save has ended is removed, and a whole copy of a
// list whose in-place write was cut short takes the file's place in the list, the file's
// own bytes kept beside it. pVersion, when given, gets what the load saw of the file.
ObserverLoad LoadObserverFile(const char* pszPath, CStringList& list,
                              ObserverVersion* pVersion = nullptr);

// True unless the file is as the load that gave the version saw it; true too when there is
// no telling.
bool ObserverFileChangedSince(const char* pszPath, const ObserverVersion& version);

// Writes the list to the file. The new content goes to a new file of its own beside it
// first, flushed to the disk, which then replaces the old one, so a write that fails
// leaves the old file as it was. When another program holds the file open so that it
// cannot be replaced, it is written in place, and the new file is kept as the whole copy
// until that write is done. Given the version a load saw, a file written since then is
// kept beside first, and not replaced when it cannot be kept. False when nothing was saved.
bool SaveObserverFile(const char* pszPath, const CStringList& list,
                      const ObserverVersion* pRead = nullptr);

// Makes the file with the list's bytes where there is none. A file made meanwhile, by
// another page or program, is left as it is. False when nothing was made.
bool CreateObserverFile(const char* pszPath, const CStringList& list);
