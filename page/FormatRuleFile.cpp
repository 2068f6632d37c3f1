/*
 * Loads the rules through checks that come before any parsing: ReadRules looks at the file's state
 * and gathers its bytes, and FormatRulesOfBytes tests size and encoding before ReadFormatRules
 * sees the text. Any result but kRead leaves the default rules.
 */
#include "FormatRuleFile.h"

#include "TextEncoding.h"
#include "classlib/Platform.h"

#include <string>

namespace {

EFormatFile ReadRules(const char* pszPath, SFormatRules& rules) {
    // A file past the bound is not read at all: it may be any size.
    platform::fs::SFileState state;
    platform::ReadResult eRead = platform::StateOfFile(pszPath, state);
    std::string bytes;
    bool bTooLarge = state.nSize > kMaxFormatFileSize;
    if (eRead == platform::ReadResult::Read && !bTooLarge) {
        eRead = platform::ReadFileInPieces(pszPath, [&](const char* pData, std::size_t nSize) {
            // Grown since: read on to its end all the same, but never kept beyond the bound.
            bTooLarge = bTooLarge || bytes.size() + nSize > kMaxFormatFileSize;
            // The flag stays set once raised, so no later, shorter piece is appended after a gap.
            // Exactly 1048576 bytes still pass.
            if (!bTooLarge)
                bytes.append(pData, nSize);
        });
    }
    // A failed read comes before the size: it gives kUnreadable even if the bound was passed, and
    // the bytes gathered so far are not parsed.
    switch (eRead) {
    case platform::ReadResult::Missing:
        return EFormatFile::kMissing;
    case platform::ReadResult::Folder:
        return EFormatFile::kFolder;
    case platform::ReadResult::Failed:
        return EFormatFile::kUnreadable;
    case platform::ReadResult::Read:
        break;
    }
    return bTooLarge ? EFormatFile::kTooLarge : FormatRulesOfBytes(bytes, rules);
}

} // namespace

EFormatFile LoadFormatRules(const char* pszPath, SFormatRules& rules) {
    // Needed here as well, since a missing or unreadable file never reaches the reset in
    // FormatRulesOfBytes.
    rules = SFormatRules();
    return ReadRules(pszPath, rules);
}

EFormatFile FormatRulesOfBytes(std::string_view bytes, SFormatRules& rules) {
    rules = SFormatRules();
    if (bytes.size() > kMaxFormatFileSize)
        return EFormatFile::kTooLarge;
    const STextEncoding encoding = DetectEncoding(bytes);
    if (encoding.encoding != EEncoding::Gbk || encoding.bByteOrderMark)
        return EFormatFile::kNotGbk;
    rules = ReadFormatRules(bytes);
    return EFormatFile::kRead;
}
