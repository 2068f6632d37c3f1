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

// Appends the file's lines to the list; a file that cannot be read adds none.
void LoadObserverFile(const char* pszPath, CStringList& list);

// Writes the list to the file. The new content goes to a file beside it first, which then
// replaces the old one, so a write that fails leaves the old file as it was. When another
// program holds the file open, it is written in place. False when nothing was saved.
bool SaveObserverFile(const char* pszPath, const CStringList& list);
