// The observer file: narrow text of the ANSI code page, one observer line per text line,
// every line ended by CR LF when written.
#pragma once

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

// Gives the list the file's lines in place of its own, if the file could be read whole;
// otherwise leaves it as it was. A save cut short may have left the module's own files
// beside it: a part-written new file is removed, and a whole copy of a list whose in-place
// write was cut short takes the file's place in the list.
ObserverLoad LoadObserverFile(const char* pszPath, CStringList& list);

// Writes the list to the file. The new content goes to a new file of its own beside it
// first, flushed to the disk, which then replaces the old one, so a write that fails
// leaves the old file as it was. When another program holds the file open so that it
// cannot be replaced, it is written in place, and the new file is kept as the whole copy
// until that write is done. False when nothing was saved.
bool SaveObserverFile(const char* pszPath, const CStringList& list);

// Makes the file with the list's bytes where there is none. A file made meanwhile, by
// another page or program, is left as it is. False when nothing was made.
bool CreateObserverFile(const char* pszPath, const CStringList& list);
