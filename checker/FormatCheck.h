// What the checker says of a format file: the rules the page takes from it, and a warning
// for each thing in it that the page leaves aside without a word.
#pragma once

#include "FileRead.h"
#include "page/FormatRules.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

struct SFormatCheck {
    SFormatRules rules;  // as the page takes them: three decimals everywhere for a file it ignores
    std::string strNote; // what the file gives, a line of its own; empty when it gives nothing
    std::vector<std::string> warnings; // about the file and its lines
};

// The file read whole, named by strPath (its argument's bytes, for the texts); usedNames are
// the names the observer list's lines ask for, each trimmed as a rule's name is.
SFormatCheck CheckFormatFile(const std::string& strPath, std::string_view bytes,
                             const std::set<std::string, std::less<>>& usedNames);

// A format file beside the observer file that is a folder or cannot be read: the page reads
// none, and says nothing.
std::string UnreadableFormatWarning(EFileRead result, const std::string& strPath);

// "2 位小数", or "万".
std::string FormatName(const SValueFormat& format);

} // namespace checker
