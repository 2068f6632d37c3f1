// The format file, "observers-format.txt" beside the observer file: GBK text of format
// rules (FormatRules.h), optional, only ever read.
#pragma once

#include "FormatRules.h"

#include <cstdint>

#include <string_view>

constexpr char kFormatFileName[] = "observers-format.txt";

// A larger file is no list of rules.
constexpr std::uint64_t kMaxFormatFileSize = 1024 * 1024;

enum class EFormatFile {
    kRead,
    kMissing,
    kFolder,     // a folder stands in its place
    kUnreadable, // it could not be read whole
    kTooLarge,   // more than kMaxFormatFileSize bytes
    kNotGbk,     // UTF-8 or UTF-16 by its bytes, or with a byte-order mark
};

// The rules of the file; the default rules, three decimals for every line, for a file that
// is not kRead.
EFormatFile LoadFormatRules(const char* pszPath, SFormatRules& rules);

// The same of a file's bytes once read: kRead, kTooLarge or kNotGbk.
EFormatFile FormatRulesOfBytes(std::string_view bytes, SFormatRules& rules);
