// A file read whole for the checker, with the reason when it cannot be: the formula writer
// is told what the page will make of it.
#pragma once

#include <string>

namespace checker {

enum class EFileRead { Read, Missing, Folder, Unreadable };

// Reads with sharing that denies nothing, as the page does. Unreadable covers a file held
// open by a program that denies reading, and one without read access.
EFileRead ReadFileBytes(const char* pszPath, std::string& bytes);

// The folder that a relative path was looked for in, as the argument's own bytes; empty for a
// path from the root or a drive, whose folder it shows itself.
std::string FolderLookedIn(const char* pszPath);

// The file of that name in the path's folder: the path up to its last separator, then the
// name.
std::string FileBeside(const char* pszPath, const char* pszName);

} // namespace checker
